/*
 * Turns the bytes of a standard MIDI file into channel messages timed in seconds. readMidiFile
 * loads the file and passes the bytes to parseMidiFile, which checks the header and gives each
 * MTrk chunk to readTrack. The tracks append to two shared lists, messages and tempo changes, both
 * stamped with absolute ticks. Seconds are worked out only after both lists are complete and
 * sorted, because a tempo change in one track also governs the notes of the others.
 */
#include "tools/vantor-render/MidiFileReader.h"

#include "tools/vantor-render/NoteListParser.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace vantor::render
{
namespace
{
// Applied by readMidiFile while it loads; parseMidiFile accepts a span of whatever size it is
// given.
constexpr std::size_t maxMidiFileBytes = 64u * 1024u * 1024u;
constexpr std::uint32_t defaultMicrosecondsPerQuarter = 500000; // 120 BPM

[[noreturn]] void fail (const std::string& why)
{
    throw std::runtime_error ("malformed MIDI file: " + why);
}

/** Bounds-checked big-endian reading over one byte range. */
class ByteReader
{
public:
    // The reader only views the bytes, so their owner must outlive it. The second argument is put
    // in front of error messages, and byte positions in them count from the start of this range,
    // not of the file.
    ByteReader (std::span<const std::uint8_t> data, std::string where)
        : bytes (data), context (std::move (where)) {}

    bool atEnd() const noexcept { return pos >= bytes.size(); }
    std::size_t position() const noexcept { return pos; }
    // Cannot wrap below zero: need() runs before each advance, so pos stays at or below the size.
    std::size_t remaining() const noexcept { return bytes.size() - pos; }

    std::uint8_t peek() const
    {
        need (1);
        return bytes[pos];
    }

    std::uint8_t u8()
    {
        need (1);
        return bytes[pos++];
    }

    // The high part is read in its own statement because the operands of | have no fixed
    // evaluation order; two reads in one expression could swap the bytes. Bytes 01 E0 give 1 * 256
    // + 224 = 480.
    std::uint32_t u16() { const auto hi = u8(); return (std::uint32_t (hi) << 8) | u8(); }
    std::uint32_t u32() { const auto hi = u16(); return (hi << 16) | u16(); }

    /** A variable-length quantity: at most four bytes, seven bits each. */
    std::uint32_t vlq()
    {
        // The high bit of a byte says that another follows. Bytes 81 48 give (1 << 7) | 0x48 =
        // 200. Four bytes fill 28 bits, so the value cannot overflow.
        std::uint32_t value = 0;

        for (int i = 0; i < 4; ++i)
        {
            const auto b = u8();
            value = (value << 7) | (b & 0x7f);

            if ((b & 0x80) == 0)
                return value;
        }

        fail (context + ": variable-length number longer than four bytes at byte " + std::to_string (pos));
    }

    std::span<const std::uint8_t> take (std::size_t n)
    {
        need (n);
        auto result = bytes.subspan (pos, n);
        pos += n;
        return result;
    }

private:
    void need (std::size_t n) const
    {
        // Compares with what is left instead of adding n to pos, a sum that a huge n could wrap
        // around.
        if (n > remaining())
            fail (context + ": unexpected end of data at byte " + std::to_string (pos));
    }

    std::span<const std::uint8_t> bytes;
    std::string context;
    std::size_t pos = 0;
};

// A message whose time is still in ticks; parseMidiFile sets its seconds once the tempo changes of
// all tracks are known.
struct TickEvent
{
    std::uint64_t tick;
    TimedMidiEvent event;
};

struct TempoChange
{
    std::uint64_t tick;
    std::uint32_t microsecondsPerQuarter;
};

// Appends one track's messages and tempo changes to the shared lists. Delta times are summed from
// 0, so ticks are absolute and comparable between tracks. Reading ends at the end-of-track event
// or where the data runs out, so a track without that event is accepted.
void readTrack (std::span<const std::uint8_t> data, int trackIndex,
                std::vector<TickEvent>& events, std::vector<TempoChange>& tempos)
{
    ByteReader in (data, "track " + std::to_string (trackIndex + 1));
    std::uint64_t tick = 0;
    std::uint8_t runningStatus = 0;

    while (! in.atEnd())
    {
        tick += in.vlq();

        // Only looked at, not consumed: under running status this byte is already the first data
        // byte and must remain for the loop that reads the data.
        auto status = in.peek();

        if (status & 0x80)
            in.u8();
        else if (runningStatus == 0)
            fail ("track " + std::to_string (trackIndex + 1) + ": data byte without a status at byte "
                  + std::to_string (in.position()));
        else
            status = runningStatus;

        if (status == 0xff)
        {
            // Meta and system exclusive events cancel running status, so the next event has to
            // bring its own status byte.
            runningStatus = 0;
            const auto type = in.u8();
            const auto length = in.vlq();
            // Taken for unused types too, which moves the reader on to the next delta time.
            const auto payload = in.take (length);

            if (type == 0x2f)
                return; // end of track; anything after it is not part of the track

            if (type == 0x51)
            {
                if (length != 3)
                    fail ("track " + std::to_string (trackIndex + 1) + ": tempo event of length " + std::to_string (length));

                // Three bytes, high byte first: 07 A1 20 gives 500000, which is 120 BPM.
                const auto usPerQuarter = (std::uint32_t (payload[0]) << 16) | (std::uint32_t (payload[1]) << 8) | payload[2];

                if (usPerQuarter == 0)
                    fail ("track " + std::to_string (trackIndex + 1) + ": tempo of zero");

                tempos.push_back ({ tick, usPerQuarter });
            }
        }
        else if (status == 0xf0 || status == 0xf7)
        {
            runningStatus = 0;
            in.take (in.vlq());
        }
        else if (status >= 0xf0)
        {
            fail ("track " + std::to_string (trackIndex + 1) + ": unexpected status byte "
                  + std::to_string (status) + " at byte " + std::to_string (in.position()));
        }
        else
        {
            // Only 0x80..0xef get this far, so a remembered status is a channel message.
            runningStatus = status;
            const auto type = status & 0xf0;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two. Status 0xc5 masks to 0xc0 and so takes one.
            const int dataBytes = (type == 0xc0 || type == 0xd0) ? 1 : 2;

            TimedMidiEvent e;
            e.bytes[0] = status;
            e.size = static_cast<std::uint8_t> (1 + dataBytes);

            for (int i = 1; i <= dataBytes; ++i)
            {
                // A set high bit marks a status byte, meaning the message was cut short.
                const auto b = in.u8();

                if (b & 0x80)
                    fail ("track " + std::to_string (trackIndex + 1) + ": data byte out of range at byte "
                          + std::to_string (in.position() - 1));

                e.bytes[static_cast<std::size_t> (i)] = b;
            }

            events.push_back ({ tick, e });
        }
    }
}
} // namespace

MidiFileContents parseMidiFile (std::span<const std::uint8_t> bytes)
{
    ByteReader file (bytes, "file");

    // 14 bytes are the id (4), the length (4) and three 16-bit fields (6). The size test comes
    // first so that memcmp has four bytes to read.
    if (bytes.size() < 14 || std::memcmp (bytes.data(), "MThd", 4) != 0)
        fail ("not a standard MIDI file (no MThd header)");

    file.take (4);
    const auto headerLength = file.u32();

    if (headerLength < 6)
        fail ("header chunk too short");

    // Taking the whole declared length leaves the file reader at the first chunk even when the
    // header is longer than the six bytes used here.
    auto header = ByteReader (file.take (headerLength), "header");

    MidiFileContents result;
    result.format = static_cast<int> (header.u16());
    const auto declaredTracks = header.u16();
    const auto division = header.u16();

    if (result.format == 2)
        throw std::runtime_error ("MIDI file format 2 (independent sequences) is not supported");
    if (result.format > 2)
        fail ("unknown format " + std::to_string (result.format));
    if (division & 0x8000)
        throw std::runtime_error ("MIDI files with SMPTE time division are not supported");
    if (division == 0)
        fail ("division of zero ticks per quarter note");
    if (declaredTracks == 0)
        fail ("no tracks");

    result.ticksPerQuarterNote = static_cast<int> (division);

    std::vector<TickEvent> tickEvents;
    std::vector<TempoChange> tempos;

    // Stops at the announced number of tracks; whatever follows the last of them is not looked at.
    while (! file.atEnd() && result.numTracks < static_cast<int> (declaredTracks))
    {
        if (file.remaining() < 8)
            fail ("truncated chunk header at byte " + std::to_string (file.position()));

        const auto id = file.take (4);
        const auto length = file.u32();

        if (length > file.remaining())
            fail ("chunk at byte " + std::to_string (file.position() - 8) + " runs past the end of the file");

        const auto chunk = file.take (length);

        // Chunks of unknown type are skipped, as the file format asks of readers.
        if (std::memcmp (id.data(), "MTrk", 4) == 0)
            readTrack (chunk, result.numTracks++, tickEvents, tempos);
    }

    if (result.numTracks != static_cast<int> (declaredTracks))
        fail ("header announces " + std::to_string (declaredTracks) + " tracks but "
              + std::to_string (result.numTracks) + " were found");

    // Tracks were appended in file order, so a stable sort by tick merges them while keeping
    // the order of events that share a tick.
    std::stable_sort (tickEvents.begin(), tickEvents.end(),
                      [] (const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });
    // Stable, so of several changes on one tick the last one read wins: the earlier ones cover
    // zero ticks.
    std::stable_sort (tempos.begin(), tempos.end(),
                      [] (const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });

    // Walk events and tempo changes together, accumulating seconds segment by segment.
    const double ticksPerQuarter = division;
    // Example with 480 ticks per quarter and a change to 250000 at tick 480: an event at tick 960
    // gets 0.5 s for the first segment plus 480 * 250000 * 1e-6 / 480 = 0.25 s, together 0.75 s.
    std::size_t nextTempo = 0;
    std::uint64_t segmentTick = 0;
    double segmentSeconds = 0.0;
    std::uint32_t usPerQuarter = defaultMicrosecondsPerQuarter;

    result.events.reserve (tickEvents.size());

    for (const auto& te : tickEvents)
    {
        // With <= a change on the event's own tick is applied first; that leaves the event's time
        // as it was and starts the new segment there.
        while (nextTempo < tempos.size() && tempos[nextTempo].tick <= te.tick)
        {
            segmentSeconds += double (tempos[nextTempo].tick - segmentTick) * usPerQuarter * 1.0e-6 / ticksPerQuarter;
            segmentTick = tempos[nextTempo].tick;
            usPerQuarter = tempos[nextTempo].microsecondsPerQuarter;
            ++nextTempo;
        }

        auto e = te.event;
        e.seconds = segmentSeconds + double (te.tick - segmentTick) * usPerQuarter * 1.0e-6 / ticksPerQuarter;

        if (e.seconds > maxTimelineSeconds)
            throw std::runtime_error ("MIDI file plays longer than " + std::to_string (static_cast<int> (maxTimelineSeconds))
                                      + " seconds");

        result.events.push_back (e);
    }

    return result;
}

MidiFileContents readMidiFile (const std::string& path)
{
    // Closes the file on each way out, exceptions included; the deleter is not run for a null
    // pointer.
    std::unique_ptr<std::FILE, int (*) (std::FILE*)> f (std::fopen (path.c_str(), "rb"), &std::fclose);

    if (f == nullptr)
        throw std::runtime_error ("cannot read MIDI file '" + path + "': " + std::strerror (errno));

    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];

    while (true)
    {
        const auto n = std::fread (buffer, 1, sizeof (buffer), f.get());
        bytes.insert (bytes.end(), buffer, buffer + n);

        // Tested after each read, so an oversized file is given up at most one buffer past the
        // limit.
        if (bytes.size() > maxMidiFileBytes)
            throw std::runtime_error ("MIDI file '" + path + "' is larger than 64 MiB");

        // A short count means end of file or a read error; ferror below tells them apart.
        if (n < sizeof (buffer))
            break;
    }

    if (std::ferror (f.get()))
        throw std::runtime_error ("cannot read MIDI file '" + path + "': read error");

    // Parser messages do not know the file name, so it is put in front here.
    try
    {
        return parseMidiFile (bytes);
    }
    catch (const std::runtime_error& e)
    {
        throw std::runtime_error ("'" + path + "': " + e.what());
    }
}
} // namespace vantor::render
