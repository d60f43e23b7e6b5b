/*
 * Asks a yes/no question and, on "Yes", moves one file to the trash. The constructor gives each
 * button its index as command ID, and exitWndw() reads that ID back to decide what to do. Layout
 * runs from resized() through calcGuiBaseStuff(), which leaves the message area for paint() and
 * the slots for the buttons.
 */
#include "gui/browser/ZuDeletePresetWndw.h"

#include "gui/browser/ZuDesktopTrash.h"

#include "gui/foundation/PresetFormWidgets.h"
#include "gui/browser/ZuPresetManager2.h"
#include "gui/foundation/ZuEditorHost.h"

namespace
{
// The message's box and the button zone below it; the side margin is a share of the height.
constexpr float textSideFactor = 0.15f, textTopFactor = 0.21f, textHeightFactor = 0.155f;
constexpr float zoneInsetFactor = 0.26f, zoneSideFactor = 0.1f, buttonDropFactor = 0.1f;
constexpr float buttonWidthFactor = 0.435f;
// The scale lets a long question be squeezed to a tenth of its normal width to stay on one line.
constexpr float fontFactor = 0.91f, minTextScale = 0.1f;
constexpr const char* buttonTexts[] = { "No", "Yes" };
} // namespace

ZuDeletePresetWndw::ZuDeletePresetWndw (ZuPresetManager2& browser, ZuFilePath presetFile, juce::String question,
                                        juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4,
                                        juce::Colour c5, juce::Colour c6)
    : message (std::move (question)), background (c1), text (c2), button (c3), buttonOn (c4), buttonText (c5),
      buttonTextOn (c6), file (std::move (presetFile)), owner (&browser)
{
    for (int id = 0; id < (int) buttons.size(); ++id)
    {
        auto& b = buttons[(size_t) id];
        addAndMakeVisible (b);
        b.setButtonText (buttonTexts[id]);
        b.setLookAndFeel (&look.get());
        b.setColour (juce::TextButton::buttonColourId, button);
        b.setColour (juce::TextButton::buttonOnColourId, buttonOn);
        b.setColour (juce::TextButton::textColourOffId, buttonText);
        b.setColour (juce::TextButton::textColourOnId, buttonTextOn);
        // No command manager is involved: the ID only marks the button, so the order of
        // buttonTexts must match noButton and yesButton.
        b.setCommandToTrigger (nullptr, id, false);
        b.onClick = [this, &b] { exitWndw (&b); };
    }
}

ZuDeletePresetWndw::~ZuDeletePresetWndw()
{
    // The buttons don't own the look, so they let go of it before the members are destroyed.
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void ZuDeletePresetWndw::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (text);
    g.setFont (juce::Font ("Medium", 12.0f, juce::Font::bold).withPointHeight (fontFactor * (float) messageArea.getHeight()));
    g.drawFittedText (message, messageArea, juce::Justification::centred, 1, minTextScale);
}

void ZuDeletePresetWndw::calcGuiBaseStuff()
{
    const auto bounds = getLocalBounds();
    const int w = bounds.getWidth(), h = bounds.getHeight();

    const int side = (int) (textSideFactor * (float) h);
    messageArea = { bounds.getX() + side, (int) (textTopFactor * (float) h), juce::jmax (0, w - 2 * side),
                    juce::jmax (0, (int) (textHeightFactor * (float) h)) };

    // With a 400 by 100 window the message ends at y 36, so the zone starts at 37 and is 62 high.
    // An inset of 16 leaves 30, the drop takes 3, and the buttons get a 320 by 27 area at (40,
    // 56), each up to 139 wide. The clamps keep sizes from going negative in a tiny window.
    const int zoneTop = juce::jmin (messageArea.getBottom() + 1, bounds.getBottom() - 1);
    const int zoneHeight = juce::jmax (0, (bounds.getBottom() - 1) - (messageArea.getBottom() + 1));
    const int inset = (int) (zoneInsetFactor * (float) zoneHeight);
    const int innerHeight = juce::jmax (0, zoneHeight - 2 * inset);
    const int innerLeft = bounds.getX() + (int) (zoneSideFactor * (float) w);
    const int innerWidth = juce::jmax (0, w - 2 * (int) (zoneSideFactor * (float) w));
    const int drop = juce::jmin ((int) (buttonDropFactor * (float) innerHeight), innerHeight);

    const juce::Rectangle<int> inner (innerLeft, zoneTop + inset + drop, innerWidth, innerHeight - drop);
    buttonSlots = PresetFormWidgets::buttonSlots (inner, (int) (buttonWidthFactor * (float) innerWidth), inner.getHeight());
}

void ZuDeletePresetWndw::resized()
{
    calcGuiBaseStuff();

    // Slot order is button order, so there must be no more slots than buttons.
    for (int j = 0; j < buttonSlots.getNumRectangles(); ++j)
        buttons[(size_t) j].setBounds (buttonSlots.getRectangle (j));
}

void ZuDeletePresetWndw::exitWndw (juce::Button* clicked)
{
    // Existence is tested at the click, as the file may have vanished while the question was open;
    // then the box just closes.
    if (clicked != nullptr && clicked->getCommandID() == yesButton && file.toFile().existsAsFile())
    {
        // The desktop's trash, made where a new account has none yet, so a file manager can
        // put the preset back.
        const auto moved = ZuDesktopTrash().moveToTrash (file);
        if (moved.wasOk())
        {
            // The safe pointer turns null if the browser was deleted meanwhile.
            if (owner != nullptr)
                owner->refresh();
        }
        else if (auto* editor = findParentComponentOfClass<ZuEditorHost>())
        {
            // The file stays where it was; the user must know it was not removed, and why.
            editor->openMessageWndw ("Could not move " + file.stemText() + " to the trash.",
                                     "The preset file was kept. " + moved.getErrorMessage());
        }
    }

    // Reached on every path, including "No", a null button and a failed move.
    PresetFormWidgets::dismissCallOut (*this);
}
