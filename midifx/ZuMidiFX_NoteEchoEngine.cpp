#include "midifx/ZuMidiFX_NoteEchoEngine.h"
#include "midifx/MidiFxNoteEchoData.h"
#include <algorithm>
#include <climits>

namespace
{
constexpr float shiftScale = 0.3333f;       // a step shift of ±1 moves an echo by this much of the delay
constexpr int minDelaySamples = 1024;
constexpr int lastEchoId = 8192;            // echo ids run 1..8192, then start again

/** Sample counts of held notes grow for as long as the note is held; they stop at the
    largest int instead of wrapping. */
int addSaturated (int count, int numSamples) noexcept
{
    return count > INT_MAX - numSamples ? INT_MAX : count + numSamples;
}

int clampToBlock (int position, int numSamples) noexcept
{
    return juce::jlimit (0, numSamples - 1, position);
}
} // namespace

ZuMidiFX_NoteEchoEngine::ZuMidiFX_NoteEchoEngine (MidiFxNoteEchoData& model) : data (model)
{
    echoQueue.reserve (queueCapacity);
    soundingEchoes.reserve (soundingCapacity);
    sourceNotes.reserve (sourceCapacity);
    forcedEnds.reserve (queueCapacity);
}

void ZuMidiFX_NoteEchoEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    echoQueue.reserve (queueCapacity);
    soundingEchoes.reserve (soundingCapacity);
    sourceNotes.reserve (sourceCapacity);
    forcedEnds.reserve (queueCapacity);
}

void ZuMidiFX_NoteEchoEngine::reset()
{
    echoQueue.clear();
    soundingEchoes.clear();
    sourceNotes.clear();
    forcedEnds.clear();
    echoIdCounter = 0;
    ranThisBlock = false;
    wasInChain = false;
}

bool ZuMidiFX_NoteEchoEngine::hasPending() const noexcept
{
    return wasInChain && data.unitOn && (! echoQueue.empty() || ! soundingEchoes.empty());
}

int ZuMidiFX_NoteEchoEngine::getCurDelayTimeSamp (double samplesPerBeat, double offsetFactor) const noexcept
{
    double delay = 0.0;

    if (data.sync)
    {
        const float sixteenths = 1.0f + data.syncTime;
        delay = (double) sixteenths * samplesPerBeat * (0.25 * offsetFactor);
    }
    else
    {
        // Roughly 20 to the power of the free time: 30 ms at 0, about one second at 1.
        const double x = 2.995732273553991 * (double) juce::jlimit (0.0f, 1.0f, data.freeTime.load());
        const double e = juce::dsp::FastMathApproximations::exp (x);
        const float t = (float) ((e - 1.0) * 0.05263157894736842);
        const float sampleRate = (float) processSpec.sampleRate;
        delay = (double) ((t * 9711.0f + 300.0f) * (sampleRate * 0.0001f));
    }

    if (! (delay >= (double) minDelaySamples))     // also catches a NaN tempo
        return minDelaySamples;
    return (int) std::min (delay, (double) maxDelaySamples);
}

void ZuMidiFX_NoteEchoEngine::setSourceLength (int noteId, int length) noexcept
{
    for (auto& e : echoQueue)
        if (e.noteId == noteId)
            e.srcLength = length;

    for (auto& h : soundingEchoes)
        if (h.noteId == noteId)
            h.srcLength = length;
}

void ZuMidiFX_NoteEchoEngine::queueSource (int noteId, float velocity, int pitch, int position, bool trackEnd)
{
    // A full queue gives up the oldest source: its remaining echoes are not played.
    if (echoQueue.size() >= queueCapacity)
        echoQueue.erase (echoQueue.begin());
    echoQueue.push_back ({ noteId, -1, velocity, pitch, 0, -position });

    if (! trackEnd)
        return;

    // A full list of held sources treats the oldest as ended now, so its echoes still end.
    if (sourceNotes.size() >= sourceCapacity)
    {
        setSourceLength (sourceNotes.front().first, std::max (0, sourceNotes.front().second));
        sourceNotes.erase (sourceNotes.begin());
    }
    sourceNotes.emplace_back (noteId, -position);
}

void ZuMidiFX_NoteEchoEngine::startEcho (HoldNoteData echo)
{
    // A full list ends its oldest echo first; that end is reported in the note-off pass.
    if (soundingEchoes.size() >= soundingCapacity)
    {
        forcedEnds.push_back (soundingEchoes.front().echoId);
        soundingEchoes.erase (soundingEchoes.begin());
    }
    soundingEchoes.push_back (echo);
}

void ZuMidiFX_NoteEchoEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>& noteEvents,
                                             std::vector<HeldKeyPair>&, GenNoteList& genNotes, HarmNoteList& harmNotesA,
                                             IdList&, HarmNoteList& harmNotesB, IdList&,
                                             double samplesPerBeat, int, int numSamples)
{
    using namespace NoteEvent;

    ranThisBlock = true;

    if (! data.unitOn || numSamples <= 0)
        return;

    for (const auto& record : noteEvents)
        if (std::get<noteOn> (record) && std::get<offset> (record) >= 0 && std::get<pitch> (record) >= 0)
            queueSource (std::get<noteId> (record), std::get<velocity> (record), std::get<pitch> (record),
                         std::get<offset> (record), true);

    for (const auto& gen : genNotes)
        if (gen.noteOn && gen.noteId >= 0 && gen.pitch >= 0)
            queueSource (gen.noteId, gen.velocity, gen.pitch, gen.position, true);

    // Harmony voices learn their length from the note event whose id they carry. A voice
    // the chain will not play (negative position) has nothing to echo.
    for (const auto& harm : harmNotesA)
        if (harm.noteId >= 0 && harm.pitch >= 0 && harm.position >= 0)
            queueSource (harm.noteId, harm.velocity, harm.pitch, harm.position, false);

    if (! echoQueue.empty())
    {
        const float offsetFactor = 1.0f + 0.3333f * data.offset;
        const int delay = getCurDelayTimeSamp (samplesPerBeat, (double) offsetFactor);
        const int numEchoes = juce::jlimit (1, MidiFxNoteEchoData::numSteps, (int) data.repeat + 1);
        const int pitchStep = juce::jlimit (-127, 127, (int) data.echoPitch);

        for (auto& e : echoQueue)
        {
            e.elapsed = addSaturated (e.elapsed, numSamples);
            if (e.step >= numEchoes)
                continue;

            const int k = e.step;
            const float shift = juce::jlimit (-1.0f, 1.0f, data.stepShift[k].load()) * shiftScale;
            const float due = shift == 0.0f ? (float) delay : (1.0f + shift) * (float) delay;
            if ((float) e.elapsed < due)
                continue;

            // A silent step keeps its place in time and leaves the pitch where it is.
            if (data.stepOn[k])
            {
                // An echo the chain has no room to voice, or whose end could not be
                // reported, is skipped rather than left hanging.
                const bool roomToVoice = harmNotesB.size() < harmNotesB.capacity();
                const bool roomToEnd = soundingEchoes.size() < soundingCapacity || forcedEnds.size() < forcedEnds.capacity();
                if (roomToVoice && roomToEnd)
                {
                    e.pitch = juce::jlimit (0, 127, e.pitch + pitchStep);
                    ++echoIdCounter;
                    const int overshoot = e.elapsed - (int) due;
                    const int position = clampToBlock (numSamples - overshoot, numSamples);
                    const float velocity = juce::jlimit (0.001f, 1.0f, data.stepVel[k] * e.velocity);

                    harmNotesB.push_back ({ e.pitch, velocity, position, echoIdCounter });
                    startEcho ({ e.noteId, e.srcLength, echoIdCounter, overshoot - numSamples });
                }
            }

            ++e.step;
            e.elapsed -= delay;
        }

        echoQueue.erase (std::remove_if (echoQueue.begin(), echoQueue.end(),
                                         [numEchoes] (const EchoData& e) { return e.step >= numEchoes; }),
                         echoQueue.end());
    }

    if (echoIdCounter >= lastEchoId)
        echoIdCounter = 0;

    for (auto& source : sourceNotes)
        source.second = addSaturated (source.second, numSamples);
    for (auto& h : soundingEchoes)
        h.elapsed = addSaturated (h.elapsed, numSamples);
}

void ZuMidiFX_NoteEchoEngine::endSource (int noteId, int position, int numSamples) noexcept
{
    // A note-off outside the block was sent at its edge; a length is never negative, or the
    // echo would count as held for ever.
    const int endPos = clampToBlock (position, numSamples);

    for (auto it = sourceNotes.begin(); it != sourceNotes.end();)
    {
        if (it->first != noteId)
        {
            ++it;
            continue;
        }
        setSourceLength (noteId, std::max (0, it->second - (numSamples - endPos)));
        it = sourceNotes.erase (it);
    }
}

void ZuMidiFX_NoteEchoEngine::processNoteOff (juce::MidiBuffer&, std::vector<NoteEventRecord>& noteEvents,
                                              OffNoteList& offNotes, EndedNoteList& endedNotes,
                                              std::vector<HeldKeyPair>&, int, int numSamples)
{
    using namespace NoteEvent;

    if (numSamples <= 0)
        return;

    if (! sourceNotes.empty())
    {
        for (const auto& record : noteEvents)
            if (! std::get<noteOn> (record))
                endSource (std::get<noteId> (record), std::get<offset> (record), numSamples);

        for (const auto& off : offNotes)
            endSource (off.noteId, off.position, numSamples);
    }

    for (int id : forcedEnds)
        endedNotes.emplace_back (id, 0);
    forcedEnds.clear();

    // An echo lasts as long as its source: it ends once it has sounded the source's length.
    soundingEchoes.erase (std::remove_if (soundingEchoes.begin(), soundingEchoes.end(), [&] (const HoldNoteData& h)
    {
        if (h.srcLength < 0 || h.elapsed < h.srcLength)
            return false;
        endedNotes.emplace_back (h.echoId, clampToBlock (numSamples - (h.elapsed - h.srcLength), numSamples));
        return true;
    }), soundingEchoes.end());

    // Switched off, or left out of the chain in this block: nothing would end these later.
    if (! data.unitOn || ! ranThisBlock)
    {
        for (const auto& h : soundingEchoes)
            endedNotes.emplace_back (h.echoId, 0);
        soundingEchoes.clear();
    }

    wasInChain = ranThisBlock;
    ranThisBlock = false;
}
