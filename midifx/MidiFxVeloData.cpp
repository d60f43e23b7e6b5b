/*
 * Holds the velocity unit's settings and its curve table, which travels as Base64 text of
 * little-endian floats. The curve lives in two slots: a loaded table goes into both, one for the
 * engine to take and one that is read back when the state is saved. Both are accessed under
 * modelLock, while the three numeric settings go through setParamValAt and updateVtState.
 */
#include "midifx/MidiFxVeloData.h"
#include "model/ZuTextGuard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

MidiFxVeloData::MidiFxVeloData()
{
    fillIdentity (curveHandover);
    fillIdentity (curveStored);
}

// Fills a straight ramp: entry i is i / (tableSize - 1), so the first is 0 and the last exactly 1.
void MidiFxVeloData::fillIdentity (juce::Array<float>& values)
{
    values.resize (tableSize);
    for (int i = 0; i < tableSize; ++i)
        values.setUnchecked (i, static_cast<float> (i) / static_cast<float> (tableSize - 1));
}

void MidiFxVeloData::createParamMap()
{
    unitTree = juce::ValueTree ("MidiFX_Velocity");
    // The companion IDs hold the index layout; no parameter carries them.
    ids = { "fx_vel_onoff",
            "fx_vel_rnd", "fx_vel_rnd_modsrc1", "fx_vel_rnd_modsrc2", "fx_vel_rnd_moddep1", "fx_vel_rnd_moddep2",
            "fx_vel_rnghi", "fx_vel_rnghi_modsrc1", "fx_vel_rnghi_modsrc2", "fx_vel_rnghi_moddep1", "fx_vel_rnghi_moddep2",
            "fx_vel_rnglo", "fx_vel_rnglo_modsrc1", "fx_vel_rnglo_modsrc2", "fx_vel_rnglo_moddep1", "fx_vel_rnglo_moddep2" };
}

void MidiFxVeloData::setParamValAt (int position, float value)
{
    switch (position)
    {
        case 0:  unitOn = value > 0.5f; break;
        // Each value is followed by its four companions in the list, so the stored positions are
        // five apart: 1, 6 and 11.
        case 1:  velRnd = value; break;
        case 6:  velRangeHi = value; break;
        case 11: velRangeLo = value; break;
        default: break;
    }
}

void MidiFxVeloData::updateVtState()
{
    if (! unitTree.isValid())
        return;

    unitTree.setProperty ("fx_vel_rnd", velRnd.load(), nullptr);
    unitTree.setProperty ("fx_vel_rnghi", velRangeHi.load(), nullptr);
    unitTree.setProperty ("fx_vel_rnglo", velRangeLo.load(), nullptr);
}

void MidiFxVeloData::getTabelStateAsString (juce::String& out)
{
    juce::MemoryBlock bytes (static_cast<size_t> (tableSize) * sizeof (float), true);
    auto* dest = static_cast<char*> (bytes.getData());

    {
        // Copied under the lock: the panel may hand over a new curve at the same moment.
        const juce::ScopedLock sl (modelLock);
        for (int i = 0; i < tableSize; ++i)
        {
            // An index past the end of the stored curve is written as 0, which keeps the text at a
            // full table whatever the array's size.
            const float v = juce::isPositiveAndBelow (i, curveStored.size()) ? curveStored.getUnchecked (i) : 0.0f;
            juce::uint32 bits;
            // Copying the bits allows the byte swap to work on an integer, so the text is the same
            // on machines of either byte order.
            std::memcpy (&bits, &v, sizeof (bits));
            bits = juce::ByteOrder::swapIfBigEndian (bits);
            std::memcpy (dest + i * 4, &bits, sizeof (bits));
        }
    }

    out = bytes.toBase64Encoding();
}

void MidiFxVeloData::setTableStateFromString (const juce::String& text)
{
    if (text.isEmpty())
        return;

    // The size the text announces is checked first: the decoder reserves whatever it says.
    constexpr auto tableBytes = static_cast<std::int64_t> (tableSize) * (std::int64_t) sizeof (float);
    juce::MemoryBlock bytes;
    // Text that fails any of these checks leaves both slots, the flag and the counter as they
    // were.
    if (! vantor::holdsWholeBase64Block (text, tableBytes) || ! bytes.fromBase64Encoding (text)
        || bytes.getSize() < static_cast<size_t> (tableBytes))
        return;

    juce::Array<float> values;
    values.resize (tableSize);
    const auto* src = static_cast<const char*> (bytes.getData());
    bool allZero = true;

    for (int i = 0; i < tableSize; ++i)
    {
        juce::uint32 bits;
        std::memcpy (&bits, src + i * 4, sizeof (bits));
        bits = juce::ByteOrder::swapIfBigEndian (bits);
        float v;
        std::memcpy (&v, &bits, sizeof (v));
        // NaN is tested first because it fails every comparison and would pass through the clamp.
        v = std::isnan (v) ? 0.0f : juce::jlimit (0.0f, 1.0f, v);
        allZero = allZero && v == 0.0f;
        values.setUnchecked (i, v);
    }

    // A table with no entry above 0 after clamping is replaced by the ramp.
    if (allZero)
        fillIdentity (values);


    // Both slots keep their table-sized storage (the engine swaps in one of the same size),
    // so the copy under the lock the audio thread takes allocates nothing.
    const juce::ScopedLock sl (modelLock);
    for (auto* slot : { &curveHandover, &curveStored })
    {
        if (slot->size() == values.size())
            std::copy (values.begin(), values.end(), slot->begin());
        else
            *slot = values;
    }
    // Raised while the lock is still held, so whoever takes the lock and finds the flag set also
    // finds the complete curve.
    curveChanged = true;
    tablesLoaded.fetch_add (1);
}
