#pragma once

#include "gui/foundation/SelectorButtonStrip.h"

/** The filter type of one filter: "--", "LP", "BP", "HP". Every change of the type tells the
    filter panel, which redraws that filter's curve and re-applies its enabling rules. */
class FiltTypeButton : public SelectorButtonStrip
{
public:
    FiltTypeButton();
    ~FiltTypeButton() override;

    using SelectorButtonStrip::setAttachment;
    /** filterIndex: 0 for filter 1, 1 for filter 2. */
    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, int filterIndex);
    void colorMapping() override;

    int getFilterIndex() const noexcept { return filterIndex; }

    /** The colour that marks a filter: accent for filter 1, the second accent for filter 2. */
    static juce::Colour filterColour (const ZuGuiBase& panel, int filterIndex);
    /** The text of unlit buttons on the filter strips, a grey that suits the scheme. */
    static juce::Colour unlitTextColour (int skin);
    /** The rounded shape behind a filter strip's buttons, one pixel inside its bounds. */
    static juce::Path stripBackground (juce::Rectangle<int> bounds);

protected:
    void selectedValueChanged (int value) override;
    void updateDrawable() override;

private:
    int filterIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltTypeButton)
};
