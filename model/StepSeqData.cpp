/*
 * Lists and decodes the parameters of the three step-sequencer and envelope units, and saves,
 * restores and replaces their envelope tables. A position splits into a unit and a place within
 * that unit, so all units share one decoding switch. Both ways of setting a table, a restored text
 * and the editor's values, end in storeEnvTable, which fills both copies before it advances the
 * version. Saving reads only the plain copy, never the one the engines play.
 */
#include "model/StepSeqData.h"
#include "model/ZuTextGuard.h"
#include "model/ZuValueConvert.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace
{
constexpr int tableBytes = StepSeqData::envTableSize * (int) sizeof (float);

// The suffixes of one unit up to the first step value, in decoding order; the step values
// and the three envelope suffixes follow them.
constexpr const char* leadingSuffixes[] = {
    "_onoff", "_mode", "_trig", "_bipolar", "_oneshot", "_dir", "_sync", "_strt",
    "_end",   "_rate", "_gate", "_shuffle", "_delay",   "_fade", "_smth"
};
constexpr int firstStepPos = 15;
constexpr const char* trailingSuffixes[] = { "_sustainonoff", "_sustainpos", "_retrig" };

// These checks tie the suffix lists to the case numbers in setParamValAt: 15 leading + 32 steps +
// 3 trailing = 50. They catch a changed count but not a changed order, which would silently send
// values to the wrong field.
static_assert (std::size (leadingSuffixes) == firstStepPos);
static_assert (firstStepPos + StepSeqData::numSteps + (int) std::size (trailingSuffixes) == StepSeqData::idsPerUnit);

/** Limits a restored table value to 1e-8..1. A NaN says nothing about the shape, so it reads as
    the bottom, like any value below the range, rather than as a full-scale spike. */
float limitTableValue (float v) noexcept
{
    if (v > 1.0f)
        return 1.0f;
    // Every comparison with NaN is false, so NaN fails the test above and takes the lower limit
    // here. Turning this test round to "v < minTableValue" would let NaN through.
    return v >= StepSeqData::minTableValue ? v : StepSeqData::minTableValue;
}
} // namespace

StepSeqData::StepSeqData()
{
    for (auto& u : seqUnits)
    {
        u.envTable.fill (minTableValue);
        u.envTableSaved.fill (minTableValue);
    }
}

StepSeqData::SeqUnitData::SeqUnitData()
{
    stepTrace.reserve (traceCapacity);
    envTrace.reserve (traceCapacity);
}

void StepSeqData::createParamMap()
{
    ids.clearQuick();

    for (int n = 1; n <= numUnits; ++n)
    {
        const auto prefix = "stepseqmenv" + juce::String (n);

        for (const auto* suffix : leadingSuffixes)
            ids.add (prefix + suffix);

        // Step k lands at place 14 + k of its unit, so the steps fill places 15 to 46 and the
        // trailing suffixes begin at 47.
        for (int k = 1; k <= numSteps; ++k)
            ids.add (prefix + "_stepval" + juce::String (k));

        for (const auto* suffix : trailingSuffixes)
            ids.add (prefix + suffix);
    }
}

void StepSeqData::setParamValAt (int position, float value)
{
    const int i = position;

    if (i < 0 || ! vantor::isStorable (value))
        return;

    // Position 68, for example, gives 68 / 50 = 1 and 68 % 50 = 18: the second unit, step index 18
    // - 15 = 3, which is "stepseqmenv2_stepval4".
    auto& u = seqUnits[(size_t) (i / idsPerUnit)];
    const int p = i % idsPerUnit;

    if (p >= firstStepPos && p < firstStepPos + numSteps)
    {
        u.stepValues[(size_t) (p - firstStepPos)] = value;
        return;
    }

    switch (p)
    {
        case 0:  u.stepseqmenvN_onoff = vantor::toSwitch (value); break;
        case 1:  break;   // the unit's mode lives in the global synth data
        case 2:  u.stepseqmenvN_trig = vantor::toWhole (value); break;
        case 3:  u.stepseqmenvN_bipolar = vantor::toSwitch (value); modDisplayChanged = true; break;
        case 4:  u.stepseqmenvN_oneshot = vantor::toSwitch (value); break;
        case 5:  u.stepseqmenvN_dir = vantor::toWhole (value); break;
        case 6:  u.stepseqmenvN_sync = vantor::toWhole (value); break;
        case 7:  u.stepseqmenvN_strt = vantor::toWhole (value); break;
        case 8:  u.stepseqmenvN_end = vantor::toWhole (value); break;
        case 9:  u.stepseqmenvN_rate = value; break;
        case 10: u.stepseqmenvN_gate = value; break;
        case 11: u.stepseqmenvN_shuffle = value; break;
        case 12: u.stepseqmenvN_delay = value; break;
        case 13: u.stepseqmenvN_fade = value; break;
        case 14: u.stepseqmenvN_smth = value; break;
        case 47: u.stepseqmenvN_sustainonoff = vantor::toSwitch (value); break;
        case 48: u.stepseqmenvN_sustainpos = value; break;
        case 49: u.stepseqmenvN_retrig = vantor::toSwitch (value); break;
        default: break;
    }
}

juce::String StepSeqData::getMpEnvTabelStateAsString (int n) const
{
    const auto& table = seqUnits.at ((size_t) n).envTableSaved;

    juce::MemoryBlock block ((size_t) tableBytes);
    auto* bytes = static_cast<char*> (block.getData());

    for (int k = 0; k < envTableSize; ++k)
    {
        // The float's bits are copied unchanged and put in little-endian order, so the text is the
        // same on any machine and the values survive a round trip exactly.
        const auto bits = juce::ByteOrder::swapIfBigEndian (std::bit_cast<std::uint32_t> (table[(size_t) k]));
        std::memcpy (bytes + 4 * k, &bits, 4);
    }

    return block.toBase64Encoding();
}

bool StepSeqData::setMpEnvTableStateFromString (const juce::String& text, int n)
{
    if (text.isEmpty())
        return false;

    (void) seqUnits.at ((size_t) n);   // an invalid unit is rejected before anything is decoded

    // The text is checked against the table size before the decoder runs. The decoded size is
    // tested again below; bytes beyond the first 4096 are ignored.
    if (! vantor::holdsWholeBase64Block (text, tableBytes))
        return false;

    juce::MemoryBlock block;
    if (! block.fromBase64Encoding (text) || (int) block.getSize() < tableBytes)
        return false;

    // Values are decoded into a local array, so a refused text never leaves a half-written table
    // behind.
    std::array<float, envTableSize> restored;
    const auto* bytes = static_cast<const char*> (block.getData());

    for (int k = 0; k < envTableSize; ++k)
        restored[(size_t) k] = limitTableValue (std::bit_cast<float> (juce::ByteOrder::littleEndianInt (bytes + 4 * k)));

    return storeEnvTable (n, restored.data(), envTableSize);
}

bool StepSeqData::storeEnvTable (int n, const float* values, int numValues)
{
    auto& u = seqUnits.at ((size_t) n);

    // A bad unit number has already thrown here, while a null pointer or wrong count only returns
    // false. Values are stored as given; the limit to 1e-8..1 is applied on the restore path
    // alone.
    if (values == nullptr || numValues != envTableSize)
        return false;

    std::copy (values, values + envTableSize, u.envTable.begin());
    std::copy (values, values + envTableSize, u.envTableSaved.begin());
    // This must stay last: an engine that sees the new number with an acquire load also sees the
    // table values written above.
    u.tableVersion.fetch_add (1, std::memory_order_release);
    return true;
}
