#pragma once

#include "gui/foundation/SelectorButtonStrip.h"

/** The envelope that drives one filter's envelope amount: a column "Env1" to "Env4". */
class FiltEnvSrcButton : public SelectorButtonStrip
{
public:
    FiltEnvSrcButton();
    ~FiltEnvSrcButton() override;

    using SelectorButtonStrip::setAttachment;
    /** filterIndex: 0 for filter 1, 1 for filter 2. */
    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, int filterIndex);
    void colorMapping() override;

    /** The outline of the buttons, from the filter colour as the scheme wants it. */
    static juce::Colour outlineColour (juce::Colour filterColour, int skin);

protected:
    void updateDrawable() override;

private:
    int filterIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltEnvSrcButton)
};
