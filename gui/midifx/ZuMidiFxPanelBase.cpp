/*
 * Builds the header strip, painting, drag reordering, menu and preset handling that effect-unit
 * panels share, and leaves unit-specific steps to virtual hooks. The isAudioUnit flag picks the
 * header colours, type id, drag names and menu parent. Minimising, reordering, deleting and preset
 * loads are reported upwards to a ZuRackHost looked up at the moment of the event, and the report
 * is dropped when there is none. Menus and choosers answer later, so their callbacks hold a
 * SafePointer. Preset menu ids are positions in presetFiles, so that list must match the menu last
 * built. resizeGlobalStuff() has to run before painting and dragging, which use the areas and
 * paths it computes.
 */
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "model/ZuXmlGuard.h"

#include "gui/foundation/ZuMeessageWndw.h"
#include "gui/foundation/ZuRackHost.h"
#include "gui/foundation/ZuEditorHost.h"
#include "plugin/PluginSettingState.h"

#include <cmath>

namespace
{

constexpr auto dragPrefix = "midifx";
// The MIDI names run from midifx0 to midifx9 and the audio names from midifx0 to midifx34. Both
// racks share one prefix, so every MIDI name is an audio name too.
constexpr int numMidiDragNames = 10, numAudioDragNames = 35;
constexpr int highestMidiDropId = 8;   // the MIDI rack reorders type ids 0..8

// Header layout, as fractions of the unit's height.
constexpr float headerWidthFactor = 0.11f;
constexpr float marginFactor = 0.023f;
constexpr float gapFactor = 0.035f;
constexpr int minGap = 2;
constexpr float cornerSize = 4.0f;
constexpr float titlePivotXFactor = 0.075f;
constexpr float titleXFactor = 0.49f, titleYFactor = 0.433f;

// Header buttons.
constexpr double powerIconScale = 0.85, minimizeIconScale = 0.9, menuIconScale = 0.8;

// Dragging a unit.
constexpr int minPressMs = 40;            // a shorter press is a click, not a drag
constexpr float dragImageFactor = 0.8f;
constexpr float dragImageAlpha = 0.68f;
constexpr float dragOffsetXFactor = 0.2f, dragOffsetYFactor = 0.5f;
constexpr int autoRepeatMs = 2;

// Drop indicator.
constexpr juce::uint32 dropLineColour = 0xffe4dd43;
constexpr float dropLineBrighten = 0.1f, dropLineAlpha = 0.9f;
constexpr float dropLineThicknessFactor = 0.03f, minDropLineThickness = 2.0f;

// Menus and notices, sized from the editor.
constexpr int unitMenuMaxColumns = 16, deleteMenuMaxColumns = 2;
constexpr float noticeWidthFactor = 0.19f, noticeHeightFactor = 0.1f;   // both of the editor's width

const juce::StringArray noteValueNames { "1/128", "1/64", "1/32", "1/16", "1/8", "1/4",
                                         "1/2", "1/1", "2/1", "4/1", "8/1" };
// The scales stay just under the number of names so that a knob at 1.0 still lands on the last
// one: 7.9999 floors to 7, "1/1", where a full 8 would fall outside the list.
constexpr double delayIndexScale = 7.9999, rateIndexScale = 10.9999;
constexpr int numDelayNames = 8, numRateNames = 11;

juce::StringArray dragNames (int count)
{
    // A name's position in the list equals its type id; itemDropped() relies on this when it turns
    // a description back into an id.
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add (dragPrefix + juce::String (i));
    return names;
}

juce::String variantSuffix (int variant)
{
    return variant == 1 ? "T" : (variant == 2 ? "D" : "");
}

/** The note name at floor(value x scale), or an empty name outside the first `count` names. */
juce::String noteValueName (double value, double scale, int count)
{
    // The finite test has to come before the cast, because converting NaN or infinity to int is
    // undefined. The count also keeps delay times to the first eight names, although the shared
    // table holds eleven.
    const auto index = std::floor (value * scale);
    if (! std::isfinite (index) || index < 0.0 || index >= (double) count)
        return {};
    return noteValueNames[(int) index];
}

bool isOnMessageDisplay()
{
    // Menus place themselves on a display; an editor rendered off screen has none.
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace

// saveFlow is declared after the members its hooks touch, such as menuButton and
// currentPresetPath, so these exist before it is built and are destroyed after it.
ZuMidiFxPanelBase::ZuMidiFxPanelBase()
    : audioDragNames (dragNames (numAudioDragNames)),
      midiDragNames (dragNames (numMidiDragNames)),
      saveFlow ({}, saveHooks())
{
    addAndMakeVisible (titleLabel);
    titleLabel.setLookAndFeel (&unitLabelLook.get());
    titleLabel.setJustificationType (juce::Justification::centred);
    // Presses on the title pass through to the panel, so the strip can be dragged or
    // double-clicked there as well.
    titleLabel.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (powerButton);
    powerButton.setButtonText ("Power");
    powerButton.setLookAndFeel (&svgButtonLook.get());
    powerButton.setClickingTogglesState (true);
    powerButton.setTooltip ("FX unit on/off");
    powerButton.getProperties().set ("svgname", "power");
    powerButton.getProperties().set ("scale", powerIconScale);
    // The toggle state has already changed when onClick runs, so the hook receives the new state.
    // The virtual call happens at click time and therefore reaches the unit's override.
    powerButton.onClick = [this] { onoffButtonStateChange (powerButton.getToggleState()); };

    addAndMakeVisible (minimizeButton);
    minimizeButton.setLookAndFeel (&svgButtonLook.get());
    minimizeButton.setTooltip ("Minimize FX panel");
    minimizeButton.setClickingTogglesState (true);
    minimizeButton.getProperties().set ("svgname", "minimize");
    minimizeButton.getProperties().set ("scale", minimizeIconScale);
    minimizeButton.onClick = [this]
    {
        // The rack is looked up on each click because a unit has no parent yet while it is being
        // constructed.
        if (auto* rack = findParentComponentOfClass<ZuRackHost>())
            rack->rackUnitStateChanged();
    };

    addAndMakeVisible (menuButton);
    menuButton.setButtonText ("Menu");
    menuButton.setLookAndFeel (&svgButtonLook.get());
    menuButton.setTooltip ("Menu: ");
    menuButton.getProperties().set ("svgname", "menu");
    menuButton.getProperties().set ("scale", menuIconScale);
    menuButton.onClick = [this] { openMenu (&menuButton); };

    // isAudioUnit starts out true, so a unit wears the audio rack's colours until setMidiFxFlag()
    // recolours it.
    applyHeaderColours (false);
}

ZuMidiFxPanelBase::~ZuMidiFxPanelBase()
{
    // Auto-repeat is a desktop-wide setting in JUCE, not one per component, so it is stopped here
    // only if this unit started it.
    if (autoRepeatStarted)
        beginDragAutoRepeat (-1);   // a unit going mid-drag must not leave the repeat running

    powerAttachment.reset();   // before the button it binds
    // Components only point at their look-and-feel and do not own it, so each one lets go before
    // the shared looks are released.
    titleLabel.setLookAndFeel (nullptr);
    powerButton.setLookAndFeel (nullptr);
    minimizeButton.setLookAndFeel (nullptr);
    menuButton.setLookAndFeel (nullptr);
}

//==============================================================================
void ZuMidiFxPanelBase::enablementChanged() { repaint(); }
void ZuMidiFxPanelBase::paint (juce::Graphics&) {}
void ZuMidiFxPanelBase::resized() {}

void ZuMidiFxPanelBase::initialize() {}
void ZuMidiFxPanelBase::minimizedButtonClicked() {}
void ZuMidiFxPanelBase::addLocalVtToParentVt (juce::ValueTree&) {}
void ZuMidiFxPanelBase::updateFxStateFromVt (const juce::ValueTree&) {}
void ZuMidiFxPanelBase::onoffButtonStateChange (bool) {}
void ZuMidiFxPanelBase::createParamMap() {}
void ZuMidiFxPanelBase::copyUnitDataToUnit (bool) {}

juce::XmlElement ZuMidiFxPanelBase::getXmlStateForSaveingPreset (const juce::String&)
{
    // An empty tag name means there is nothing to save; the document hook in saveHooks() turns it
    // into a null document.
    return juce::XmlElement (juce::Identifier());
}

//==============================================================================
void ZuMidiFxPanelBase::setMidiFxFlag()
{
    // The flag must be set before the colours are applied, since applyHeaderColours() reads it.
    // From here on typeId() returns midiTypeId and drops are checked against the shorter MIDI name
    // list.
    isAudioUnit = false;
    applyHeaderColours (false);
}

void ZuMidiFxPanelBase::setPowerButtonAttach (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    // Creating the attachment also moves the button to the parameter's current value.
    auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, paramId, powerButton);
    powerAttachment = std::move (attachment);
    powerButton.paramID = paramId;
}

void ZuMidiFxPanelBase::loadGlobalState (const juce::ValueTree& tree)
{
    // Setting the state with notification runs the button's onClick, just as a click does, so the
    // unit hook or the rack hears of it. A state equal to the present one triggers nothing.
    if (tree.hasProperty (powerStateKey))
        powerButton.setToggleState ((int) tree.getProperty (powerStateKey) != 0, juce::sendNotification);

    if (tree.hasProperty (minimizedKey))
        minimizeButton.setToggleState ((int) tree.getProperty (minimizedKey) != 0, juce::sendNotification);
}

void ZuMidiFxPanelBase::colorMappingGlobalStuff()
{
    applyHeaderColours (true);
}

void ZuMidiFxPanelBase::applyHeaderColours (bool fullMapping)
{
    // Colours are read from the theme on each call and stored in the components, so this must run
    // again after the theme or the rack flag changes.
    const auto header = themeColour (isAudioUnit ? Theme::unitHeaderButton : Theme::midiFxHeaderButton);
    const auto unitBg = themeColour (isAudioUnit ? Theme::fxUnitBg : Theme::midiFxUnitBg);
    const auto rack = themeColour (Theme::rackBg);

    menuButton.setColour (juce::TextButton::buttonColourId, header);
    menuButton.setColour (juce::TextButton::buttonOnColourId, unitBg.darker (1.0f));
    menuButton.setColour (juce::TextButton::textColourOnId, unitBg.darker (1.0f));
    menuButton.setColour (juce::TextButton::textColourOffId, unitBg.brighter (2.0f));

    // The two buttons are of different classes; the casts give the list a single element type.
    for (auto* b : { static_cast<juce::Button*> (&powerButton), static_cast<juce::Button*> (&minimizeButton) })
    {
        b->setColour (juce::TextButton::buttonColourId, header);
        b->setColour (juce::TextButton::buttonOnColourId, rack);
    }

    powerButton.setColour (juce::TextButton::textColourOffId, rack.darker (0.4f));
    powerButton.setColour (juce::TextButton::textColourOnId, rack.brighter (3.5f));
    // Scheme 0's rack background is too close to the header for the minimise icon to show.
    minimizeButton.setColour (juce::TextButton::textColourOffId,
                              fullMapping && skinMode == 0 ? header.darker (0.5f) : rack.darker (0.4f));
    minimizeButton.setColour (juce::TextButton::textColourOnId, rack.brighter (1.9f));

    titleLabel.setColour (juce::Label::backgroundColourId, header);
    titleLabel.setColour (juce::Label::textColourId, unitBg.brighter (1.3f));
}

//==============================================================================
void ZuMidiFxPanelBase::resizeGlobalStuff()
{
    // Adding to a juce::Path appends to it, so both paths are emptied before they are rebuilt.
    // While minimised, headerPath stays empty.
    headerPath.clear();
    bodyPath.clear();
    const auto minimised = isMinimised();

    const auto bounds = getLocalBounds().toFloat();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // Worked example for a wide unit 250 high: margin 5, gap 8 and a strip 27 wide. With a padding
    // of 1 the buttons are 25 square, the power button at y 5, minimise at 38 and menu at 220.
    const auto margin = (int) (marginFactor * h);
    const auto gap = juce::jmax (minGap, (int) (gapFactor * h));

    float hw;
    if (! minimised)
    {
        // The strip's width follows the unit's height, so it is capped at the unit's width;
        // otherwise the body's width could become negative.
        hw = juce::jmin ((float) (int) (headerWidthFactor * h), w);
        headerArea = { x, y, hw, h };
        headerPath.addRoundedRectangle (x, y, hw, h, cornerSize, cornerSize, true, false, true, false);
        bodyPath.addRoundedRectangle (x + hw, y, w - hw, h, cornerSize, cornerSize, false, true, false, true);
        unitArea = juce::Rectangle<float> (x + hw, y, w - hw, h).toNearestInt();
    }
    else
    {
        // unitArea is not updated here and keeps the value from the last full layout, so a
        // minimised unit must not take it for its present body.
        hw = w;
        headerArea = bounds;
        bodyPath.addRoundedRectangle (x, y, w, h, cornerSize);
    }

    const auto n = juce::roundToInt (hw);
    // Strips narrower than 10 pixels give up the one-pixel padding so that the buttons keep the
    // whole width.
    const auto pad = n >= 10 ? 1 : 0;
    const auto s = juce::jmax (0, n - 2 * pad);
    const auto bx = juce::roundToInt (x) + pad;
    powerButton.setBounds (bx, margin, s, s);
    minimizeButton.setBounds (bx, margin + s + gap, s, s);
    menuButton.setBounds (bx, (int) (y + h) - margin - s, s, s);

    // The title is laid out flat and turned a quarter turn so that it reads up the strip.
    titleLabel.setTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi,
                                                              titlePivotXFactor * h, 0.5f * (float) getHeight()));
    // The bounds are given before rotation. At height 250 the label is 250 by 25 at (-122, 108);
    // turned about (18.75, 125) it covers x 1.75 to 26.75, inside the 27 wide strip.
    titleLabel.setBounds (-(int) (titleXFactor * h), (int) (titleYFactor * h), (int) h, s);
}

void ZuMidiFxPanelBase::paintGlobalStuff (juce::Graphics& g)
{
    // The rack colour goes down first so that it shows outside the rounded corners.
    g.fillAll (themeColour (Theme::rackBg));
    const auto header = themeColour (isAudioUnit ? Theme::unitHeaderButton : Theme::midiFxHeaderButton);

    // The minimised look is drawn straight from the bounds and needs neither path.
    if (isMinimised())
    {
        g.setColour (header);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
        return;
    }

    if (! headerPath.isEmpty())
    {
        g.setColour (header);
        g.fillPath (headerPath);
    }

    if (! bodyPath.isEmpty())
    {
        g.setColour (themeColour (isAudioUnit ? Theme::fxUnitBg : Theme::midiFxUnitBg));
        g.fillPath (bodyPath);
    }
}

void ZuMidiFxPanelBase::dDFocusPaint (juce::Graphics& g)
{
    if (! dragOver)
        return;

    const auto b = getLocalBounds().toFloat();
    g.setColour (juce::Colour (dropLineColour).brighter (dropLineBrighten).withAlpha (dropLineAlpha));
    // The line is centred on the top edge, so its upper half is clipped away: at height 250 it is
    // 7.5 thick and 3.75 of that shows. At height 50 the factor gives 1.5 and the minimum of 2
    // applies.
    g.drawLine (b.getX(), b.getY(), b.getRight(), b.getY(),
                juce::jmax (minDropLineThickness, dropLineThicknessFactor * b.getHeight()));
}

//==============================================================================
juce::String ZuMidiFxPanelBase::dragDescription() const
{
    // Audio and MIDI units of the same type id yield the same text, so a description alone does
    // not tell which rack it came from.
    return dragPrefix + juce::String (typeId());
}

void ZuMidiFxPanelBase::PanelDragAndDrop (const juce::MouseEvent& event)
{
    // mouseDown() calls this with a press length of zero, so a drag really starts from a later
    // mouseDrag() that has passed the limit.
    if (event.getLengthOfMousePress() <= minPressMs)
        return;

    // The position is converted to this panel's coordinates, so the grip test also holds for an
    // event that arrived through a child component.
    const auto p = event.getEventRelativeTo (this).position;
    // With a header 250 high and a menu button of 25, the grip is the top 225 pixels.
    const auto gripHeight = juce::jmax (0.0f, headerArea.getHeight() - (float) menuButton.getHeight());
    if (! (p.x >= headerArea.getX() && p.x < headerArea.getRight()
           && p.y >= headerArea.getY() && p.y < headerArea.getY() + gripHeight))
        return;

    // The search starts at the parent, so although this class is itself a drag container, it is an
    // ancestor that runs the drag. The active check stops further mouseDrag() calls from starting
    // a second one.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr || container->isDragAndDropActive())
        return;

    auto image = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    if (image.isValid() && ! image.getBounds().isEmpty())
    {
        const auto w = (int) (dragImageFactor * (float) getWidth());
        const auto h = (int) (dragImageFactor * (float) getHeight());
        if (w > 0 && h > 0)
        {
            image = image.rescaled (w, h, juce::Graphics::mediumResamplingQuality);
            image.multiplyAllAlphas (dragImageAlpha);
            // The offset runs from the mouse to the image's top left corner, hence the minus
            // signs. For a unit of 400 by 250 the image is 320 by 200 and sits 80 to the left of
            // the mouse and 125 above it.
            const juce::Point<int> offset (-(int) (dragOffsetXFactor * (float) getWidth()),
                                           -(int) (dragOffsetYFactor * (float) getHeight()));
            container->startDragging (dragDescription(), this, juce::ScaledImage (image, 1.0), true, &offset, &event.source);
        }
    }

    // Auto-repeat keeps mouse-drag events coming while the pointer stands still. The flag set with
    // it tells the destructor that this unit has to stop it.
    beginDragAutoRepeat (autoRepeatMs);
    autoRepeatStarted = true;
}

bool ZuMidiFxPanelBase::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();
    const auto& names = isAudioUnit ? audioDragNames : midiDragNames;
    // A unit refuses its own description, so hovering over itself draws no drop line. A MIDI unit
    // of type 3 accepts midifx5 but neither midifx3 nor midifx20.
    return names.contains (description) && description != dragDescription();
}

void ZuMidiFxPanelBase::itemDragEnter (const SourceDetails&)
{
    dragOver = true;
    repaint();
}

void ZuMidiFxPanelBase::itemDragExit (const SourceDetails&)
{
    dragOver = false;
    repaint();
}

bool ZuMidiFxPanelBase::shouldDrawDragImageWhenOver() { return true; }

void ZuMidiFxPanelBase::itemDropped (const SourceDetails& details)
{
    // JUCE does not call itemDragExit() after a drop, so the drop line has to be cleared here as
    // well.
    dragOver = false;
    repaint();

    const auto description = details.description.toString();
    // The position in the list is the dragged unit's type id: midifx5 gives 5, an unknown text
    // gives -1.
    const auto dragged = (isAudioUnit ? audioDragNames : midiDragNames).indexOf (description);
    if (dragged < 0 || description == dragDescription())
        return;   // a stranger's drop or the unit itself

    // Id 9 is among the MIDI names and so gets as far as a drop, but it is turned away here.
    if (! isAudioUnit && dragged > highestMidiDropId)
        return;   // the MIDI rack reorders only its own type ids

    if (auto* rack = findParentComponentOfClass<ZuRackHost>())
        rack->rackUnitOrderChanged (dragged, typeId());
}

//==============================================================================
void ZuMidiFxPanelBase::mouseDown (const juce::MouseEvent& event)
{
    const auto right = event.mods.isRightButtonDown();

    // A right press on a unit that may not be deleted is treated like any other press and goes on
    // to the drag check.
    if (right && canDeleteFromRack)
    {
        auto* editor = ZuEditorHost::popupParentOf (findEditor());
        if (editor == nullptr || editor->getWidth() <= 0 || editor->getHeight() <= 0 || ! isOnMessageDisplay())
            return;

        const auto options = ZuEditorHost::menuOptions (*editor, deleteMenuMaxColumns).withTargetComponent (&minimizeButton);

        // The menu returns at once and answers later, by which time the unit may be gone; the
        // SafePointer is then null and the answer is ignored.
        getDeleteItemMenu().showMenuAsync (options, [safe = SafePointer<ZuMidiFxPanelBase> (this)] (int result)
        {
            if (safe != nullptr && result == deleteId)
                safe->deleteFromRack();
        });
        return;
    }

    PanelDragAndDrop (event);
}

void ZuMidiFxPanelBase::mouseDrag (const juce::MouseEvent& event)
{
    PanelDragAndDrop (event);
}

void ZuMidiFxPanelBase::mouseUp (const juce::MouseEvent&)
{
    beginDragAutoRepeat (-1);
    autoRepeatStarted = false;
}

void ZuMidiFxPanelBase::mouseDoubleClick (const juce::MouseEvent& event)
{
    // The notification runs minimizeButton's onClick, so the rack is told just as after a click on
    // the button.
    if (event.getNumberOfClicks() >= 2)
        minimizeButton.setToggleState (! minimizeButton.getToggleState(), juce::sendNotification);
}

juce::PopupMenu ZuMidiFxPanelBase::getDeleteItemMenu()
{
    juce::PopupMenu menu;
    menu.addItem (deleteId, "Delete This FX");
    return menu;
}

void ZuMidiFxPanelBase::deleteFromRack()
{
    // The unit is still used after this call, so the rack must not destroy it inside
    // deleteRackUnit(). The reset also happens when there is no rack.
    if (auto* rack = findParentComponentOfClass<ZuRackHost>())
        rack->deleteRackUnit (typeId());

    initialize();
}

//==============================================================================
bool ZuMidiFxPanelBase::hasUnitPresets() const noexcept
{
    // The rack flag is tested too, because an audio unit with the same type number has no presets
    // of this kind.
    return ! isAudioUnit && (midiTypeId == scalerTypeId || midiTypeId == arpTypeId);
}

void ZuMidiFxPanelBase::refreshPresetFolder()
{
    if (! hasUnitPresets())
        return;

    // The setting is read afresh for each menu and arrow step, so a folder changed elsewhere is
    // picked up. Without an editor the unit keeps the folder it had.
    if (auto* editor = findEditor())
    {
        auto& processor = editor->userSettings();
        presetFolder = midiTypeId == scalerTypeId ? processor.scalePresetFolder : processor.arpPresetFolder;
    }
}

juce::PopupMenu ZuMidiFxPanelBase::getMyMenu (bool)
{
    juce::PopupMenu menu;

    if (hasUnitPresets())
    {
        refreshPresetFolder();

        if (presetFolder.isNotEmpty())
        {
            juce::PopupMenu presets;
            // This also refills presetFiles, which menuHandler() later uses to turn the chosen
            // item back into a file.
            addFilesToMenu (presets, presetFolder);
            menu.addSubMenu ("Preset", presets, true);
        }

        menu.addSeparator();
        menu.addItem (saveId, "Save");
        menu.addItem (saveAsId, "Save as...");

        if (midiTypeId == arpTypeId)
        {
            menu.addSeparator();
            menu.addItem (copyFirstToSecondId, "Copy Unit1 to Unit2");
            menu.addItem (copySecondToFirstId, "Copy Unit2 to Unit1");
        }

        menu.addSeparator();
        menu.addItem (openFolderId, "Open Preset Folder");
        menu.addItem (setFolderId, "Set Preset Folder");
        menu.addSeparator();
    }

    menu.addItem (initializeId, "Initialize");
    menu.addSeparator();
    menu.addItem (deleteId, "Delete This FX");
    return menu;
}

void ZuMidiFxPanelBase::openMenu (juce::Button* button)
{
    juce::Component* parent = nullptr;
    int width = 0, height = 0;
    auto* editor = ZuEditorHost::popupParentOf (findEditor());

    if (isAudioUnit)
    {
        // An audio unit's menu opens inside its rack.
        auto* rack = dynamic_cast<juce::Component*> (findParentComponentOfClass<ZuRackHost>());
        if (rack == nullptr)
            return;
        parent = rack;
        // The editor's size is preferred even though the menu's parent is the rack; the rack's own
        // size serves only when there is no editor.
        width = editor != nullptr ? editor->getWidth() : rack->getWidth();
        height = editor != nullptr ? editor->getHeight() : rack->getHeight();
    }
    else
    {
        if (editor == nullptr)
            return;
        parent = editor;
        width = editor->getWidth();
        height = editor->getHeight();
    }

    if (width <= 0 || height <= 0 || ! isOnMessageDisplay())
        return;

    const auto options = ZuEditorHost::menuOptions (*parent, width, height, unitMenuMaxColumns).withTargetComponent (button);

    getMyMenu().showMenuAsync (options, [safe = SafePointer<ZuMidiFxPanelBase> (this)] (int result)
    {
        if (safe != nullptr)
            safe->menuResult (result);
    });

    // The asynchronous menu is still to be answered at this point, so the button is put back to
    // its resting state without waiting for it.
    if (button != nullptr)
        button->setState (juce::Button::buttonNormal);
}

void ZuMidiFxPanelBase::menuResult (int result)
{
    // JUCE reports 0 when a menu is dismissed without a choice.
    if (result > 0)
        menuHandler (result, nullptr);
}

void ZuMidiFxPanelBase::menuHandler (int itemId, juce::Component*)
{
    switch (itemId)
    {
        case saveId:
            // A current preset that is still listed leads to the overwrite question, whose answer
            // arrives in calloutBoxButtonIsClicked(). Otherwise a file is asked for.
            if (PresetFolderMenu::lists (presetFiles, currentPresetPath) && currentPresetPath.isNotEmpty())
                openOverWritePresetWndw (menuButton);
            else
                savePreset (saveAsId);
            return;

        case saveAsId:
            savePreset (saveAsId);
            return;

        // juce::File expects an absolute path, so a relative or empty folder is handed on as an
        // empty File and not built from the text.
        case openFolderId:
        {
            // The default folder exists once the user first asks for it, so presets can be put into it.
            const auto made = PresetFileIO::makeFolder (juce::File::isAbsolutePath (presetFolder) ? juce::File (presetFolder) : juce::File());
            if (made.wasSaved())
                saveFlow.dialogs().showFolder (juce::File (presetFolder));
            else
                saveFlow.tell (made);
            return;
        }

        case setFolderId:
            saveFlow.dialogs().chooseFolder ([safe = SafePointer<ZuMidiFxPanelBase> (this)] (const juce::File& folder)
            {
                if (safe != nullptr)
                    safe->presetFolderChosen (folder);
            });
            return;

        case initializeId:
            initialize();
            return;

        case deleteId:
            deleteFromRack();
            return;

        case copyFirstToSecondId:
        case copySecondToFirstId:
            copyUnitDataToUnit (itemId == copyFirstToSecondId);
            return;

        default:
            // Preset ids are open-ended, so firstPresetId has to remain the highest of the fixed
            // ids. Item 1010 is entry 2; the upper bound guards against a list that has become
            // shorter since the menu was built.
            if (itemId >= firstPresetId && itemId - firstPresetId < (int) presetFiles.size())
                presetLoadHandler (itemId - firstPresetId);
            return;
    }
}

void ZuMidiFxPanelBase::presetFolderChosen (const juce::File& folder)
{
    // A cancelled chooser keeps the folder the unit had.
    if (folder == juce::File())
        return;

    presetFolder = folder.getFullPathName();

    if (! hasUnitPresets())
        return;

    if (auto* editor = findEditor())
    {
        // The folder is stored per unit type in the editor's settings, the same place
        // refreshPresetFolder() reads, so the choice survives the next refresh.
        auto& processor = editor->userSettings();
        (midiTypeId == scalerTypeId ? processor.scalePresetFolder : processor.arpPresetFolder) = presetFolder;
        processor.updateAndSaveSettingFile();
    }
}

void ZuMidiFxPanelBase::addFilesToMenu (juce::PopupMenu& menu, juce::String folder)
{
    if (folder.isEmpty())
    {
        // Without a folder the old list is dropped, so that a former entry cannot be loaded by its
        // index.
        presetFiles.clear();
        return;
    }

    PresetFolderMenu::scan (menu, folder, presetExtension, currentPresetPath, presetFiles, firstPresetId);
}

void ZuMidiFxPanelBase::presetLoadHandler (int index)
{
    // A negative index counts as 0, the first listed preset.
    const auto file = PresetFolderMenu::listedFile (presetFiles, juce::jmax (index, 0));
    if (file == juce::File())
        return;

    // A file that does not parse changes nothing, not even which preset counts as loaded.
    juce::String refusal;
    const auto xml = vantor::parseXmlFileFromOutside (file, &refusal);
    if (xml == nullptr)
    {
        if (auto* editor = findEditor())
            editor->openMessageWndw ("The preset was not loaded.",
                                     PresetFolderMenu::notLoadedReason (file, refusal));
        return;
    }

    // The path changes only after the file has parsed. The lambda below holds the parsed XML by
    // reference, so it depends on being run before this method returns.
    currentPresetPath = file.getFullPathName();

    // The musician's load: the host hears each value it changed once it is done.
    ZuEditorHost::runAsMusiciansEdit (*this, [this, &xml] { updateFxStateFromVt (juce::ValueTree::fromXml (*xml)); });

    const auto name = ZuFilePath::of (file).stemText();
    titleLabel.setText (name, juce::dontSendNotification);

    if (auto* rack = findParentComponentOfClass<ZuRackHost>())
        rack->rackUnitPresetLoaded (name);
}

void ZuMidiFxPanelBase::presetSelectArrow (bool next, juce::String& currentPath, juce::String& folder)
{
    refreshPresetFolder();

    if (folder.isNotEmpty())
    {
        // The menu itself is thrown away; it is built only because the scan refills presetFiles,
        // the list the arrows step through.
        juce::PopupMenu scratch;
        addFilesToMenu (scratch, presetFolder);
    }

    const auto index = PresetFolderMenu::arrowIndex (next, currentPath, presetFiles);
    // A negative index means there is no preset to step to, and the current one stays loaded.
    if (index >= 0)
        presetLoadHandler (index);
}

void ZuMidiFxPanelBase::calloutBoxButtonIsClicked (int buttonId)
{
    if (buttonId == 0)
        savePreset (saveId);
    else if (buttonId == 1)
        savePreset (saveAsId);
}

PresetSaveFlow::Hooks ZuMidiFxPanelBase::saveHooks()
{
    // The hooks capture this and are called later, so each reads the unit's state at the time of
    // saving. saveFlow is a member and cannot outlive the unit.
    PresetSaveFlow::Hooks hooks;
    hooks.editor = [this] { return findEditor(); };
    hooks.document = [this] (const juce::String& name)
    {
        auto xml = std::make_unique<juce::XmlElement> (getXmlStateForSaveingPreset (name));
        // The base's element has no tag: no unit could read it back.
        return xml->getTagName().isNotEmpty() ? std::move (xml) : nullptr;
    };
    hooks.folderNotFound = [this] { openPresetFolderNotFoundWndw(); };
    hooks.anchor = [this] { return &menuButton; };
    // The newly saved file becomes the current preset, so a following "Save" refers to it.
    hooks.savedAs = [this] (const juce::File& file) { currentPresetPath = file.getFullPathName(); };
    return hooks;
}

void ZuMidiFxPanelBase::savePreset (int mode)
{
    // The extension is a public member that may be set after construction, so it is passed on
    // before each save.
    saveFlow.setExtension (presetExtension);
    if (mode == saveId && currentPresetPath.isNotEmpty())
        saveFlow.saveOver (PresetFolderMenu::fileOf (currentPresetPath));
    else
        saveFlow.saveAs (presetFolder);
}

void ZuMidiFxPanelBase::setPresetDialogs (std::unique_ptr<UnitPresetDialogs> dialogs)
{
    saveFlow.setDialogs (std::move (dialogs));
}

//==============================================================================
void ZuMidiFxPanelBase::openPresetFolderNotFoundWndw()
{
    showNotice ("Preset folder not found");
}

void ZuMidiFxPanelBase::showNotice (const juce::String& text)
{
    auto* host = findEditor();
    if (host == nullptr)
        return;
    // The call-out's parent is the editor, so the button's area is converted to the editor's
    // coordinates further down.
    auto* editor = &host->popupParent();

    auto window = std::make_unique<ZuMeessageWndw> (text, theme->getEntry (Theme::messageBg),
                                                    theme->getEntry (Theme::messageText));
    const auto w = editor->getWidth();
    // Both sides scale with the editor's width: 1250 gives a notice of 237 by 125.
    window->setSize ((int) ((float) w * noticeWidthFactor), (int) ((float) w * noticeHeightFactor));

    const auto area = editor->getLocalArea (&menuButton, menuButton.getLocalBounds());
    // The call-out box takes ownership of the window and deletes itself once dismissed.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), area, editor);
    ZuEditorHost::setCallOutColours (box);
}

//==============================================================================
void ZuMidiFxPanelBase::getSyncedDelayTimeStr (juce::String& text, int variant, double value)
{
    // A value of 0.5 with variant 1 gives floor(3.99995) = 3 and the text "1/16T". A value outside
    // the range leaves only the suffix.
    text = noteValueName (value, delayIndexScale, numDelayNames) + variantSuffix (variant);
}

void ZuMidiFxPanelBase::getSyncedRateStr (juce::String& text, int variant, double value)
{
    // A value of 0.5 with variant 2 gives floor(5.49995) = 5 and the text "1/4D"; 1.0 reaches the
    // last name, "8/1".
    text = noteValueName (value, rateIndexScale, numRateNames) + variantSuffix (variant);
}
