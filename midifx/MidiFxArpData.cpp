/*
 * Keeps an arpeggiator's settings in engine units and converts them to and from outside forms.
 * createParamMap builds a flat ID list, and setParamValAt relies on the same order to turn a list
 * position back into layer, setting and step. updateVtState copies the current values into the
 * trees that createParamMap made, so it does nothing before that call. Note grids bypass the ID
 * list and are packed into one atomic word per step. Held notes go out for display through
 * publishHeldDisplay and readHeldDisplay, which share modelLock.
 */
#include "midifx/MidiFxArpData.h"
#include <algorithm>
#include <cmath>

namespace
{
// Position of an ID within its layer's block of the ID list.
enum LayerIndex
{
    onoffIndex = 0,
    holdIndex,
    sizeIndex,
    modeIndex,
    spdIndex,
    octIndex,
    ptchshiftIndex,
    velinIndex,
    gateIndex,
    shuffleIndex,
    inlowIndex,
    inhighIndex,
    snapIndex,
    firstPitchIndex,
    // Each lane takes numSteps consecutive places, so a step's index is its lane's first index
    // plus the zero-based step.
    firstStepOnOffIndex = firstPitchIndex + MidiFxArpData::numSteps,
    firstStepSlideIndex = firstStepOnOffIndex + MidiFxArpData::numSteps,
    firstStepVelIndex = firstStepSlideIndex + MidiFxArpData::numSteps,
    firstStepGateIndex = firstStepVelIndex + MidiFxArpData::numSteps,
    firstStepProbIndex = firstStepGateIndex + MidiFxArpData::numSteps,
    firstStepOctIndex = firstStepProbIndex + MidiFxArpData::numSteps,
    firstStepModIndex = firstStepOctIndex + MidiFxArpData::numSteps,
    hostIndex = firstStepModIndex + MidiFxArpData::numSteps,
    arpmodeIndex,
    rateIndex,
    mode2noteIndex,
    layerBlockSize
};

// A setting added to or removed from the enum without adjusting idsPerLayer would shift the
// positions of the second layer, so the build stops here.
static_assert (layerBlockSize == MidiFxArpData::idsPerLayer);

// The single settings in list order, and the step lanes in list order.
const char* const singleSuffixes[] { "_onoff", "_hold", "_size", "_mode", "_spd", "_oct", "_ptchshift",
                                     "_velin", "_gate", "_shuffle", "_inlow", "_inhigh", "_snap" };
// The order must match the lane order in LayerIndex: the names built from this table and the
// positions decoded from the enum are linked by nothing else.
const char* const laneSuffixes[] { "_pitch", "_steponoff", "_stepslide", "_stepvel",
                                   "_stepgate", "_stepprob", "_stepoct", "_stepmod" };
const char* const tailSuffixes[] { "_host", "_arpmode", "_rate", "_mode2note" };

/** Truncates toward zero inside [lo, hi]; the clamp keeps a stray value from indexing
    past the engine's tables (and from an undefined float-to-int conversion). */
int truncIn (float value, int lo, int hi) noexcept
{
    // 2.9 gives 2 and -3.7 gives -3. NaN would pass through the clamp unchanged, so the caller has
    // to reject it first, as setParamValAt does.
    return (int) std::clamp (value, (float) lo, (float) hi);
}

juce::String layerPrefix (int layer)
{
    return "fx_arpunit" + juce::String (layer + 1);
}

std::uint32_t packFlags (const std::array<bool, MidiFxArpData::numGridNotes>& flags) noexcept
{
    // Entry k becomes bit k: flags set at 0 and 2 give 1 + 4 = 5. getGridStep unpacks in the same
    // order.
    std::uint32_t word = 0;
    for (int k = 0; k < MidiFxArpData::numGridNotes; ++k)
        if (flags[(size_t) k])
            word |= 1u << k;
    return word;
}
} // namespace

MidiFxArpData::ArpLayerSettings::ArpLayerSettings()
{
    // These four lanes are stored without an offset, so the defaults read the same as parameter
    // values would.
    for (int s = 0; s < numSteps; ++s)
    {
        steponoff[s] = true;
        stepvel[s] = 0.9f;
        stepgate[s] = 1.0f;
        stepprob[s] = 1.0f;
    }
}

MidiFxArpData::MidiFxArpData()
{
    layers[0].onoff = true;   // layer 2 starts switched off
}

void MidiFxArpData::createParamMap()
{
    // A repeated call starts a fresh tree and re-points every layerTree to it; a handle taken from
    // the earlier tree no longer receives updates.
    unitTree = juce::ValueTree ("MidiFX_Arp");

    ids.clearQuick();
    ids.ensureStorageAllocated (numIds);
    ids.add ("fx_arp_onoff");

    for (int layer = 0; layer < numLayers; ++layer)
    {
        const auto prefix = layerPrefix (layer);

        for (auto* suffix : singleSuffixes)
            ids.add (prefix + suffix);

        // All steps of one lane come before the next lane, numbered from 1 in the names, so
        // "_pitch1" sits at firstPitchIndex.
        for (auto* suffix : laneSuffixes)
            for (int s = 1; s <= numSteps; ++s)
                ids.add (prefix + suffix + juce::String (s));

        for (auto* suffix : tailSuffixes)
            ids.add (prefix + suffix);

        juce::ValueTree child ("arpunit" + juce::String (layer + 1));
        unitTree.appendChild (child, nullptr);
        // A ValueTree is a handle to a shared node, so what updateVtState writes through layerTree
        // appears under unitTree as well.
        layers[(size_t) layer].layerTree = child;
    }

    jassert (ids.size() == numIds);
}

void MidiFxArpData::setParamValAt (int position, float value)
{
    if (! std::isfinite (value))
        return;   // the audio thread reads these unchecked

    const int index = position;

    if (index == 0)
    {
        unitOn = value > 0.5f;
        return;
    }

    if (index < 1 || index >= numIds)
        return;

    // Position 0 is the unit switch, hence the minus 1. Position idsPerLayer + 5 gives layer 1 and
    // n = 4, the "_spd" setting of the second layer.
    auto& l = layers[(size_t) ((index - 1) / idsPerLayer)];
    const int n = (index - 1) % idsPerLayer;

    if (n >= firstPitchIndex && n < hostIndex)
    {
        const int lane = (n - firstPitchIndex) / numSteps;
        const int s = (n - firstPitchIndex) % numSteps;

        // Multiplying the lane back rounds n down to the first index of its lane, which lets the
        // enum names serve as case labels. For n = firstStepOnOffIndex + 3, lane is 1 and s is 3.
        switch (firstPitchIndex + lane * numSteps)
        {
            // The parameter counts up from zero while the stored pitch is centred: 0 becomes -12
            // and 12 becomes 0. The octave lane does the same with an offset of 2.
            case firstPitchIndex:     l.pitch[s] = value - 12.0f; break;
            case firstStepOnOffIndex: l.steponoff[s] = value > 0.5f; break;
            case firstStepSlideIndex: l.stepslide[s] = value > 0.5f; break;
            case firstStepVelIndex:   l.stepvel[s] = value; break;
            case firstStepGateIndex:  l.stepgate[s] = value; break;
            case firstStepProbIndex:  l.stepprob[s] = value; break;
            case firstStepOctIndex:   l.stepoct[s] = value - 2.0f; break;
            case firstStepModIndex:   l.stepmod[s] = value; break;
            default:                  break;
        }
        return;
    }

    switch (n)
    {
        case onoffIndex:     l.onoff = value > 0.5f; break;
        // The value is written before its changed flag, so a reader that sees the flag and then
        // loads the value gets the new one. The mode and range cases keep the same order.
        case holdIndex:      l.hold = value > 0.5f; l.holdChanged.store (true); break;
        // The parameter is one less than the size: 3 gives 4. Since 0 is raised to 1 first, the
        // smallest size is 2.
        case sizeIndex:      l.size = truncIn (value, 1, numSteps - 1) + 1; break;
        case modeIndex:      l.mode = truncIn (value, 0, 12); l.patternChanged.store (true); break;
        case spdIndex:       l.spd = truncIn (value, 0, 29); break;
        // Unlike its neighbours this one keeps its fraction: 1.5 is stored as 2.5, within 1 to 4.
        case octIndex:       l.oct = std::clamp (value, 0.0f, 3.0f) + 1.0f; break;
        case ptchshiftIndex: l.ptchshift = truncIn (value, -24, 24); break;
        case velinIndex:     l.velin = value; break;
        case gateIndex:      l.gate = value; break;
        case shuffleIndex:   l.shuffle = value; break;
        case inlowIndex:     l.inlow = truncIn (value, 0, 127); l.rangeChanged.store (true); break;
        case inhighIndex:    l.inhigh = truncIn (value, 0, 127); l.rangeChanged.store (true); break;
        case snapIndex:      l.snap = truncIn (value, 0, 3); break;
        case hostIndex:      l.host = truncIn (value, 0, 2); break;
        case arpmodeIndex:   l.arpmode = truncIn (value, 0, 1); break;
        case rateIndex:      l.rate = value; break;
        case mode2noteIndex: l.mode2note = truncIn (value, 0, 7); break;
        default:             break;
    }
}

void MidiFxArpData::updateVtState()
{
    if (! unitTree.isValid())
        return;

    for (int layer = 0; layer < numLayers; ++layer)
    {
        const auto& l = layers[(size_t) layer];
        auto tree = l.layerTree;

        if (! tree.isValid())
            continue;

        const auto prefix = layerPrefix (layer);
        // Values are written as stored, after the offsets of setParamValAt: a size parameter of 3
        // appears here as 4. Passing these properties back through setParamValAt would apply the
        // offsets twice. The null argument keeps the writes out of any undo history.
        auto set = [&] (const juce::String& suffix, const juce::var& v) { tree.setProperty (prefix + suffix, v, nullptr); };

        set ("_onoff", l.onoff.load());
        set ("_hold", l.hold.load());
        set ("_size", l.size.load());
        set ("_mode", l.mode.load());
        set ("_spd", l.spd.load());
        set ("_oct", (double) l.oct);
        set ("_ptchshift", l.ptchshift.load());
        set ("_velin", (double) l.velin);
        set ("_gate", (double) l.gate);
        set ("_shuffle", (double) l.shuffle);
        set ("_inlow", l.inlow.load());
        set ("_inhigh", l.inhigh.load());
        set ("_snap", l.snap.load());
        set ("_host", l.host.load());
        set ("_arpmode", l.arpmode.load());
        set ("_rate", (double) l.rate);
        set ("_mode2note", l.mode2note.load());

        for (int s = 0; s < numSteps; ++s)
        {
            const auto step = juce::String (s + 1);
            set ("_pitch" + step, (double) l.pitch[s]);
            set ("_steponoff" + step, l.steponoff[s].load());
            set ("_stepslide" + step, l.stepslide[s].load());
            set ("_stepvel" + step, (double) l.stepvel[s]);
            set ("_stepgate" + step, (double) l.stepgate[s]);
            set ("_stepprob" + step, (double) l.stepprob[s]);
            set ("_stepoct" + step, (double) l.stepoct[s]);
            set ("_stepmod" + step, (double) l.stepmod[s]);
        }

        // Property k holds the flag of the (5-k)-th lowest note: k = 1 the fourth, k = 4 the lowest.
        for (int s = 0; s < numSteps; ++s)
        {
            const auto word = l.grid[s].load();
            // The numbering runs against the bits: with four notes, a word of 5 (bits 0 and 2)
            // sets properties 4 and 2.
            for (int k = 1; k <= numGridNotes; ++k)
                set ("_mode2note" + juce::String (s + 1) + "_" + juce::String (k),
                     (word & (1u << (numGridNotes - k))) != 0);
        }
    }
}

void MidiFxArpData::setGridStep (int layer, int step, const std::array<bool, numGridNotes>& flags)
{
    if (layer < 0 || layer >= numLayers || step < 0 || step >= numSteps)
        return;

    // The lock puts writers in turn. Readers load the word without it and see either the old or
    // the new set of flags for a step, not a mixture.
    const juce::ScopedLock sl (gridLock);
    layers[(size_t) layer].grid[step].store (packFlags (flags));
}

std::array<bool, MidiFxArpData::numGridNotes> MidiFxArpData::getGridStep (int layer, int step) const
{
    std::array<bool, numGridNotes> flags {};

    // An index out of range reads as a step with no notes set.
    if (layer < 0 || layer >= numLayers || step < 0 || step >= numSteps)
        return flags;

    const auto word = layers[(size_t) layer].grid[step].load();
    for (int k = 0; k < numGridNotes; ++k)
        flags[(size_t) k] = (word & (1u << k)) != 0;
    return flags;
}

void MidiFxArpData::setGridsFromTree (const juce::ValueTree& arpMasterTree)
{
    // This expects children named "arp_unit", "step" and "note", a different layout from the tree
    // updateVtState fills. Here note1 is bit 0, whereas there the property ending in _1 is the
    // highest bit. Anything absent clears its flag, so a partial tree does not leave old notes
    // behind.
    for (int layer = 0; layer < numLayers; ++layer)
    {
        // An invalid tree yields invalid children, whose properties read as void: all off.
        const auto unit = arpMasterTree.getChildWithName ("arp_unit" + juce::String (layer + 1));

        for (int s = 0; s < numSteps; ++s)
        {
            const auto step = unit.getChildWithName ("step" + juce::String (s + 1));
            std::array<bool, numGridNotes> flags {};

            for (int k = 0; k < numGridNotes; ++k)
                flags[(size_t) k] = (int) step.getProperty ("note" + juce::String (k + 1)) > 0;

            setGridStep (layer, s, flags);
        }
    }
}

bool MidiFxArpData::publishHeldDisplay (int layer, const int* notes, int count) noexcept
{
    // True means there is nothing to retry, which also holds for a layer that does not exist.
    if (layer < 0 || layer >= numLayers)
        return true;

    // The publishing thread does not wait for a reader: if the lock is taken, nothing is changed
    // and false tells the caller to try again later.
    const juce::ScopedTryLock sl (modelLock);
    if (! sl.isLocked())
        return false;

    auto& l = layers[(size_t) layer];
    // Surplus notes are dropped and a null pointer counts as no notes. The array must hold at
    // least n entries.
    const int n = notes == nullptr ? 0 : std::clamp (count, 0, numGridNotes);

    for (int k = 0; k < numGridNotes; ++k)
        l.heldDisplay[k].store (k < n ? notes[k] : -1);

    l.heldDisplayCount.store (n);
    // Raised last, once the notes and their count are in place.
    l.displayChanged.store (true);
    return true;
}

int MidiFxArpData::readHeldDisplay (int layer, std::array<int, numGridNotes>& notes) const
{
    notes.fill (-1);

    if (layer < 0 || layer >= numLayers)
        return 0;

    // Waiting is accepted on this side. Holding the lock keeps the count and notes from the same
    // publication; displayChanged is left for the caller to clear.
    const juce::ScopedLock sl (modelLock);
    const auto& l = layers[(size_t) layer];
    const int n = std::clamp (l.heldDisplayCount.load(), 0, numGridNotes);

    for (int k = 0; k < n; ++k)
        notes[(size_t) k] = l.heldDisplay[k].load();

    return n;
}
