/*
 * Opens the MIDI-learn window for a control as a call-out box over the editor. open finds the
 * editor host above the widget, looks up the controller now assigned through controllerText, sizes
 * the window from the editor's width and launches the box pointing at the widget.
 */
#include "gui/foundation/MidiLearnRightClick.h"

#include "gui/foundation/ZuMidiLearnWndw.h"
#include "gui/foundation/ZuEditorHost.h"
#include "plugin/PluginSettingState.h"

namespace
{
constexpr float windowWidthFactor = 0.13f, windowHeightFactor = 0.11f;   // both of the editor's width
constexpr juce::uint32 windowDark = 0xff393939, windowLight = 0xffdddddd;
constexpr auto noController = "--";
} // namespace

bool MidiLearnRightClick::isRightButtonPress (const juce::MouseEvent& event)
{
    return event.mods.isRightButtonDown();
}

juce::String MidiLearnRightClick::controllerText (const std::array<juce::String, 128>& slots,
                                                  const juce::String& paramId)
{
    if (paramId.isEmpty())
        return noController;

    // The slot index is the controller number shown; if several slots hold the parameter, the
    // lowest wins.
    for (size_t c = 0; c < slots.size(); ++c)
        if (slots[c] == paramId)
            return juce::String ((int) c);

    return noController;
}

juce::Rectangle<int> MidiLearnRightClick::windowSize (int editorWidth)
{
    // An editor 1000 wide gives 130 x 110, whatever its height.
    return { (int) ((float) editorWidth * windowWidthFactor), (int) ((float) editorWidth * windowHeightFactor) };
}

juce::CallOutBox* MidiLearnRightClick::open (juce::Component& widget, const juce::String& paramId)
{
    // A control bound to nothing has nothing to learn: arming a learn for "" would bind a
    // controller to no parameter.
    if (paramId.isEmpty())
        return nullptr;

    // A widget that is not inside an editor host opens nothing.
    auto* host = widget.findParentComponentOfClass<ZuEditorHost>();
    if (host == nullptr)
        return nullptr;
    auto* editor = &host->popupParent();

    const auto ccText = controllerText (host->userSettings().copyMidiMap(), paramId);
    const juce::Colour dark (windowDark), light (windowLight);
    auto window = std::make_unique<ZuMidiLearnWndw> (widget.getParentComponent(), paramId,
                                                     dark, light, dark, light, light, dark, ccText);
    const auto size = windowSize (editor->getWidth());
    // Sized before the launch, because the box fits itself around its content.
    window->setSize (size.getWidth(), size.getHeight());

    // The box becomes a child of the editor, so the area it points at must be in the editor's
    // coordinates.
    const auto area = editor->getLocalArea (&widget, widget.getLocalBounds());
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), area, editor);
    box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (calloutFill));
    box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (calloutOutline));
    box.setAlwaysOnTop (true);
    // The box owns the window and deletes itself once dismissed, so callers must not delete it or
    // rely on the pointer for long.
    return &box;
}
