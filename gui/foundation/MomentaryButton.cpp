/*
 * A left press inverts the toggle state at once, and in momentary mode the release sets it back to
 * off. mouseDown settles first whether the press asks for the learn window, in which case the
 * toggle is left alone. openLearnWindow needs an enclosing ZuEditorHost, which supplies both the
 * controller map and the component the call-out box is placed in.
 */
#include "gui/foundation/MomentaryButton.h"

#include "gui/foundation/MidiLearnRightClick.h"
#include "gui/foundation/ZuMidiLearnWndw2.h"
#include "gui/foundation/ZuEditorHost.h"
#include "plugin/PluginSettingState.h"

namespace
{
constexpr float windowWidthFactor = 0.13f, windowHeightFactor = 0.15f;   // both of the editor's width
constexpr juce::uint32 dark = 0xff393939, light = 0xffdddddd;
} // namespace

MomentaryButton::MomentaryButton (juce::ValueTree state, int index)
    : modeIndex (index), uiState (state)
{
}

MomentaryButton::~MomentaryButton() = default;

void MomentaryButton::mouseDown (const juce::MouseEvent& e)
{
    if (learnable && MidiLearnRightClick::isRightButtonPress (e))
    {
        openLearnWindow();
        return;
    }
    setToggleState (! getToggleState(), juce::sendNotificationSync);
}

void MomentaryButton::mouseUp (const juce::MouseEvent&)
{
    if (momentary && getToggleState())
    {
        setToggleState (false, juce::sendNotificationSync);
        repaint();
    }
}

void MomentaryButton::openLearnWindow()
{
    // The host is looked up at each opening, so a button outside an editor opens nothing.
    auto* host = findParentComponentOfClass<ZuEditorHost>();
    if (host == nullptr)
        return;
    auto* editor = &host->popupParent();

    const auto ccText = MidiLearnRightClick::controllerText (host->userSettings().copyMidiMap(), paramID);
    const juce::Colour d (dark), l (light);
    auto window = std::make_unique<ZuMidiLearnWndw2> (uiState, modeIndex, getParentComponent(), momentary, paramID,
                                                      d, l, d, l, l, d, ccText);
    // Both sides follow the editor's width: 1000 pixels wide gives a window of 130 by 150.
    window->setSize ((int) ((float) editor->getWidth() * windowWidthFactor), (int) ((float) editor->getWidth() * windowHeightFactor));
    // The box lives in the editor, so the button's bounds are converted to the editor's
    // coordinates.
    const auto area = editor->getLocalArea (this, getLocalBounds());
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), area, editor);
    box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (MidiLearnRightClick::calloutFill));
    box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (MidiLearnRightClick::calloutOutline));
}
