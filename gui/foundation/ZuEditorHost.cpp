/*
 * Turns an editor's size into menu options, gives call-outs one pair of colours, and routes a
 * panel's load through the editor around it. Both static menuOptions() overloads end in the one
 * taking explicit sizes, so the scaling is computed in one place.
 */
#include "gui/foundation/ZuEditorHost.h"

namespace
{
constexpr juce::uint32 calloutFill = 0xff303030, calloutOutline = 0xffaaaaaa;
constexpr float menuWidthFactor = 0.06f, menuItemHeightFactor = 0.033f;   // of the editor's width and height
}

juce::PopupMenu::Options ZuEditorHost::menuOptions (juce::Component& parent, int maxColumns)
{
    return menuOptions (parent, parent.getWidth(), parent.getHeight(), maxColumns);
}

juce::PopupMenu::Options ZuEditorHost::menuOptions (juce::Component& parent, int width, int height, int maxColumns)
{
    // Sizes are truncated: 1010 x 610 gives a width of 60 and an item height of 20.
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) ((float) width * menuWidthFactor))
        .withStandardItemHeight ((int) ((float) height * menuItemHeightFactor))
        .withMaximumNumColumns (maxColumns)
        .withParentComponent (&parent);
}

juce::Component* ZuEditorHost::popupParentOf (ZuEditorHost* host) noexcept
{
    return host != nullptr ? &host->popupParent() : nullptr;
}

void ZuEditorHost::setCallOutColours (juce::CallOutBox& box)
{
    box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (calloutFill));
    box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (calloutOutline));
}

void ZuEditorHost::runAsMusiciansEdit (juce::Component& panel, const std::function<void()>& load)
{
    // Searches ancestors only, so a panel not yet added to an editor takes the plain branch and
    // its load still runs.
    if (auto* editor = panel.findParentComponentOfClass<ZuEditorHost>())
        editor->loadAsMusiciansEdit (load);
    else
        load();
}
