/*
 * Checks the Standard MIDI File reader against files built byte by byte in memory. The helpers
 * nest: track makes the raw event bytes, smf wraps them in chunks behind a header, and
 * parseMidiFile turns the result into events timed in seconds. The valid files pin down timing,
 * merging and order, while the malformed ones pin down the text of the error. Two tests go through
 * readMidiFile instead, to cover reading from disk.
 */
#include "tools/vantor-render/MidiFileReader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor::render
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

// Takes int so that lists can mix hex, decimal and character literals without narrowing errors;
// each value must fit a byte.
void append (Bytes& out, std::initializer_list<int> bytes)
{
    for (auto b : bytes)
        out.push_back (static_cast<std::uint8_t> (b));
}

// Writes the four tag characters without their terminator, then the data length as four bytes,
// highest first, then the data. Six bytes of data give the length 0, 0, 0, 6.
void appendChunk (Bytes& out, const char* tag, const Bytes& data)
{
    out.insert (out.end(), tag, tag + 4);
    const auto n = data.size();
    append (out, { int (n >> 24) & 0xff, int (n >> 16) & 0xff, int (n >> 8) & 0xff, int (n) & 0xff });
    out.insert (out.end(), data.begin(), data.end());
}

// Builds the six header bytes and one chunk per track. Format and track count get a fixed high
// byte of 0, so both must stay below 256; the division uses both bytes, 480 becoming 0x01, 0xe0.
Bytes smf (int format, int division, std::initializer_list<Bytes> tracks)
{
    Bytes out;
    appendChunk (out, "MThd", { 0, std::uint8_t (format), 0, std::uint8_t (tracks.size()),
                                std::uint8_t (division >> 8), std::uint8_t (division & 0xff) });
    for (const auto& t : tracks)
        appendChunk (out, "MTrk", t);
    return out;
}

// Adds no end-of-track event, so a test can leave it out or place bytes after it.
Bytes track (std::initializer_list<int> bytes)
{
    Bytes out;
    append (out, bytes);
    return out;
}

// Times are computed from ticks and tempo, hence the small tolerance.
void expectEvent (const TimedMidiEvent& e, double seconds, std::initializer_list<int> bytes)
{
    EXPECT_NEAR (e.seconds, seconds, 1e-9);
    // Stops this helper before bytes are compared against a different length; the calling test
    // itself carries on.
    ASSERT_EQ (e.size, bytes.size());
    int i = 0;
    for (auto b : bytes)
        EXPECT_EQ (e.bytes[static_cast<std::size_t> (i++)], b) << "byte " << i - 1;
}
} // namespace

TEST (RenderHostMidiFileReader, FormatZeroFollowsRunningStatusAndTempoChanges)
{
    // PPQN 96 at the default 120 BPM until a change to 60 BPM on beat 2.
    const auto file = smf (0, 96, { track ({
        0x00, 0x90, 60, 100,                // note on, 0 s
        0x60, 60, 0,                        // running status note off (velocity 0), beat 1 = 0.5 s
        0x00, 0xff, 0x51, 3, 0x0f, 0x42, 0x40, // 1 000 000 us per quarter note
        0x00, 0xc3, 7,                      // program change: one data byte
        0x60, 0xe0, 0x00, 0x40,             // pitch bend one beat later at 60 BPM: 1.5 s
        0x00, 0xff, 0x2f, 0x00 }) });

    const auto m = parseMidiFile (file);
    EXPECT_EQ (m.format, 0);
    EXPECT_EQ (m.numTracks, 1);
    EXPECT_EQ (m.ticksPerQuarterNote, 96);
    ASSERT_EQ (m.events.size(), 4u);
    expectEvent (m.events[0], 0.0, { 0x90, 60, 100 });
    expectEvent (m.events[1], 0.5, { 0x90, 60, 0 });
    expectEvent (m.events[2], 0.5, { 0xc3, 7 });
    // The 96 ticks since the tempo change last 1 s at 60 BPM, on top of the 0.5 s before it.
    expectEvent (m.events[3], 1.5, { 0xe0, 0x00, 0x40 });
}

// Delta times above 127 take two bytes of seven bits each: 0x83, 0x60 is 3 * 128 + 96 = 480 and
// 0x87, 0x40 is 7 * 128 + 64 = 960. The tempo 0x03d090 is 250,000 us per quarter note, or 240 BPM.
TEST (RenderHostMidiFileReader, FormatOneMergesTracksUnderTheTempoMapOfAnyTrack)
{
    // PPQN 480; track 1 sets 240 BPM at tick 480, track 2 plays notes and a tempo-free
    // track 3 carries an event at the same tick as one of track 2's.
    const auto file = smf (1, 480, {
        track ({ 0x83, 0x60, 0xff, 0x51, 3, 0x03, 0xd0, 0x90, 0x00, 0xff, 0x2f, 0x00 }),
        track ({ 0x00, 0x91, 62, 80,          // 0 s
                 0x87, 0x40, 0x81, 62, 0,     // tick 960: 0.5 s + 480 ticks at 240 BPM = 0.75 s
                 0x00, 0xff, 0x2f, 0x00 }),
        track ({ 0x87, 0x40, 0xb1, 7, 90,    // tick 960 as well, after track 2's event
                 0x00, 0xff, 0x2f, 0x00 }) });

    const auto m = parseMidiFile (file);
    EXPECT_EQ (m.format, 1);
    EXPECT_EQ (m.numTracks, 3);
    ASSERT_EQ (m.events.size(), 3u);
    expectEvent (m.events[0], 0.0, { 0x91, 62, 80 });
    expectEvent (m.events[1], 0.75, { 0x81, 62, 0 });
    expectEvent (m.events[2], 0.75, { 0xb1, 7, 90 });
}

TEST (RenderHostMidiFileReader, KeepsFileOrderAtOneTickAndSkipsWhatIsNotPlayable)
{
    Bytes file = smf (0, 96, { track ({
        0x00, 0xf0, 0x03, 0x7e, 0x09, 0xf7,   // system exclusive: read past
        0x00, 0x90, 64, 90,
        0x00, 0x80, 64, 0,                    // a zero-length note stays on-then-off
        0x00, 0xff, 0x03, 0x02, 'h', 'i',     // track name: read past
        0x00, 0xff, 0x2f, 0x00,
        0x00, 0x90, 70, 70 }) });             // after the end of track: not part of it
    // Appended behind smf's back, so the header still counts one track.
    appendChunk (file, "XYZW", track ({ 1, 2, 3 })); // unknown chunk after the tracks

    const auto m = parseMidiFile (file);
    // The two events share tick 0; swapping them would leave the note hanging after its own
    // note-off.
    ASSERT_EQ (m.events.size(), 2u);
    expectEvent (m.events[0], 0.0, { 0x90, 64, 90 });
    expectEvent (m.events[1], 0.0, { 0x80, 64, 0 });
}

TEST (RenderHostMidiFileReader, ReadsTheCommittedTestFile)
{
    const auto m = readMidiFile (std::string (VANTOR_TEST_DATA_DIR) + "/two_notes.mid");
    EXPECT_EQ (m.format, 1);
    EXPECT_EQ (m.ticksPerQuarterNote, 480);
    ASSERT_EQ (m.events.size(), 4u);
    expectEvent (m.events[0], 0.0, { 0x90, 60, 100 });
    expectEvent (m.events[1], 0.3, { 0x90, 64, 90 });
    expectEvent (m.events[2], 0.6, { 0x80, 60, 64 });
    // A note-on with velocity 0 acts as a note-off, but the reader passes it on as written.
    expectEvent (m.events[3], 0.9, { 0x90, 64, 0 });
}

TEST (RenderHostMidiFileReader, RefusesMalformedFilesWithAClearMessage)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        // A fragment the message must contain, which shows that the file was refused for the
        // intended reason and not for some other fault.
        const char* expectedText;
    };

    const auto endOfTrack = std::initializer_list<int> { 0x00, 0xff, 0x2f, 0x00 };
    Bytes truncatedChunk = smf (0, 96, { track (endOfTrack) });
    // The track chunk still declares four bytes, but only two remain.
    truncatedChunk.resize (truncatedChunk.size() - 2);
    Bytes shortHeader;
    // Four bytes of header data, where format, track count and division need six.
    appendChunk (shortHeader, "MThd", { 0, 0, 0, 1 });
    appendChunk (shortHeader, "MTrk", track (endOfTrack));

    // Each entry aims at one fault. In "missing tracks", byte 11 is the low byte of the track
    // count, after eight bytes of chunk header and the format, so the header promises two tracks
    // and one follows. Division 0xe728 has its top bit set, which marks SMPTE timing. In "plays
    // for days" the delta is 33,554,431 ticks; at 96 ticks per quarter note and 120 BPM that is
    // about 174,763 s, just over two days.
    const std::vector<Case> cases {
        { "empty", {}, "MThd" },
        { "not a MIDI file", track ({ 'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E', 0, 0 }), "MThd" },
        { "short header chunk", shortHeader, "header" },
        { "SMPTE division", smf (0, 0xe728, { track (endOfTrack) }), "SMPTE" },
        { "format 2", smf (2, 96, { track (endOfTrack) }), "format 2" },
        { "unknown format", smf (3, 96, { track (endOfTrack) }), "format" },
        { "zero division", smf (0, 0, { track (endOfTrack) }), "division" },
        { "chunk past the end", truncatedChunk, "past the end" },
        { "missing tracks", [] { auto b = smf (1, 96, { track ({ 0x00, 0xff, 0x2f, 0x00 }) }); b[11] = 2; return b; }(), "tracks" },
        { "truncated event", smf (0, 96, { track ({ 0x00, 0x90, 60 }) }), "unexpected end" },
        { "data byte without status", smf (0, 96, { track ({ 0x00, 60, 100 }) }), "without a status" },
        { "running status cancelled by meta", smf (0, 96, { track ({ 0x00, 0x90, 60, 1, 0x00, 0xff, 0x01, 0x00, 0x00, 60, 0 }) }), "without a status" },
        { "status byte as data", smf (0, 96, { track ({ 0x00, 0x90, 60, 0x90 }) }), "out of range" },
        { "variable length over four bytes", smf (0, 96, { track ({ 0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1 }) }), "four bytes" },
        { "tempo of the wrong length", smf (0, 96, { track ({ 0x00, 0xff, 0x51, 2, 0x07, 0xa1 }) }), "tempo" },
        { "tempo of zero", smf (0, 96, { track ({ 0x00, 0xff, 0x51, 3, 0, 0, 0 }) }), "tempo of zero" },
        { "system common status", smf (0, 96, { track ({ 0x00, 0xf2, 0, 0 }) }), "status byte" },
        { "meta event longer than its track", smf (0, 96, { track ({ 0x00, 0xff, 0x01, 0x7f, 'a' }) }), "unexpected end" },
        { "plays for days", smf (0, 96, { track ({ 0x8f, 0xff, 0xff, 0x7f, 0x90, 60, 1 }) }), "longer than" },
    };

    for (const auto& c : cases)
    {
        // Caught by hand rather than with EXPECT_THROW, because the message has to be examined
        // too.
        try
        {
            parseMidiFile (c.bytes);
            ADD_FAILURE() << c.name << ": accepted";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE (std::string (e.what()).find (c.expectedText), std::string::npos)
                << c.name << ": message was '" << e.what() << "'";
        }
    }
}

// A file that cannot be opened must raise the same exception type as a malformed one, with a text
// of its own.
TEST (RenderHostMidiFileReader, ReportsAnUnreadableFile)
{
    try
    {
        readMidiFile ("/nonexistent/folder/song.mid");
        ADD_FAILURE() << "accepted a missing file";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE (std::string (e.what()).find ("cannot read MIDI file"), std::string::npos) << e.what();
    }
}
} // namespace vantor::render
