/*
 * Builds and runs the bar at the top of the main panel: two name labels, a row of nine buttons, a
 * browser toggle and an optional value display. Clicks are passed on to the editor, which is
 * looked up at click time, except that the browser toggle calls Vantor_MainPanel and Save may
 * first ask through a call-out, whose answer arrives in calloutBoxButtonIsClicked. Layout takes
 * two steps: resize_guiBounds computes the rectangles and resized applies them. The preset caption
 * starts from the state tree and then follows a shared Value and the editor's settings; those
 * later updates skip an empty name.
 */
#include "gui/shell/Vantor_MenuPanel.h"

#include "gui/shell/Vantor_MainPanel.h"
#include "gui/browser/ZuOverWritePresetWndw.h"
#include "gui/foundation/ZuEditorHost.h"
#include "gui/shell/ZuMainMenuHandler.h"
#include "plugin/PluginSettingState.h"

namespace
{
// Layout, as fractions of the bar's size; the arithmetic truncates like the rest of the editor.
constexpr float marginFactor = 0.005f;           // of the width, at least 2 px
constexpr float rowTopFactor = 0.15f;            // of the height
constexpr int rowBottomGap = 2;
constexpr float nameLabelFactor = 0.063f;        // each name label, of the width
constexpr float sideGapFactor = 0.07f;           // between labels and buttons, of the free width
constexpr float sideGapWithDisplayFactor = 0.01f;
constexpr float displayFactor = 0.185f;          // the value display's part of the button area
constexpr float displayPadFactor = 0.07f;        // of the display's part, at least 2 px
constexpr float slotInsetFactor = 0.03f;         // of the button area, on each side
constexpr float versionSlotFactor = 0.1f;        // slot 0, of the available width

// Slots 1 to 8 as multiples of slot 0's width; slot 4 (next) repeats slot 3 (previous).
constexpr std::array<float, 9> slotFactors { 0.0f, 0.45f, 3.2f, 0.28f, 0.0f, 0.63f, 0.83f, 0.63f, 0.63f };
// Entries 0 and 4 of slotFactors are zero because the slot loop sizes those two without a factor.
// previousSlot must stay below nextSlot, since the loop copies a width it has already set in the
// same pass.
constexpr int nextSlot = 4, previousSlot = 3;

// Bit flags, combined with | for a button that has neighbours on both sides. Only the two ends of
// the row, the version button and the browser button, use a single one.
constexpr int edgeLeft = juce::Button::ConnectedOnLeft, edgeRight = juce::Button::ConnectedOnRight;
// Sent only after the user has confirmed the overwrite. saveAsCommandId has three senders: the
// Save As button, the Save button when the sound has no file, and the call-out's save-as-new
// answer.
constexpr int saveCommandId = ZuMainMenuHandler::commandIdBase + 1;
constexpr int saveAsCommandId = ZuMainMenuHandler::commandIdBase + 2;

// The overwrite call-out, sized from the editor's width, in the colours of every preset question.
constexpr float overwriteWidthFactor = 0.19f, overwriteHeightFactor = 0.1f;
constexpr juce::uint32 questionDark = 0xff303030, questionLight = 0xffdddddd;

constexpr auto versionText = "ver 1.4.0";
constexpr double displayFontSize = 0.9;
constexpr juce::uint32 displayBackground = 0xff000000;
} // namespace

// The bar has no parent yet while it is constructed, so nothing here asks for the editor; the
// click handlers look it up when they run and do nothing if there is none.
Vantor_MenuPanel::Vantor_MenuPanel (juce::AudioProcessorValueTreeState&, juce::ValueTree state, juce::UndoManager& undo)
    : stateTree (state), undoManager (undo)
{
    versionButton.setButtonText (versionText);
    setUpButton (versionButton, {}, {}, edgeRight);
    // Makes the version button a plain caption: it keeps the look of the row but never receives a
    // click.
    versionButton.setInterceptsMouseClicks (false, false);

    menuButton.setButtonText ("Menu");
    setUpButton (menuButton, "menu", "Menu", edgeLeft | edgeRight);
    menuButton.onClick = [this]
    {
        if (auto* editor = findEditor())
            editor->openPluginMenu (&menuButton);
    };

    presetNameButton.setButtonText ("Preset");
    // The name kept in the state shows at once; setPresetNameSrc can replace it later with the
    // live one.
    if (stateTree.hasProperty (presetNameKey))
        presetNameButton.setButtonText (stateTree.getProperty (presetNameKey).toString());
    setUpButton (presetNameButton, "preset", "Preset", edgeLeft | edgeRight);
    presetNameButton.onClick = [this]
    {
        if (auto* editor = findEditor())
            editor->openPresetMenu (&presetNameButton);
        // Reset by hand, since a popup that takes over the mouse can leave the button drawn as
        // hovered or pressed.
        presetNameButton.setState (juce::Button::buttonNormal);
    };

    previousButton.setButtonText ("<");
    setUpButton (previousButton, "preset_left", "Previous preset", edgeLeft | edgeRight);
    previousButton.onClick = [this]
    {
        // The argument is the direction: 0 steps back, 1 steps forward.
        if (auto* editor = findEditor())
            editor->presetArrow (0);
    };

    nextButton.setButtonText (">");
    setUpButton (nextButton, "preset_right", "Next preset", edgeLeft | edgeRight);
    nextButton.onClick = [this]
    {
        if (auto* editor = findEditor())
            editor->presetArrow (1);
    };

    saveButton.setButtonText ("Save");
    setUpButton (saveButton, "save", "Overwrites the existing preset", edgeLeft | edgeRight);
    saveButton.onClick = [this]
    {
        // A sound without a file of its own has nothing to overwrite: it is saved as new.
        auto* editor = findEditor();
        // Without an editor the else branch runs, and openOverWritePresetWndw then returns before
        // it shows anything.
        if (editor != nullptr && ! editor->hasCurrentPresetFile())
            editor->menuItemSelected (saveAsCommandId);
        else
            openOverWritePresetWndw();
        saveButton.setState (juce::Button::buttonNormal);
    };

    saveAsButton.setButtonText ("Save As");
    setUpButton (saveAsButton, "saveas", "Saves as a new preset", edgeLeft | edgeRight);
    saveAsButton.onClick = [this]
    {
        if (auto* editor = findEditor())
            editor->menuItemSelected (saveAsCommandId);
        saveAsButton.setState (juce::Button::buttonNormal);
    };

    undoButton.setButtonText ("Undo");
    setUpButton (undoButton, "undo", "Undo", edgeLeft | edgeRight);
    // Undo and Redo start disabled and change only through setUndoRedoStates. That method skips
    // states equal to its stored flags, so the buttons must start in the state the flags hold.
    undoButton.setEnabled (false);
    undoButton.onClick = [this]
    {
        // 0 asks for undo, 1 for redo.
        if (auto* editor = findEditor())
            editor->triggerUndoRedo (0);
    };

    redoButton.setButtonText ("Redo");
    setUpButton (redoButton, "redo", "Redo", edgeLeft | edgeRight);
    redoButton.setEnabled (false);
    redoButton.onClick = [this]
    {
        if (auto* editor = findEditor())
            editor->triggerUndoRedo (1);
    };

    setUpButton (browserButton, {}, "Opens the preset browser", edgeLeft);
    // The toggle state flips before onClick runs. presetBrowserButtonClicked relies on this: it
    // takes no argument and reads the new state from the button to decide between showing and
    // hiding.
    browserButton.setClickingTogglesState (true);
    browserButton.onClick = [this]
    {
        if (auto* main = findParentComponentOfClass<Vantor_MainPanel>())
            main->presetBrowserButtonClicked();
    };

    // Must follow the set-up of the whole row. colorMapping calls it again, so colours that depend
    // on the scheme belong there and not in setUpButton.
    colourButtons();

    for (auto* label : { &productLabel, &makerLabel })
    {
        addAndMakeVisible (*label);
        label->setEditable (false);
        label->setLookAndFeel (&labelLook.get());
        label->setColour (juce::Label::backgroundColourId, themeColour (Vantor_ColorTheme::menuBarBg));
        label->setColour (juce::Label::textColourId, juce::Colour (labelTextColour));
    }
    productLabel.setText ("VANTOR", juce::dontSendNotification);
    productLabel.setJustificationType (juce::Justification::centredLeft);
    makerLabel.setText ("Vornik", juce::dontSendNotification);
    makerLabel.setJustificationType (juce::Justification::centredRight);

    // Not a child until the display is switched on: it has no slot and polls nothing before.
    valueDisplay.setName ("----");
    valueDisplay.setText ("-----", juce::dontSendNotification);
    valueDisplay.setVisible (true);
    valueDisplay.setEditable (false);
    valueDisplay.setJustificationType (juce::Justification::centred);
    valueDisplay.setLookAndFeel (&valueLook.get());
    valueDisplay.getProperties().set ("fontsize", displayFontSize);
    valueDisplay.getProperties().set ("bgcolor", themeColour (Vantor_ColorTheme::menuBarBg).toString());
    // Only the starting colour: the first colorMapping replaces it with the accent colour. The
    // background set next is not touched there and stays the same in every scheme.
    valueDisplay.setColour (juce::Label::textColourId, juce::Colour (labelTextColour));
    valueDisplay.setColour (juce::Label::backgroundColourId, juce::Colour (displayBackground));

    baseColor = themeColour (Vantor_ColorTheme::menuBarBg);
}

Vantor_MenuPanel::~Vantor_MenuPanel()
{
    // The Value this one refers to can outlive the bar, so the listener goes first.
    presetNameSource.removeListener (this);

    // Components only point to their look and feel, so each one that was given a look lets go of
    // it before the members are destroyed. A new control with its own look needs a line here too.
    for (auto* button : getSlotButtons())
        button->setLookAndFeel (nullptr);
    browserButton.setLookAndFeel (nullptr);
    productLabel.setLookAndFeel (nullptr);
    makerLabel.setLookAndFeel (nullptr);
    valueDisplay.setLookAndFeel (nullptr);
}

// The position in this array is the slot number: resized pairs button i with slots[i], and
// slotFactors is indexed the same way, so all three must keep one order. The browser button is
// left out because it takes the width that remains.
std::array<juce::TextButton*, 9> Vantor_MenuPanel::getSlotButtons() noexcept
{
    return { &versionButton, &menuButton, &presetNameButton, &previousButton, &nextButton,
             &saveButton, &saveAsButton, &undoButton, &redoButton };
}

void Vantor_MenuPanel::setUpButton (juce::TextButton& button, const juce::String& componentId,
                                    const juce::String& tooltip, int edges)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&buttonLook.get());
    button.setComponentID (componentId);
    button.setTooltip (tooltip);
    button.setConnectedEdges (edges);
}

void Vantor_MenuPanel::colourButtons()
{
    const auto background = themeColour (Vantor_ColorTheme::menuBarBg);

    auto colour = [&] (juce::TextButton* button)
    {
        button->setColour (juce::TextButton::buttonColourId, background.brighter (0.1f));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (buttonOnColour));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (buttonTextOffColour));
        // The text of a switched-on button takes the bar's background colour, to stand out from
        // buttonOnColour.
        button->setColour (juce::TextButton::textColourOnId, background);
    };

    for (auto* button : getSlotButtons())
        colour (button);
    colour (&browserButton);
}

//==============================================================================
void Vantor_MenuPanel::resize_guiBounds()
{
    // Sets no component bounds, only the rectangles that resized reads. Every product is cut to an
    // int, so the results depend on the order of the steps. The examples below use a bar of 1204 x
    // 21 px with the value display off, unless they say otherwise.
    const auto w = getWidth(), h = getHeight();

    const auto margin = juce::jmax (2, (int) ((float) w * marginFactor));
    // For a height of 21, top is 3 and the row is 19 - 3 = 16 px high. A bar under 2 px high makes
    // top negative, but rowHeight then comes out as 0.
    const auto top = juce::jmin ((int) ((float) h * rowTopFactor), h - rowBottomGap);
    const auto rowHeight = (h - rowBottomGap) - top;
    const auto inner = juce::jmax (0, w - 2 * margin);

    const auto productWidth = juce::jmin ((int) ((float) w * nameLabelFactor), inner);
    productRect = { margin, top, productWidth, rowHeight };
    // The product label is served first; the maker label gets at most what is left, so the two
    // never overlap. Here both are 75 px wide.
    const auto makerWidth = juce::jmin ((int) ((float) w * nameLabelFactor), inner - productWidth);
    makerRect = { margin + inner - makerWidth, top, makerWidth, rowHeight };

    const auto free = inner - productWidth - makerWidth;
    // The free width is 1192 - 150 = 1042, which gives a gap of 72 px on each side and a button
    // area of 898 px. With the display on, the gap shrinks to 10 px and the area grows to 1022 px,
    // which makes up for much of the display's part.
    const auto gap = juce::jmax (2, (int) ((float) free * (valueDisplayOn ? sideGapWithDisplayFactor : sideGapFactor)));
    const auto areaX = margin + productWidth + gap;
    const auto areaWidth = juce::jmax (0, free - 2 * gap);
    buttonArea = juce::Rectangle<int> (areaX, top, areaWidth, juce::jmax (0, rowHeight)).toFloat();

    auto buttonsWidth = areaWidth;
    // Cleared first, so that a display switched off does not keep its old rectangle.
    valueDisplayRect = {};
    if (valueDisplayOn)
    {
        const auto part = juce::jmin ((int) ((float) areaWidth * displayFactor), areaWidth);
        const auto pad = juce::jmin (juce::jmax (2, (int) ((float) part * displayPadFactor)), part);
        // The display sits at the right end of the button area, with the padding on its left and 2
        // px more on both sides. With an area of 1022 px, part is 189 and pad 13, so the display
        // is 172 px wide and 833 px remain for the buttons.
        valueDisplayRect = { areaX + areaWidth - part + pad + 2, top, juce::jmax (0, part - pad - 4), juce::jmax (0, rowHeight) };
        buttonsWidth -= part;
    }

    // Taken from the width left after the display, so the slots shrink together when it is on. For
    // 898 px the inset is 26, and 846 px are available.
    const auto inset = (int) ((float) buttonsWidth * slotInsetFactor);
    const auto available = juce::jmax (0, buttonsWidth - 2 * inset);
    auto x = areaX + inset;
    auto left = available;

    // A slot that gets no width stays empty, and the slots sized from it get none either.
    for (int i = 0; i < numSlots; ++i)
    {
        int nominal = 0;
        // Slot 0 is the unit for the row: int (84.6) = 84 px here, so slot 2 gets int (84 * 3.2) =
        // 268. Changing versionSlotFactor therefore rescales every slot and the browser button's
        // share.
        if (i == 0)
            nominal = (int) ((float) available * versionSlotFactor);
        else if (i == nextSlot)
            nominal = slots[(size_t) previousSlot].getWidth();
        else
            nominal = (int) ((float) slots[0].getWidth() * slotFactors[(size_t) i]);

        // Never more than what is left, so the slots cannot run past the available width, however
        // large the factors are.
        const auto width = juce::jmax (0, juce::jmin (nominal, left));
        slots[(size_t) i] = width > 0 && rowHeight > 0 ? juce::Rectangle<int> (x, top, width, rowHeight)
                                                       : juce::Rectangle<int>();
        x += width;
        left -= width;
    }

    // The browser button takes the remainder, including the pixels lost to truncation. The nine
    // slots use 660 of the 846 px, which leaves 186. Larger slot factors come straight out of this
    // width.
    browserRect = { x, top, left, juce::jmax (0, rowHeight) };
}

void Vantor_MenuPanel::resized()
{
    resize_guiBounds();

    productLabel.setBounds (productRect);
    makerLabel.setBounds (makerRect);

    auto buttons = getSlotButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto& slot = slots[i];
        // Neighbouring buttons keep a 2 px seam between them.
        buttons[i]->setBounds (slot.isEmpty() ? juce::Rectangle<int> (1, 0, 0, 0)
                                              : juce::Rectangle<int> (slot.getX() + 1, slot.getY(),
                                                                      juce::jmax (0, slot.getWidth() - 2),
                                                                      juce::jmax (0, slot.getHeight())));
    }

    // Unlike the slots it is not inset, so only 1 px separates it from Redo.
    browserButton.setBounds (browserRect);
    valueDisplay.setBounds (valueDisplayRect);
}

//==============================================================================
void Vantor_MenuPanel::setPresetNameSrc (const juce::Value& presetName)
{
    // Detached before referTo, which would otherwise call valueChanged during the switch.
    // Listeners belong to the Value object and not to the data it shares, so the listener has to
    // sit on this member and not on the argument.
    presetNameSource.removeListener (this);
    presetNameSource.referTo (presetName);
    presetNameSource.addListener (this);

    // Adding a listener reports nothing by itself, so the current name is fetched once here.
    if (const auto name = presetNameSource.toString(); name.isNotEmpty())
        showPresetName (name);
}

void Vantor_MenuPanel::valueChanged (juce::Value& value)
{
    // An empty name leaves the last caption standing.
    if (const auto name = value.toString(); name.isNotEmpty())
        showPresetName (name);
}

void Vantor_MenuPanel::presetIsChanged()
{
    auto* editor = findEditor();
    // The editor's settings come first. The state tree is asked only when they give no name or
    // there is no editor, and if both are empty the caption stays as it is.
    auto name = editor != nullptr ? editor->userSettings().presetNameValue.toString() : juce::String();
    if (name.isEmpty() && stateTree.hasProperty (presetNameKey))
        name = stateTree.getProperty (presetNameKey).toString();
    if (name.isNotEmpty())
        showPresetName (name);
}

void Vantor_MenuPanel::showPresetName (const juce::String& name)
{
    presetNameButton.setButtonText (name);
}

void Vantor_MenuPanel::setUndoRedoStates (std::pair<bool, bool>& states)
{
    // Makes repeated calls with the same states cheap. The flags must change only together with
    // the buttons, or a needed update would be skipped here.
    if (states.first == undoEnabled && states.second == redoEnabled)
        return;

    undoEnabled = states.first;
    redoEnabled = states.second;
    undoButton.setEnabled (undoEnabled);
    redoButton.setEnabled (redoEnabled);
}

void Vantor_MenuPanel::setTopBarValDispState (bool on)
{
    valueDisplayOn = on;
    valueDisplay.setEnabled (on);

    // Being a child and having a rectangle go together: while the display is off it is no child,
    // and resize_guiBounds gives it an empty rectangle.
    if (on)
        addAndMakeVisible (valueDisplay);
    else
        removeChildComponent (&valueDisplay);

    // The bar's own size has not changed, so no layout would follow by itself, yet the gaps and
    // all the slots depend on valueDisplayOn.
    resized();
}

void Vantor_MenuPanel::colorMapping()
{
    // Set first, because the display's frame and both labels take their colour from it below.
    baseColor = themeColour (Vantor_ColorTheme::menuBarBg);
    valueDisplay.setColour (juce::Label::textColourId, themeColour (Vantor_ColorTheme::accent));

    // The buttons, labels and the display's frame follow the scheme like the panels around them.
    valueDisplay.getProperties().set ("bgcolor", baseColor.toString());
    productLabel.setColour (juce::Label::backgroundColourId, baseColor);
    makerLabel.setColour (juce::Label::backgroundColourId, baseColor);
    colourButtons();

    repaint();
}

//==============================================================================
void Vantor_MenuPanel::calloutBoxButtonIsClicked (int buttonId)
{
    // An answer other than these two sends no command, so nothing is saved.
    if (buttonId != ZuOverWritePresetWndw::overwriteAnswer && buttonId != ZuOverWritePresetWndw::saveAsNewAnswer)
        return;

    if (auto* editor = findEditor())
        editor->menuItemSelected (buttonId == ZuOverWritePresetWndw::overwriteAnswer ? saveCommandId : saveAsCommandId);
}

void Vantor_MenuPanel::openOverWritePresetWndw()
{
    const juce::Colour dark (questionDark), light (questionLight);
    // Held by a unique_ptr until the launch, so the early return below also frees it.
    auto window = std::make_unique<ZuOverWritePresetWndw> (*this, "Overwrite existing file?",
                                                           dark, light, dark, light, light, dark);

    auto* host = findEditor();
    if (host == nullptr)
        return;
    auto* editor = &host->popupParent();

    // Both sides come from the width, which keeps the proportions whatever the height: a parent
    // 1204 px wide gives 228 x 120.
    const auto width = (float) editor->getWidth();
    window->setSize ((int) (width * overwriteWidthFactor), (int) (width * overwriteHeightFactor));

    // Takes over the window and returns at once; the box deletes itself when dismissed. The area
    // it points at must be in the coordinates of the parent passed last, hence getLocalArea on
    // that same component.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window),
                                                        editor->getLocalArea (&saveButton, saveButton.getLocalBounds()),
                                                        editor);
    ZuEditorHost::setCallOutColours (box);
}
