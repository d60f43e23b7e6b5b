/*
 * Supplies what editor panels share: event hooks that do nothing by default, a standard knob
 * setup, an "Initialize" menu, an overwrite question and note names. Both pop-ups look up the
 * editor through findEditor() and stay closed without one. The menu's answer comes back later
 * through a weak reference to panelMenuItemChosen(), which calls panelInit(), so the destructor
 * has to invalidate that reference.
 */
#include "gui/foundation/ZuGuiBase.h"

#include "gui/browser/ZuOverWritePresetWndw.h"
#include "gui/foundation/ZuEditorHost.h"

#include <array>
#include <cstdlib>

namespace
{
constexpr int panelMenuMaxColumns = 16;

// Overwrite call-out, sized from the editor, in the colours of every preset question.
constexpr float overwriteWidthFactor = 0.19f, overwriteHeightFactor = 0.16f;
constexpr auto overwriteQuestion = "Overwrite existing file?";
constexpr juce::uint32 questionDark = 0xff303030, questionLight = 0xffdddddd;

// Standard knob: a 270 degree sweep with its gap at the bottom.
constexpr float knobStartAngle = 3.9269909858703613f;   // 1.25 pi
// Angles run clockwise from the top. The start, 225 degrees, points to the lower left; the end,
// 495 degrees, is 135 after a full turn and points to the lower right. Keeping the extra turn
// makes the end larger than the start.
constexpr float knobEndAngle = 8.63938045501709f;       // 2.75 pi
constexpr float knobPopupFontFactor = 0.3f;
constexpr juce::uint32 knobOutline = 0xff000000, knobText = 0xffdddddd;
constexpr int hiddenTextBoxSize = 20;
} // namespace

ZuGuiBase::ZuGuiBase() = default;

ZuGuiBase::~ZuGuiBase()
{
    // A panel going away with a deferred update or a timer pending must not hear of it.
    cancelPendingUpdate();
    // Makes weak references to this panel null from here on, so a menu still open finds no panel
    // to call.
    masterReference.clear();
}

void ZuGuiBase::timerCallback (int) {}
void ZuGuiBase::sliderValueChanged (juce::Slider*) {}
void ZuGuiBase::buttonClicked (juce::Button*) {}
void ZuGuiBase::comboBoxChanged (juce::ComboBox*) {}
void ZuGuiBase::valueChanged (juce::Value&) {}

void ZuGuiBase::setBaseColor (juce::Colour& colour)
{
    // Stored before the call so that updateCompColor() can already read the new colour from
    // baseColor.
    baseColor = colour;
    updateCompColor();
}

void ZuGuiBase::tryToGetDispSrcValue() {}
void ZuGuiBase::calloutBoxButtonIsClicked (int) {}
void ZuGuiBase::colorMapping() {}
void ZuGuiBase::setPopupValDispState (bool) {}
void ZuGuiBase::panelInit() {}
void ZuGuiBase::updateCompColor() {}
void ZuGuiBase::resize_guiBounds() {}
void ZuGuiBase::handleAsyncUpdate() {}

// Neither the slider nor the look changes owner here, so the caller must keep the look alive for
// as long as the slider uses it. The two unnamed parameters have no effect.
void ZuGuiBase::makePanelKnob (juce::Slider& slider, juce::LookAndFeel_V4& look, juce::String name,
                               juce::String tooltip, bool, juce::Component*)
{
    addAndMakeVisible (slider);
    slider.setName (name);
    slider.setTooltip (tooltip);
    slider.setLookAndFeel (&look);
    // Read by ZuCLAF_Base when it sizes the value bubble's font: at 0.3, a slider 60 high gets a
    // font height of 18.
    slider.getProperties().set ("popupfontsize", (double) knobPopupFontFactor);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, hiddenTextBoxSize, hiddenTextBoxSize);
    // The final `true` stops a drag at either end of the sweep instead of letting it wrap round.
    slider.setRotaryParameters (knobStartAngle, knobEndAngle, true);
    // An interval of 0 leaves the value continuous between 0 and 1.
    slider.setRange (0.0, 1.0, 0.0);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (knobOutline));
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (knobText));
}

//==============================================================================
ZuEditorHost* ZuGuiBase::findEditor() const
{
    return findParentComponentOfClass<ZuEditorHost>();
}

juce::PopupMenu ZuGuiBase::createPanelMenu()
{
    juce::PopupMenu menu;
    menu.addItem (panelInitMenuId, "Initialize", true, false);
    return menu;
}

void ZuGuiBase::panelMenuItemChosen (int result)
{
    // A dismissed menu answers 0, which is no item's id, so nothing is initialised.
    if (result == panelInitMenuId)
        panelInit();
}

void ZuGuiBase::openPanelMenu (juce::Button* button)
{
    auto* host = findEditor();
    // The menu is scaled from this component, so one without any area offers nothing to size it
    // by.
    if (host == nullptr || host->popupParent().getWidth() <= 0 || host->popupParent().getHeight() <= 0)
        return;

    // The menu places itself on a display; an editor rendered off screen has none to offer.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    const auto options = host->menuOptions (panelMenuMaxColumns).withTargetComponent (button);

    // The menu may answer after the panel has gone.
    createPanelMenu().showMenuAsync (options, [weak = juce::WeakReference<ZuGuiBase> (this)] (int result)
    {
        if (auto* panel = weak.get())
            panel->panelMenuItemChosen (result);
    });

    // showMenuAsync() returns at once, so the button regains its normal look while the menu is
    // still open.
    if (button != nullptr)
        button->setState (juce::Button::buttonNormal);
}

//==============================================================================
juce::Rectangle<int> ZuGuiBase::overwriteWindowSize (juce::Rectangle<int> editorBounds)
{
    // Only the size is filled in; the position stays 0, 0. An editor of 1010 x 610 gives 191 x 97
    // after truncation.
    return { (int) ((float) editorBounds.getWidth() * overwriteWidthFactor),
             (int) ((float) editorBounds.getHeight() * overwriteHeightFactor) };
}

void ZuGuiBase::openOverWritePresetWndw (juce::Component& anchor)
{
    auto* host = findEditor();
    if (host == nullptr)
        return;
    auto* editor = &host->popupParent();

    const juce::Colour dark (questionDark), light (questionLight);
    auto window = std::make_unique<ZuOverWritePresetWndw> (*this, overwriteQuestion,
                                                           dark, light, dark, light, light, dark);
    // Has to precede the launch, because the call-out box takes its own size from its content.
    window->setSize (overwriteWindowSize (editor->getLocalBounds()).getWidth(),
                     overwriteWindowSize (editor->getLocalBounds()).getHeight());

    // The box becomes a child of the editor, so the anchor's bounds are converted to the editor's
    // coordinates for the arrow to point at it.
    const auto area = editor->getLocalArea (&anchor, anchor.getLocalBounds());
    // The box takes ownership of the window and deletes itself once dismissed, so the returned
    // reference is used only right here and not kept.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), area, editor);
    ZuEditorHost::setCallOutColours (box);
}

//==============================================================================
juce::String ZuGuiBase::getNoteStr (int note)
{
    return noteStrForHost (note, juce::PluginHostType().getHostDescription());
}

// Takes the host's name as an argument, so the result depends on nothing but its inputs. Note 60
// starts from octave 60 / 12 = 5: the host compared by name below keeps C5, the listed ones show
// C4 and others C3.
juce::String ZuGuiBase::noteStrForHost (int note, const juce::String& hostDescription)
{
    static const std::array<const char*, 12> names { "C", "C#", "D", "D#", "E", "F",
                                                     "F#", "G", "G#", "A", "A#", "B" };

    // Hosts disagree on the octave of middle C: 5, 4 or (the common case) 3.
    static const juce::StringArray fromMinusOne { "ProTools", "Cakewalk Sonar 8", "Cakewalk Sonar",
                                                  "Cakewalk by Bandlab", "Reaper" };

    auto octave = note / 12;
    if (hostDescription != "FruityLoops")
        octave -= fromMinusOne.contains (hostDescription) ? 1 : 2;

    // `%` gives a negative remainder for a negative note; adding 12 and reducing again keeps the
    // index within 0 to 11.
    const auto index = ((note % 12) + 12) % 12;
    // The sign is written before the letter and the octave as its absolute value, so note 0 with
    // two octaves taken off reads "-C2".
    return juce::String (octave < 0 ? "-" : "") + names[(size_t) index] + juce::String (std::abs (octave));
}
