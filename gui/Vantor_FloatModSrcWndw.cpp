/*
 * Ties six power buttons to the generators' on/off parameters and remembers the page index.
 */
#include "gui/Vantor_FloatModSrcWndw.h"

Vantor_FloatModSrcWndw::Vantor_FloatModSrcWndw (juce::AudioProcessorValueTreeState& state, LfoData&, StepSeqData&,
                                                SahData&, juce::ValueTree, Vantor_ModSrcPanel&)
{
    // This order fixes the generator index used by getPowerButton(): 2 is "sah_onoff".
    const char* const ids[numGenerators] { "lfo1_onoff", "lfo2_onoff", "sah_onoff",
                                           "stepseqmenv1_onoff", "stepseqmenv2_onoff", "stepseqmenv3_onoff" };
    for (int i = 0; i < numGenerators; ++i)
        if (state.getParameter (ids[i]) != nullptr)
            powerAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, ids[i], powerButtons[(size_t) i]));
}

Vantor_FloatModSrcWndw::~Vantor_FloatModSrcWndw()
{
    // Each attachment refers to a button, so it must go first.
    powerAttachments.clear();
}

void Vantor_FloatModSrcWndw::setUnitIndex (int page)
{
    unitIndex = page;
    repaint();
}

juce::Button* Vantor_FloatModSrcWndw::getPowerButton (int generator) noexcept
{
    return generator >= 0 && generator < numGenerators ? &powerButtons[(size_t) generator] : nullptr;
}
