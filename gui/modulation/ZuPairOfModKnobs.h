/*
 * Holds two modulation knobs as public members, with their rectangles kept apart from the step
 * that applies them.
 */
#pragma once

#include "gui/modulation/FxModKnob.h"
#include "gui/modulation/ModSlotBoxLayout.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_ModKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The two modulation slots of a parameter whose own control is drawn elsewhere, side by side. */
class ZuPairOfModKnobs : public ZuGuiBase
{
public:
    explicit ZuPairOfModKnobs (bool sideBySide);
    ~ZuPairOfModKnobs() override;

    void setAttachments (juce::AudioProcessorValueTreeState&, juce::String paramId);
    void setBgColor (juce::Colour);
    void setThumbColor (juce::Colour);

    void resized() override;
    /* Computes slotAreas without moving the knobs; resized does both. */
    void resize_guiBounds() override;

private:
    /* Declared ahead of the knobs, so it is released after they are destroyed. */
    juce::SharedResourcePointer<ZuCLAF_ModKnob> modKnobLook;
    bool sideBySide = true;
    /* Index 0 belongs to modKnob1. */
    std::array<juce::Rectangle<int>, 2> slotAreas;

public:
    FxModKnob modKnob1, modKnob2;

private:
    juce::Colour bgColor { 0xff202020 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuPairOfModKnobs)
};
