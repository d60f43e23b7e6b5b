/*
 * Turns timed events into a frame-ordered list and hands it out block by block through a cursor
 * that only moves forward.
 */
#include "tools/vantor-render/MidiEventQueue.h"

#include <algorithm>
#include <cmath>

namespace vantor::render
{
MidiEventQueue::MidiEventQueue (std::vector<TimedMidiEvent> events, double sampleRate)
{
    std::stable_sort (events.begin(), events.end(),
                      [] (const TimedMidiEvent& a, const TimedMidiEvent& b) { return a.seconds < b.seconds; });

    scheduled.reserve (events.size());

    for (const auto& e : events)
        scheduled.push_back ({ std::llround (e.seconds * sampleRate), e.bytes, e.size });
}

std::span<const ScheduledMidiEvent> MidiEventQueue::take (std::int64_t blockStart, int numFrames)
{
    const auto blockEnd = blockStart + numFrames;
    const auto first = next;

    // There is no lower bound, so late events still go out. A 512-frame block from 0 takes frame
    // 511 and leaves 512.
    while (next < scheduled.size() && scheduled[next].frame < blockEnd)
        ++next;

    return std::span<const ScheduledMidiEvent> (scheduled).subspan (first, next - first);
}

std::int64_t MidiEventQueue::endFrame() const noexcept
{
    // One past the last event, which sorting put at the back.
    return scheduled.empty() ? 0 : scheduled.back().frame + 1;
}
} // namespace vantor::render
