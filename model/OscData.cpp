/*
 * Decodes oscillator parameter changes through one table of ID groups, and stores, restores and
 * announces the user wavetables. The table builds both the ID list and the position decoder, so a
 * position leads to a record and a field without comparing strings. Wave sources are written under
 * modelLock and the request flags go up afterwards; AddWaveTable then takes the band-limited
 * tables one at a time, and fft is a self-contained transform that touches no member. The vector
 * trace changes hands through a single flag.
 */
#include "model/OscData.h"
#include "model/ZuModSlots.h"
#include "model/ZuValueConvert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace
{
constexpr int waveBytes = OscData::waveLength * (int) sizeof (double);   // 16,384
constexpr size_t vecTraceCapacity = 8192;        // XY pairs kept without reallocating on the audio thread

/** The plain (unmodulated) controls of a record. */
enum class Plain : unsigned char { none, wave, oct, onoff, unison, wave2, phpos, tunerng, aenv, vel };

/** One group of the per-oscillator ID block: a plain control (one ID) or a target (five IDs:
    value, _modsrc1, _modsrc2, _moddep1, _moddep2). The ID is prefix + oscillator number + suffix. */
struct IdGroup
{
    const char* prefix;
    const char* suffix;
    int targetKind;     // 0-13, or -1 for a plain control
    Plain plain;
};

// The order here fixes the positions: _wave is 0, _tune with its four companions 1 to 5, _fine 6
// to 10, _oct 11. Rows may move, since list and decoder follow together, but each target number
// has to match its case in OscUnitData::target.
constexpr IdGroup idGroups[] = {
    { "synth_osc", "_wave", -1, Plain::wave },
    { "synth_osc", "_tune", 0, Plain::none },
    { "synth_osc", "_fine", 1, Plain::none },
    { "synth_osc", "_oct", -1, Plain::oct },
    { "synth_osc", "_onoff", -1, Plain::onoff },
    { "synth_osc", "_pw", 2, Plain::none },
    { "synth_osc", "_unison", -1, Plain::unison },
    { "synth_osc", "_detune", 3, Plain::none },
    { "synth_osc", "_wid", 4, Plain::none },
    { "synth_osc", "_wmorph", 5, Plain::none },
    { "synth_osc", "_edge", 6, Plain::none },
    { "synth_osc", "_wave2", -1, Plain::wave2 },
    { "synth_osc", "_phpos", -1, Plain::phpos },
    { "synth_osc", "_tunerng", -1, Plain::tunerng },
    { "synth_pdosc_x", "", 7, Plain::none },
    { "synth_pdosc_y", "", 8, Plain::none },
    { "synth_pdosc", "_yrange", 9, Plain::none },
    { "plk_osc", "_aenv", -1, Plain::aenv },
    { "plk_osc", "_treble", 10, Plain::none },
    { "plk_osc", "_pos", 11, Plain::none },
    { "plk_osc", "_body", 12, Plain::none },
    { "plk_osc", "_dec", 13, Plain::none },
    { "plk_osc", "_vel", -1, Plain::vel },
};

const char* const companionSuffixes[] = { "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" };

/** What a position of the per-oscillator block stands for. */
enum class Part : unsigned char { plain, value, modsrc1, modsrc2, moddep1, moddep2 };

struct Slot
{
    Part part = Part::plain;
    Plain plain = Plain::none;
    signed char kind = -1;
};

/** Position (0-78) -> field, derived from the same groups that build the ID list, so the
    decoding cannot drift from the list. */
constexpr std::array<Slot, OscData::idsPerOsc> makeSlots()
{
    std::array<Slot, OscData::idsPerOsc> slots {};
    int p = 0;
    for (const auto& g : idGroups)
    {
        if (g.targetKind < 0)
        {
            slots[(size_t) p++] = { Part::plain, g.plain, -1 };
            continue;
        }
        const auto k = (signed char) g.targetKind;
        slots[(size_t) p++] = { Part::value, Plain::none, k };
        slots[(size_t) p++] = { Part::modsrc1, Plain::none, k };
        slots[(size_t) p++] = { Part::modsrc2, Plain::none, k };
        slots[(size_t) p++] = { Part::moddep1, Plain::none, k };
        slots[(size_t) p++] = { Part::moddep2, Plain::none, k };
    }
    return slots;
}

constexpr auto slots = makeSlots();

constexpr int countIds()
{
    int n = 0;
    for (const auto& g : idGroups)
        n += g.targetKind < 0 ? 1 : 5;
    return n;
}
// Nine plain controls with one ID and fourteen targets with five make 9 + 70 = 79. With fewer, the
// last slots would keep their defaults and their positions would store nothing.
static_assert (countIds() == OscData::idsPerOsc, "the ID groups must cover the per-oscillator block");

/** Truncation toward zero, safe for any finite float. */
int truncToInt (float v, int lo, int hi) noexcept
{
    // The limits are tested before the cast because converting a float outside int's range is
    // undefined. With limits 0 and 3, 2.9 gives 2 and 7.0 gives 3.
    if (v <= (float) lo)
        return lo;
    if (v >= (float) hi)
        return hi;
    return (int) v;
}

OscData::UserWaveStore& storeAt (std::array<OscData::UserWaveStore, OscData::numUserWaves>& stores, int n)
{
    // at() throws for a bad index, and a negative n becomes a huge size_t and throws too. Callers
    // rely on this check running first, because they index the flag and table arrays with the same
    // n unchecked.
    return stores.at ((size_t) n);
}

const OscData::UserWaveStore& storeAt (const std::array<OscData::UserWaveStore, OscData::numUserWaves>& stores, int n)
{
    return stores.at ((size_t) n);
}
} // namespace

//==============================================================================
OscData::ModTarget* OscData::OscUnitData::target (int kind) noexcept
{
    switch (kind)
    {
        case 0:  return &synth_oscN_tune;
        case 1:  return &synth_oscN_fine;
        case 2:  return &synth_oscN_pw;
        case 3:  return &synth_oscN_detune;
        case 4:  return &synth_oscN_wid;
        case 5:  return &synth_oscN_wmorph;
        case 6:  return &synth_oscN_edge;
        case 7:  return &synth_pdosc_xN;
        case 8:  return &synth_pdosc_yN;
        case 9:  return &synth_pdoscN_yrange;
        case 10: return &plk_oscN_treble;
        case 11: return &plk_oscN_pos;
        case 12: return &plk_oscN_body;
        case 13: return &plk_oscN_dec;
        default: return nullptr;
    }
}

const OscData::ModTarget* OscData::OscUnitData::target (int kind) const noexcept
{
    // Shares the switch of the non-const overload; nothing is written, and the return type makes
    // the result const again.
    return const_cast<OscUnitData*> (this)->target (kind);
}

//==============================================================================
OscData::OscData()
{
    for (auto& store : userWaves)
    {
        // The buffers need their full length before initWavetables writes 2,048 samples through a
        // raw pointer.
        store.sourceWave.setSize (1, waveLength);
        store.sourceWave.clear();
    }

    vecXyTrace.reserve (vecTraceCapacity);
    initWavetables();
}

void OscData::createParamMap()
{
    ids.clearQuick();
    // Room for 3 * 79 = 237 IDs. Companions extend the full ID of their target, as in
    // synth_osc1_tune_modsrc1.
    ids.ensureStorageAllocated (numParamOscs * idsPerOsc);

    for (int n = 1; n <= numParamOscs; ++n)
    {
        for (const auto& g : idGroups)
        {
            const juce::String id = juce::String (g.prefix) + juce::String (n) + g.suffix;
            ids.add (id);

            if (g.targetKind >= 0)
                for (auto* companion : companionSuffixes)
                    ids.add (id + companion);
        }
    }
}

void OscData::setParamValAt (int position, float value)
{
    // A non-finite value would reach the engines as NaN; keep the last good one instead.
    if (! std::isfinite (value))
        return;

    const int i = position;
    if (i < 0)
        return;

    // Position 92 gives record 92 / 79 = 1 and slot 92 % 79 = 13, the pulse width value of
    // oscillator 2.
    const int n = i / idsPerOsc;
    const auto& slot = slots[(size_t) (i % idsPerOsc)];
    auto& rec = oscUnits[(size_t) n];

    if (slot.part == Part::plain)
    {
        switch (slot.plain)
        {
            case Plain::wave:    rec.synth_oscN_wave = value; break;
            case Plain::wave2:   rec.synth_oscN_wave2 = value; break;
            // The parameter counts from 0 to 4 and the record holds -2 to +2, so 2 means no shift.
            case Plain::oct:     rec.synth_oscN_oct = value - 2.0f; break;
            case Plain::onoff:   rec.synth_oscN_onoff = value > 0.5f; break;
            // The clamp keeps the table index within 0 to 3; a setting of 2 gives 4 extra voices.
            case Plain::unison:  rec.synth_oscN_unison = unisonTable[(size_t) truncToInt (value, 0, 3)]; break;
            // Zero is reserved for a random start, stored as -1. The other settings are shifted by
            // one and scaled: 1 gives phase 0.0, 51 gives 0.5 and 101 gives 1.0.
            case Plain::phpos:   rec.synth_oscN_phpos = value == 0.0f ? -1.0f : (value - 1.0f) * 0.01f; break;
            case Plain::tunerng: rec.synth_oscN_tunerng = value; break;
            case Plain::aenv:    rec.plk_oscN_aenv = value > 0.5f; break;
            case Plain::vel:     rec.plk_oscN_vel = value; break;
            case Plain::none:    break;
        }
        return;
    }

    // The pointer cannot be null here: a slot that is not plain carries a kind from idGroups, and
    // those run from 0 to 13.
    auto& t = *rec.target (slot.kind);
    switch (slot.part)
    {
        case Part::value:
            t.value = value;
            // Pulse width (kind 2) and edge (kind 6) are also copied into the display values, so
            // these hold the knob setting until something else is stored there.
            if (slot.kind == 2)
                rec.modOscDispPw = value;
            else if (slot.kind == 6)
                rec.modOscDispEdge = value;
            // modActive depends on sources and depths alone, so a new value needs no update; the
            // four cases below fall through to it.
            return;
        case Part::modsrc1: t.modsrc1 = vantor::toModSource (value); break;
        case Part::modsrc2: t.modsrc2 = vantor::toModSource (value); break;
        case Part::moddep1: t.moddep1 = value; break;
        case Part::moddep2: t.moddep2 = value; break;
        case Part::plain:   return;
    }
    updateModActiveStates (slot.kind, n);
}

void OscData::updateModActiveStates (int kind, int osc)
{
    if (osc < 0 || osc >= numOscUnits)
        return;

    // Worked out from both slots each time, so emptying one slot leaves the target active while
    // the other is in use. An unknown kind has no target and changes nothing.
    if (auto* t = oscUnits[(size_t) osc].target (kind))
        t->modActive = vantor::slotInUse (t->modsrc1, t->moddep1) || vantor::slotInUse (t->modsrc2, t->moddep2);
}

//==============================================================================
void OscData::requestRebuild (int n) noexcept
{
    // Release: the rebuild that sees a flag also sees the source written before it.
    rebuildPending[(size_t) n].store (true, std::memory_order_release);
    // Raised last, so a reader that acquires this summary flag also finds the flag of the wave.
    // The other way round, it could clear the summary, find no wave marked and leave the request
    // waiting.
    anyRebuildPending.store (true, std::memory_order_release);
}

void OscData::initWavetables()
{
    {
        const juce::ScopedLock sl (modelLock);
        for (auto& store : userWaves)
        {
            auto* d = store.sourceWave.getWritePointer (0);
            // The step is about 2 / 2047, which takes the ramp from -1 at sample 0 to just under
            // +1 at sample 2047.
            for (int i = 0; i < waveLength; ++i)
                d[i] = -1.0 + i * 0.00097703956;
        }
    }

    // The flags follow once all four sources are written and the lock is free, so whoever answers
    // one finds a complete ramp.
    for (int n = 0; n < numUserWaves; ++n)
    {
        displayPending[(size_t) n].store (true, std::memory_order_release);
        requestRebuild (n);
    }
}

void OscData::setWavetableData (const std::array<double, waveLength>& wave, int n)
{
    auto& store = storeAt (userWaves, n);
    {
        const juce::ScopedLock sl (modelLock);
        std::memcpy (store.sourceWave.getWritePointer (0), wave.data(), (size_t) waveBytes);
    }
    // Only the rebuild is requested here; displayPending is left as it was.
    requestRebuild (n);
}

void OscData::getWavetableData (std::array<double, waveLength>& out, int n) const
{
    const auto& store = storeAt (userWaves, n);
    const juce::ScopedLock sl (modelLock);
    std::memcpy (out.data(), store.sourceWave.getReadPointer (0), (size_t) waveBytes);
}

void OscData::getWavetableData (double* out, int n) const
{
    // The index is checked before the pointer, so a bad n throws even when out is null.
    const auto& store = storeAt (userWaves, n);
    if (out != nullptr)
        std::memcpy (out, store.sourceWave.getReadPointer (0), (size_t) waveBytes);
}

void OscData::getWaveTableDataStr (juce::String& text, int n) const
{
    const auto& store = storeAt (userWaves, n);
    juce::MemoryBlock bytes ((size_t) waveBytes);
    {
        // The lock covers just the copy; the slower text encoding works on the private bytes after
        // it is released.
        const juce::ScopedLock sl (modelLock);
        bytes.copyFrom (store.sourceWave.getReadPointer (0), 0, (size_t) waveBytes);
    }
    text = bytes.toBase64Encoding();
}

void OscData::setWaveTableDataStr (const juce::String& text, int n)
{
    auto& store = storeAt (userWaves, n);

    // The text is "<byte count>.<base-64 characters>". Only a count of exactly 16,384 with a
    // complete payload is a wave; check both before decoding, so a damaged count can neither
    // request a huge allocation nor yield a half-filled wave.
    constexpr int payloadChars = (waveBytes * 8 + 5) / 6;     // 21,846
    const juce::String expectedPrefix = juce::String (waveBytes) + ".";

    juce::MemoryBlock bytes;
    const bool wellFormed = text.startsWith (expectedPrefix)
                            && text.length() - expectedPrefix.length() >= payloadChars
                            && bytes.fromBase64Encoding (text)
                            && (int) bytes.getSize() == waveBytes;

    bool changed = true;
    {
        const juce::ScopedLock sl (modelLock);
        auto* d = store.sourceWave.getWritePointer (0);
        if (wellFormed)
        {
            // A restore mostly brings back the waves it already holds. The tables always match
            // the source or have a rebuild pending, so an identical source (compared bit for
            // bit) needs no second band-limiting, the costliest part of a restore.
            changed = std::memcmp (d, bytes.getData(), (size_t) waveBytes) != 0;
            std::memcpy (d, bytes.getData(), (size_t) waveBytes);
        }
        else
        {
            // Anything but positive zero counts as a change, including -0.0 and NaN, which matches
            // the bitwise comparison above. Restoring silence over silence therefore asks for no
            // rebuild.
            changed = std::any_of (d, d + waveLength, [] (double v) { return ! (v == 0.0 && ! std::signbit (v)); });
            std::fill (d, d + waveLength, 0.0);
        }
    }

    // The display is marked even for an identical wave, while the rebuild depends on a change. A
    // rebuild already pending stays pending, because nothing here lowers its flag.
    displayPending[(size_t) n].store (true, std::memory_order_release);
    if (changed)
        requestRebuild (n);
}

bool OscData::AddWaveTable (int length, const float* samples, double topFreq, int n)
{
    auto& store = storeAt (userWaves, n);
    auto& tables = userWaveUnits[(size_t) n];
    const int k = store.numTables;

    if (k >= store.maxTables || length < 1 || length > waveLength || samples == nullptr)
        return false;

    // One sample more than the length is needed for the guard, so a full table of 2,048 needs
    // 2,049. A view with no storage attached has no channels and fails here as well.
    if ((int) tables.getNumChannels() <= k || (int) tables.getNumSamples() < length + 1)
        return false;

    store.tableInfo[(size_t) k] = { topFreq, length };
    auto* dest = tables.getChannelPointer ((size_t) k);
    std::memcpy (dest, samples, sizeof (float) * (size_t) length);
    // A reader interpolating past the last sample can take index length directly instead of
    // wrapping to 0.
    dest[length] = samples[0];
    // The count is both the number of valid tables and the next free channel, so tables keep the
    // order in which they are added.
    store.numTables = k + 1;
    return true;
}

void OscData::fft (int n, double* re, double* im) noexcept
{
    // A single point is its own transform. Larger sizes must be powers of two, because both stages
    // below work by halving and doubling.
    if (n < 2 || re == nullptr || im == nullptr)
        return;

    // Bit-reversal permutation.
    for (int i = 1, j = 0; i < n; ++i)
    {
        // j counts in reversed bits: adding one starts at the top bit, clears the ones it meets
        // and sets the first zero. For n = 8 it runs 0, 4, 2, 6, 1, 5, 3, 7.
        int bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j |= bit;

        // Each pair comes up twice, once from either side; swapping only when i is below j keeps
        // the second visit from undoing the first.
        if (i < j)
        {
            std::swap (re[i], re[j]);
            std::swap (im[i], im[j]);
        }
    }

    // Radix-2 decimation-in-time butterflies; the twiddle advances by complex multiplication.
    for (int half = 1; half < n; half <<= 1)
    {
        const double angle = juce::MathConstants<double>::pi / half;
        const double wr = std::cos (angle);
        // The minus sign makes this the forward transform.
        const double wi = -std::sin (angle);
        double ur = 1.0, ui = 0.0;

        for (int j = 0; j < half; ++j)
        {
            // All butterflies sharing a twiddle run together, so each twiddle is computed once per
            // stage.
            for (int a = j; a < n; a += 2 * half)
            {
                const int b = a + half;
                const double tr = re[b] * ur - im[b] * ui;
                const double ti = re[b] * ui + im[b] * ur;
                // The b half is written first because it needs the old a values, which the next
                // lines overwrite.
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }

            // Held in a temporary because the new ui still needs the old ur.
            const double nextUr = ur * wr - ui * wi;
            ui = ur * wi + ui * wr;
            ur = nextUr;
        }
    }
}

bool OscData::takeVecTrace (std::vector<std::pair<float, float>>& into)
{
    // Acquire: the audio thread's appends are visible once the flag is seen up.
    if (! vecTraceReady.load())
        return false;

    // Copied rather than swapped, so vecXyTrace keeps its reserved storage and the audio thread
    // can refill it without allocating. When the flag is down, the function has already returned
    // and into keeps its old contents.
    into.assign (vecXyTrace.begin(), vecXyTrace.end());
    // Release: the copy is finished before the audio thread may clear and refill the list.
    vecTraceReady.store (false);
    return true;
}
