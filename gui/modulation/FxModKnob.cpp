/*
 * Runs one modulation slot with two sliders: the visible knob holds the depth and a hidden one
 * holds the source number, so both can be bound to parameters. The menu, a drop, setSrcVal and the
 * attachment all change the source by moving the hidden slider, whose callback runs
 * updateModTargetDisp to recolour the knob and pass ring colour and polarity to the owning
 * control. The editor's shared values are linked once, as soon as an editor is found among the
 * parents, and valueChanged then routes their changes. Three numberings meet here: list position
 * p, source number p + 1 (0 is none) and menu id p + 2.
 */
#include "gui/modulation/FxModKnob.h"

#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/foundation/ZuEditorHost.h"

#include <cmath>

namespace
{
constexpr float arcStart = 3.2986722f;    // 1.05 pi
constexpr float arcEnd = 9.2676983f;      // 2.95 pi
constexpr int hiddenTextBoxSize = 20;
constexpr double snapLow = 0.495, snapHigh = 0.505, snapTarget = 0.5;

constexpr auto tooltip = "Modulation of this parameter. Right click to assign a modulation source. Left click to adjust amount.";

constexpr int menuMaxColumns = 8;

// Per colour group 1..6: how the value text and the main knob's ring differ from the group colour.
constexpr std::array<float, ModSrcList::numGroups> textBrighter { 0.35f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
constexpr std::array<float, ModSrcList::numGroups> ringDarker { 0.0f, 0.0f, 0.8f, 0.1f, 0.1f, 0.0f };

const juce::Identifier modsrcProp ("modsrc"), polindexProp ("polindex"), indicatorProp ("indicator");

// Display order of the menu: pressure before the wheel.
constexpr std::array<int, ModSrcList::numSources> menuOrder { 0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                                              12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22 };
// JUCE reports 0 for a dismissed menu, so "Clear" takes 1 and the sources start at 2.
constexpr int clearItemId = 1;
} // namespace

//==============================================================================
void FxModKnob::PopupSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // The knob keeps no pointer to its slot and finds it through the parent chain; the base
        // slider's mouseDown is not run for a right press.
        if (auto* slot = findParentComponentOfClass<FxModKnob>())
            slot->openPopupMenu (e);
        return;
    }
    juce::Slider::mouseDown (e);
}

// Both bounds are exclusive: 0.497 becomes 0.5, while 0.495 and 0.505 pass through unchanged.
double FxModKnob::PopupSlider::snapValue (double attemptedValue, DragMode)
{
    // One detent at +0.5 only: a depth of 0 or -0.5 would be hard to leave.
    return (attemptedValue > snapLow && attemptedValue < snapHigh) ? snapTarget : attemptedValue;
}

//==============================================================================
FxModKnob::FxModKnob()
{
    // These are the starting labels; checkModSrcSelState later replaces the pressure and wheel
    // entries according to their arpeggiator routing.
    for (size_t p = 0; p < labels.size(); ++p)
        labels[p] = ModSrcList::sources[p].label;

    addAndMakeVisible (modKnob);
    modKnob.setName ("Mod");
    modKnob.setTooltip (tooltip);
    modKnob.setLookAndFeel (&knobLook.get());
    modKnob.getProperties().set ("popupfontsize", 0.9);
    modKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    modKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    modKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, hiddenTextBoxSize, hiddenTextBoxSize);
    modKnob.setRotaryParameters (arcStart, arcEnd, true);
    modKnob.setColour (juce::Slider::rotarySliderOutlineColourId,
                       theme->getColour (Vantor_ColorTheme::sectionBg, 0).darker (0.15f));
    modKnob.setColour (juce::Slider::trackColourId, juce::Colours::skyblue);
    modKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff999999));
    modKnob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff252525));
    // This sets the parameters of velocity mode without switching it on; the true flag lets the
    // listed modifier keys swap to it during a drag.
    modKnob.setVelocityModeParameters (1.0, 1, velocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    modKnob.setRange (-1.0, 1.0);   // the depth parameter's range, until attached
    modKnob.setTextValueSuffix ({});
    // The owner is looked up and slotIndex read on each change, so both may be set after
    // construction. A slot without an owner just skips the call.
    modKnob.onValueChange = [this]
    {
        if (auto* owner = findParentComponentOfClass<ZuModulatableKnob>())
            owner->setModValProp (slotIndex, modKnob.getValue());
    };

    // Whole steps from 0 to the number of sources, where 0 means that the slot is empty.
    srcSlider.setRange (0.0, (double) ModSrcList::numSources, 1.0);
    srcSlider.onValueChange = [this] { updateModTargetDisp(); };

    // Shows the empty state. The group colours are not filled until setAttachments, but source 0
    // uses none of them.
    updateModTargetDisp();

    // The slot may be built before its panel joins the editor; try again once it probably has.
    juce::Timer::callAfterDelay (500, [weak = juce::WeakReference<FxModKnob> (this)]
    {
        // The slot may have been deleted during the half second, in which case the weak reference
        // yields null.
        if (auto* slot = weak.get())
            slot->tryLinkEditorValues();
    });
}

FxModKnob::~FxModKnob()
{
    // Timers and value listeners go first, so no callback reaches a slot that is being taken
    // apart; then the attachments let go of the two sliders.
    stopTimer (markerTimer);
    stopTimer (afterDropTimer);
    refreshValue.removeListener (this);
    sourceSettingValue.removeListener (this);
    highlightValue.removeListener (this);
    depthAttachment.reset();
    sourceAttachment.reset();
    modKnob.setLookAndFeel (nullptr);
    // Invalidates outstanding weak references, among them the one held by the constructor's
    // delayed link attempt.
    masterReference.clear();
}

//==============================================================================
void FxModKnob::setAttachments (juce::AudioProcessorValueTreeState& tree, juce::String sourceParamId, juce::String depthParamId)
{
    auto freshDepth = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, depthParamId, modKnob);
    depthAttachment = std::move (freshDepth);
    auto freshSource = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, sourceParamId, srcSlider);
    sourceAttachment = std::move (freshSource);

    groupColours = ModSrcList::groupColours (*theme);
    // Must come after the depth attachment is created, because a JUCE slider attachment installs
    // the parameter's own text function on the slider.
    modKnob.textFromValueFunction = [this] (double depth) { return depthText (depth, *scurve); };
    // Attaching the source can already have refreshed the display with the previous colours, so it
    // is drawn again now that groupColours is filled.
    updateModTargetDisp();
}

// The synchronous notifications carry both zeros to the attached parameters before this returns.
// The display follows through the source slider's callback; if the source was already 0, it shows
// the empty state anyway.
void FxModKnob::reset()
{
    modKnob.setValue (0.0, juce::sendNotificationSync);
    srcSlider.setValue (0.0, juce::sendNotificationSync);
}

void FxModKnob::setValue (float depth)
{
    modKnob.setValue (depth, juce::sendNotificationSync);
}

void FxModKnob::setSrcVal (double sourceNumber)
{
    srcSlider.setValue (sourceNumber, juce::sendNotificationSync);
    // A slider given the value it already holds sends no callback, so the display is refreshed
    // directly as well.
    updateModTargetDisp();
}

void FxModKnob::setBgColor (juce::Colour colour)
{
    // Kept apart from the knob's own colour, because itemDragExit and itemDropped restore the
    // background from it after the hover colour.
    bgColor = colour;
    modKnob.setColour (juce::Slider::backgroundColourId, colour);
    modKnob.repaint();
    repaint();
}

void FxModKnob::setOutlineColor (juce::Colour colour)
{
    outlineColor = colour;
    modKnob.setColour (juce::Slider::rotarySliderOutlineColourId, colour);
}

void FxModKnob::setLnf (int which)
{
    modKnob.setLookAndFeel (which != 0 ? &knobLook2.get() : &knobLook.get());
}

int FxModKnob::getSourceNumber() const
{
    const auto n = (int) srcSlider.getValue();
    // Callers use the result minus 1 as an index into the labels and sources, so a number outside
    // the list has to become 0 here.
    return ModSrcList::isSourceNumber (n) ? n : 0;
}

// Rebuilds all that depends on the source: label, colours, cursor, polarity and the owner's ring.
// It reads the source slider and never writes to either slider, so it can be called at any time
// and as often as needed.
void FxModKnob::updateModTargetDisp()
{
    const int n = getSourceNumber();
    auto& props = modKnob.getProperties();
    props.set (modsrcProp, n >= 1 ? labels[(size_t) n - 1] : juce::String ("-"));
    modKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    auto c = juce::Colours::transparentBlack;
    auto ring = c;
    // An empty slot gets a transparent track and text and the normal cursor, and its owner is
    // handed a transparent ring colour.
    if (n == 0)
    {
        modKnob.setColour (juce::Slider::trackColourId, c);
        modKnob.setColour (juce::Slider::textBoxTextColourId, c);
        modKnob.setColour (juce::Slider::textBoxBackgroundColourId, bgColor);
        modKnob.setMouseCursor (juce::MouseCursor::NormalCursor);
    }
    else
    {
        // Groups count from 1 and the colour arrays from 0, so group 3 reads entry 2. There the
        // ring is darkened by 0.8 while the knob's track keeps the plain group colour.
        const auto g = (size_t) ModSrcList::sources[(size_t) n - 1].group - 1;
        c = groupColours[g];
        ring = ringDarker[g] > 0.0f ? c.darker (ringDarker[g]) : c;
        modKnob.setColour (juce::Slider::trackColourId, c);
        modKnob.setColour (juce::Slider::textBoxTextColourId, textBrighter[g] > 0.0f ? c.brighter (textBrighter[g]) : c);
        modKnob.setColour (juce::Slider::textBoxBackgroundColourId, valueDispBgColor);
    }

    int polarity = 0;
    if (auto* editor = findParentComponentOfClass<ZuEditorHost>(); editor != nullptr && n >= 1)
    {
        // The editor counts sources from 0. Without an editor or a source the polarity passed on
        // is 0 and the knob's stored property stays as it was.
        polarity = editor->getModSrcPolarity (n - 1) ? 1 : 0;
        props.set (polindexProp, polarity);
    }

    if (auto* owner = findParentComponentOfClass<ZuModulatableKnob>())
    {
        owner->setModTrackColor (slotIndex, ring, polarity);
        owner->repaint();
    }
    // Changing a component property does not repaint by itself, so the new label and polarity need
    // this call.
    modKnob.repaint();
}

void FxModKnob::checkModSrcSelState()
{
    auto* editor = findParentComponentOfClass<ZuEditorHost>();
    if (editor == nullptr)
        return;

    // Here 0 asks about pressure and 1 about the wheel; these are not the list positions, which
    // pick the label to replace.
    labels[ModSrcList::pressurePosition] = ModSrcList::pressureLabel (editor->isModSrcRoutedToArp (0));
    labels[ModSrcList::wheelPosition] = ModSrcList::wheelLabel (editor->isModSrcRoutedToArp (1));

    const int n = getSourceNumber();
    if (n == ModSrcList::wheelPosition + 1 || n == ModSrcList::pressurePosition + 1)
    {
        // The knob carries its own copy of the label, so it has to be renewed when this slot's
        // source is one of the two.
        modKnob.getProperties().set (modsrcProp, labels[(size_t) n - 1]);
        modKnob.repaint();
    }
}

//==============================================================================
juce::PopupMenu FxModKnob::createSourceMenu()
{
    juce::PopupMenu menu;
    menu.addItem (clearItemId, "Clear");
    for (const auto* submenuName : ModSrcList::submenus)
    {
        juce::PopupMenu submenu;
        // Each submenu takes the sources whose submenu name matches, in display order. The id
        // still comes from the list position: position 4 gets id 6, which applyMenuResult turns
        // into source number 5.
        for (auto p : menuOrder)
            if (juce::String (ModSrcList::sources[(size_t) p].submenu) == submenuName)
                submenu.addItem (p + 2, ModSrcList::sources[(size_t) p].menuText);
        menu.addSubMenu (submenuName, submenu);
    }
    return menu;
}

void FxModKnob::openPopupMenu (const juce::MouseEvent&)
{
    auto* editor = findParentComponentOfClass<ZuEditorHost>();
    if (! isEnabled() || editor == nullptr)
        return;

    const auto options = editor->menuOptions (menuMaxColumns).withTargetComponent (&modKnob);

    // The menu runs asynchronously and the slot may be deleted while it is open, hence the safe
    // pointer.
    createSourceMenu().showMenuAsync (options, [safe = juce::Component::SafePointer<FxModKnob> (this)] (int result)
    {
        if (safe != nullptr)
            safe->applyMenuResult (result);
    });
}

void FxModKnob::applyMenuResult (int itemId)
{
    if (itemId == clearItemId)
    {
        // Clearing a slot is the one place where the depth goes with the source.
        srcSlider.setValue (0.0, juce::sendNotificationSync);
        modKnob.setValue (0.0, juce::sendNotificationSync);
        // Needed when the source was already 0, as the slider then sends no callback.
        updateModTargetDisp();
    }
    else if (ModSrcList::isSourceNumber (itemId - 1))
    {
        // The depth is left alone, so a new source takes over the amount already set.
        srcSlider.setValue (itemId - 1, juce::sendNotificationSync);
    }
}

juce::String FxModKnob::depthText (double depth, const Scurve& curve)
{
    // Floor rounds downwards on both sides of zero: a curve result of 0.379 gives 37 and -0.004
    // gives -1. The plus sign depends on the depth, not on the rounded number, so a very small
    // positive depth can read "+0 %".
    const auto percent = (int) std::floor (100.0 * curve.calcModDep (depth));
    return (depth > 0.0 ? "+" : "") + juce::String (percent) + " %";
}

//==============================================================================
bool FxModKnob::isInterestedInDragSource (const SourceDetails& details)
{
    return isEnabled() && dropCodes->codes.contains (details.description.toString());
}

void FxModKnob::itemDragEnter (const SourceDetails& details)
{
    if (dropCodes->codes.contains (details.description.toString()))
        modKnob.setColour (juce::Slider::backgroundColourId, juce::Colour (dragHoverColour));
}

void FxModKnob::itemDragExit (const SourceDetails& details)
{
    if (dropCodes->codes.contains (details.description.toString()))
        modKnob.setColour (juce::Slider::backgroundColourId, bgColor);
}

void FxModKnob::itemDropped (const SourceDetails& details)
{
    // The position in the code list plus 1 is the source number; an unknown code gives -1 and is
    // ignored.
    const int p = dropCodes->codes.indexOf (details.description.toString());
    if (p < 0 || ! isEnabled())
        return;

    // The depth stays: a drop only swaps the source.
    srcSlider.setValue (p + 1, juce::sendNotificationSync);
    updateModTargetDisp();
    // A drop ends the hover without a call to itemDragExit, so the hover colour is undone here.
    modKnob.setColour (juce::Slider::backgroundColourId, bgColor);
    startTimer (afterDropTimer, afterDropMs);
}

//==============================================================================
bool FxModKnob::tryLinkEditorValues()
{
    // True is returned just once, by the call that makes the link, so callers know when to do the
    // first relabelling.
    if (linked)
        return false;
    auto* editor = findParentComponentOfClass<ZuEditorHost>();
    if (editor == nullptr)
        return false;

    refreshValue.referTo (editor->getModDisplayRefreshValue());
    sourceSettingValue.referTo (editor->getModSrcSettingValue());
    highlightValue.referTo (editor->getModSrcHighlightValue());
    // Listeners are added after referTo, so the switch to the shared sources does not itself
    // trigger valueChanged.
    refreshValue.addListener (this);
    sourceSettingValue.addListener (this);
    highlightValue.addListener (this);
    linked = true;
    return true;
}

void FxModKnob::valueChanged (juce::Value& value)
{
    // JUCE passes listeners a copy of the Value, so the shared source is compared rather than the
    // member's address.
    if (value.refersToSameSourceAs (refreshValue))
        updateModTargetDisp();
    else if (value.refersToSameSourceAs (sourceSettingValue))
        checkModSrcSelState();
    else if (value.refersToSameSourceAs (highlightValue))
        highlightChanged();
}

void FxModKnob::highlightChanged()
{
    const int n = getSourceNumber();
    if (n < 1)
    {
        stopTimer (markerTimer);
        return;
    }

    // Position 4 in the code list matches source number 5. An unknown code gives -1 and falls
    // through to switching the marker off.
    const int p = highlightCodes->codes.indexOf (highlightValue.toString());
    if (p + 1 == n && p >= 0)
    {
        // Blink only while someone can see it; a hidden slot keeps no timer running.
        if (isVisibleInEditor())
            startTimer (markerTimer, markerFirstMs);
        return;
    }

    stopTimer (markerTimer);
    // The default of 1 treats a marker that was never set as lit, so it gets an explicit 0; one
    // already dark is not repainted.
    if ((int) modKnob.getProperties().getWithDefault (indicatorProp, 1) == 1)
        setIndicator (0);
}

bool FxModKnob::isVisibleInEditor() const
{
    // Shown on the editor, whether or not the editor itself is on screen yet.
    for (const juce::Component* c = this; c != nullptr; c = c->getParentComponent())
    {
        if (dynamic_cast<const ZuEditorHost*> (c) != nullptr)
            return true;
        if (! c->isVisible())
            return false;
    }
    // Without an editor above it, the slot counts as hidden.
    return false;
}

void FxModKnob::setIndicator (int state)
{
    modKnob.getProperties().set (indicatorProp, state);
    modKnob.repaint();
}

void FxModKnob::timerCallback (int timerID)
{
    if (timerID == markerTimer)
    {
        if (! isVisibleInEditor())
        {
            stopTimer (markerTimer);
            setIndicator (0);
            return;
        }
        // Restarting the running timer replaces the short first delay with the blink interval. An
        // unset marker counts as 0, so the first tick lights it.
        startTimer (markerTimer, markerBlinkMs);
        setIndicator (1 - (int) modKnob.getProperties().getWithDefault (indicatorProp, 0));
    }
    else if (timerID == afterDropTimer)
    {
        // The timer would repeat, so stopping it makes this a single refresh after the drop.
        stopTimer (afterDropTimer);
        updateModTargetDisp();
    }
}

//==============================================================================
void FxModKnob::paint (juce::Graphics& g)
{
    g.fillAll (bgColor);
}

void FxModKnob::resized()
{
    if (tryLinkEditorValues())
    {
        checkModSrcSelState();
        updateModTargetDisp();
    }
    modKnob.setBounds (getLocalBounds());
    if (isTimerRunning (markerTimer))
        stopTimer (markerTimer);
}

void FxModKnob::enablementChanged()
{
    tryLinkEditorValues();
    // Unlike resized, this refreshes on every change once linked, not just when the link is made.
    if (linked)
    {
        checkModSrcSelState();
        updateModTargetDisp();
    }
    // A disabled slot's knob lets clicks through, so it neither turns nor opens the menu.
    modKnob.setInterceptsMouseClicks (isEnabled(), isEnabled());
}

void FxModKnob::parentHierarchyChanged()
{
    // Joining the editor links at once, so labels and polarity are right from the first paint.
    if (tryLinkEditorValues())
    {
        checkModSrcSelState();
        updateModTargetDisp();
    }
}
