#include "midifx/MidiFxHarmonizerData.h"

namespace
{
// Each voice holds ten list entries: the shift, its four modulation companions, the velocity
// factor and its four companions. The companions have no parameter behind them.
constexpr int entriesPerVoice = 10;
constexpr int shiftSlot = 0;
constexpr int velocitySlot = 5;
} // namespace

MidiFxHarmonizerData::MidiFxHarmonizerData()
{
    voiceVel.fill (1.0f);
}

void MidiFxHarmonizerData::createParamMap()
{
    unitTree = juce::ValueTree ("MidiFX_Harmonizer");

    ids.clearQuick();
    ids.add ("fx_harm_onoff");

    for (int n = 1; n <= numVoices; ++n)
    {
        for (const juce::String base : { "fx_harm_pshift", "fx_harm_vel" })
        {
            const auto id = base + juce::String (n);
            ids.add (id);
            for (auto* ending : { "_modsrc1", "_moddep1", "_modsrc2", "_moddep2" })
                ids.add (id + ending);
        }
    }
}

void MidiFxHarmonizerData::setParamValAt (int position, float value)
{
    const int index = position;
    if (index < 0)
        return;

    if (index == 0)
    {
        unitOn = value > 0.5f;
        return;
    }

    const int voice = (index - 1) / entriesPerVoice;
    const int slot = (index - 1) % entriesPerVoice;

    if (slot == shiftSlot)
        pitchShift[(size_t) voice] = value;
    else if (slot == velocitySlot)
        voiceVel[(size_t) voice] = value;

    // Released after the value so that the engine, seeing the flag, also sees the value.
    newData.store (true, std::memory_order_release);
}

void MidiFxHarmonizerData::updateVtState()
{
    if (! unitTree.isValid())
        return;

    for (int n = 0; n < numVoices; ++n)
    {
        unitTree.setProperty ("fx_harm_pshift" + juce::String (n + 1), pitchShift[(size_t) n], nullptr);
        unitTree.setProperty ("fx_harm_vel" + juce::String (n + 1), voiceVel[(size_t) n], nullptr);
    }
}
