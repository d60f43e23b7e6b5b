/*
 * Checks the parser for notes written as key@start:length:velocity, separated by commas. Each note
 * becomes a note-on and a note-off, and the whole list comes back sorted by time. Input with a
 * single bad item is refused as a whole, with an exception that quotes the item.
 */
#include "tools/vantor-render/NoteListParser.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vantor::render
{
namespace
{
void expectNote (const TimedMidiEvent& e, double seconds, int status, int key, int velocity)
{
    EXPECT_DOUBLE_EQ (e.seconds, seconds);
    EXPECT_EQ (e.size, 3);
    EXPECT_EQ (e.bytes[0], status);
    EXPECT_EQ (e.bytes[1], key);
    EXPECT_EQ (e.bytes[2], velocity);
}
} // namespace

// Four notes give eight events; the second starts at 0.5 s, lasts 1.0 s and so ends at 1.5 s. The
// list also covers the accepted extremes, keys 0 and 127 and velocities 1 and 127, and spaces
// around an item. Note-offs carry velocity 64, whatever the note-on had.
TEST (RenderHostNoteListParser, TurnsNotesIntoTimeOrderedOnsAndOffs)
{
    const auto events = parseNoteList ("60@0:1.0:100, 64@0.5:1.0:90 ,0@2:0.25:1,127@0:3:127");
    ASSERT_EQ (events.size(), 8u);
    expectNote (events[0], 0.0, 0x90, 60, 100);
    expectNote (events[1], 0.0, 0x90, 127, 127);
    expectNote (events[2], 0.5, 0x90, 64, 90);
    expectNote (events[3], 1.0, 0x80, 60, 64);
    expectNote (events[4], 1.5, 0x80, 64, 64);
    expectNote (events[5], 2.0, 0x90, 0, 1);
    expectNote (events[6], 2.25, 0x80, 0, 64);
    expectNote (events[7], 3.0, 0x80, 127, 64);
}

TEST (RenderHostNoteListParser, ARepeatedKeyEndsBeforeItStartsAgain)
{
    // Written with the later note first: the note-off at 0.5 s must still precede the note-on.
    const auto events = parseNoteList ("60@0.5:0.5:90,60@0:0.5:100");
    ASSERT_EQ (events.size(), 4u);
    expectNote (events[0], 0.0, 0x90, 60, 100);
    expectNote (events[1], 0.5, 0x80, 60, 64);
    expectNote (events[2], 0.5, 0x90, 60, 90);
    expectNote (events[3], 1.0, 0x80, 60, 64);
}

TEST (RenderHostNoteListParser, RefusesMalformedItems)
{
    // Numbers must be complete and of the right kind: 1e2 is refused as a velocity although it
    // equals 100. The last item is well formed, but its note would end at 3601 s.
    const char* bad[] {
        "", " ", "60", "60@0:1", "60@0:1:", "@0:1:100", "60@0:1:100,", ",60@0:1:100", "60@0:1:100,,61@0:1:100",
        "128@0:1:100", "-1@0:1:100", "60.5@0:1:100", "C4@0:1:100",
        "60@-1:1:100", "60@x:1:100", "60@nan:1:100",
        "60@0:0:100", "60@0:-1:100", "60@0:inf:100",
        "60@0:1:0", "60@0:1:128", "60@0:1:100:5", "60@0:1:1e2",
        "60@3599:2:100",
    };

    for (const auto* text : bad)
        EXPECT_THROW (parseNoteList (text), std::invalid_argument) << "'" << text << "'";
}

TEST (RenderHostNoteListParser, NamesTheOffendingItem)
{
    try
    {
        // The first item is valid, so the message has to pick out the second.
        parseNoteList ("60@0:1:100,61@0:1:200");
        ADD_FAILURE() << "accepted velocity 200";
    }
    catch (const std::invalid_argument& e)
    {
        const std::string message = e.what();
        EXPECT_NE (message.find ("61@0:1:200"), std::string::npos) << message;
        EXPECT_NE (message.find ("velocity"), std::string::npos) << message;
    }
}
} // namespace vantor::render
