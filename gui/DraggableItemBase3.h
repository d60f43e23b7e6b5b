#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The draggable name label of a modulation-source tile; a drag carries the source id. A
    stand-in with its final shape: it draws its name and starts the drag, its right-click menu,
    tooltips and scheme colours are not built yet. */
class DraggableItemBase3 : public juce::Component
{
public:
    DraggableItemBase3 (juce::String displayName, juce::String sourceId, juce::Colour colour, int editorButtonFlag);
    ~DraggableItemBase3() override;

    /** The two meanings of a shared source slot (selector 0 or 1). */
    void openRightClickMenu (int selectorIndex);
    /** Recolours the label for colour scheme 0..18. */
    void setSkinMode (int scheme);
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    juce::String displayName;   // the owner may reassign it, then calls resized()
    const juce::String sourceId;

private:
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableItemBase3)
};
