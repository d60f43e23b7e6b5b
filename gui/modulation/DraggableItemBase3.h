#pragma once

#include "gui/foundation/DragContainer.h"
#include "gui/foundation/ZuCLAF_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The named tile of a modulation source in the source strip. Dragging it (after a press of
    more than 80 ms, so a double-click does not start one) carries the source code to a slot
    knob; hovering it makes every slot that uses the source blink. The pressure and wheel tiles
    switch their source to an arpeggiator mod unit from a right-button drag menu. */
class DraggableItemBase3 : public juce::Component,
                           public DragContainer,
                           public juce::SettableTooltipClient
{
public:
    DraggableItemBase3 (juce::String displayName, juce::String sourceId, juce::Colour colour, int editorButtonFlag);
    ~DraggableItemBase3() override;

    /** The source menu of the pressure (0) or wheel (1) tile. */
    void openRightClickMenu (int selectorIndex);
    /** What the source menu's answer does: 1 the MIDI source, 2 the arpeggiator unit, else nothing. */
    void applyMenuResult (int selectorIndex, int result);
    /** Recolours the label for colour scheme 0..18. */
    void setSkinMode (int scheme);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}

    /** Name font height over text-area height, chosen once from the first name. */
    static float fontFactorFor (const juce::String& displayName);
    static juce::String tooltipFor (const juce::String& sourceId, int kind);
    /** A press shorter than this starts no drag. */
    static constexpr int minPressMs = 80;

private:
    juce::SharedResourcePointer<ZuCLAF_Base> look;

public:
    const juce::String sourceId;   // the drag description
private:
    juce::Colour colour;
public:
    juce::String displayName;      // the strip may rename it, then calls resized() and repaint()
    const int kind;                // 1: the tile of a unit that is switched on/off and edited
private:
    juce::Path textPath;
    juce::Rectangle<float> textArea;
    juce::Path outline;
    float fontFactor;
    int skinMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableItemBase3)
};
