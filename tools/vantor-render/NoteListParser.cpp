/*
 * Parses the text form of a note list into timed note-on and note-off messages. parseNoteList cuts
 * the text at commas, splits each item at its @ and two colons, checks the four numbers and adds
 * two events per item. A final sort puts the events in playing order, so items may be given in any
 * order. The first fault ends the parse with an exception.
 */
#include "tools/vantor-render/NoteListParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vantor::render
{
namespace
{
std::string_view trim (std::string_view s)
{
    while (! s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix (1);
    while (! s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix (1);
    return s;
}

[[noreturn]] void fail (std::string_view item, const std::string& why)
{
    throw std::invalid_argument ("note list item '" + std::string (item) + "': " + why);
}

// The whole text must be a number: from_chars takes no leading space or plus sign and the end is
// compared, so spaces are accepted around an item but not inside it.
bool parseInt (std::string_view s, int& out)
{
    const auto* end = s.data() + s.size();
    const auto result = std::from_chars (s.data(), end, out);
    return ! s.empty() && result.ec == std::errc() && result.ptr == end;
}

bool parseSeconds (std::string_view s, double& out)
{
    const auto* end = s.data() + s.size();
    // With the fixed format "1e3" stops at the e and is refused. from_chars also reads "inf" and
    // "nan", hence the isfinite test.
    const auto result = std::from_chars (s.data(), end, out, std::chars_format::fixed);
    return ! s.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite (out);
}

TimedMidiEvent makeEvent (double seconds, std::uint8_t status, int key, int velocity)
{
    TimedMidiEvent e;
    e.seconds = seconds;
    e.bytes = { status, static_cast<std::uint8_t> (key), static_cast<std::uint8_t> (velocity) };
    e.size = 3;
    return e;
}
} // namespace

std::vector<TimedMidiEvent> parseNoteList (std::string_view text)
{
    std::vector<TimedMidiEvent> events;

    if (trim (text).empty())
        throw std::invalid_argument ("note list is empty");

    while (true)
    {
        // Without a comma, npos makes substr return all that is left, the last item.
        const auto comma = text.find (',');
        const auto item = trim (text.substr (0, comma));

        if (item.empty())
            throw std::invalid_argument ("note list has an empty item");

        const auto at = item.find ('@');
        // The search starts at the @, so a colon in front of it ends up in the key and is refused
        // there.
        const auto colon1 = item.find (':', at == std::string_view::npos ? 0 : at);
        const auto colon2 = colon1 == std::string_view::npos ? colon1 : item.find (':', colon1 + 1);

        if (at == std::string_view::npos || colon1 == std::string_view::npos || colon2 == std::string_view::npos)
            fail (item, "expected key@start:duration:velocity");

        int key = 0, velocity = 0;
        double start = 0.0, duration = 0.0;

        if (! parseInt (item.substr (0, at), key) || key < 0 || key > 127)
            fail (item, "key must be a whole number 0..127");
        if (! parseSeconds (item.substr (at + 1, colon1 - at - 1), start) || start < 0.0)
            fail (item, "start must be a number of seconds >= 0");
        if (! parseSeconds (item.substr (colon1 + 1, colon2 - colon1 - 1), duration) || duration <= 0.0)
            fail (item, "duration must be a number of seconds > 0");
        if (! parseInt (item.substr (colon2 + 1), velocity) || velocity < 1 || velocity > 127)
            fail (item, "velocity must be a whole number 1..127");
        if (start + duration > maxTimelineSeconds)
            fail (item, "note ends after " + std::to_string (static_cast<int> (maxTimelineSeconds)) + " seconds");

        events.push_back (makeEvent (start, 0x90, key, velocity));
        events.push_back (makeEvent (start + duration, 0x80, key, 64));

        if (comma == std::string_view::npos)
            break;

        // After a trailing comma nothing is left, and the next pass reports an empty item.
        text.remove_prefix (comma + 1);
    }

    // For 60@0:1:100,60@1:1:100 the order is on at 0, off at 1, on at 1, off at 2.
    std::stable_sort (events.begin(), events.end(), [] (const TimedMidiEvent& a, const TimedMidiEvent& b)
    {
        if (a.seconds != b.seconds)
            return a.seconds < b.seconds;
        return a.isNoteOff() && ! b.isNoteOff();
    });

    return events;
}
} // namespace vantor::render
