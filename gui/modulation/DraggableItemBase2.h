#pragma once

#include "gui/foundation/DragContainer.h"
#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The four-way-arrow drag handle of a macro or math unit: dragging it carries the unit's source
    code to a slot knob at once; hovering it makes the slots that use the source blink. */
class DraggableItemBase2 : public juce::Component,
                           public DragContainer,
                           public juce::SettableTooltipClient
{
public:
    DraggableItemBase2 (juce::String sourceId, juce::Colour colour);
    ~DraggableItemBase2() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::Rectangle<float> face, frame;

public:
    const juce::String sourceId;
    juce::Colour colour;
    juce::Colour bgColor { 0xff202020 };   // the owner may set it
    int skinMode = 0;

private:
    juce::Path icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableItemBase2)
};
