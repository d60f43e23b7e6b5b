// The project's description of the VST2 binary interface must agree with every value the
// Debian placeholder headers do know (those below their 100000 placeholder range), and the
// layouts must match what 64-bit hosts exchange.
#include <gtest/gtest.h>
#include <cstddef>

namespace ours
{
#include "pluginterfaces/vst2.x/aeffectx.h"
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcpp"
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
namespace placeholder
{
// Set ahead of the include, since the header can only react to it while it is being read. Macros
// ignore the namespace around them.
#define FST2VST 1
#include VANTOR_VST2_FST_HEADER
}
#pragma GCC diagnostic pop

namespace
{
// Both values are held as long because the same enumeration declared in two namespaces gives two
// unrelated types, which do not compare cleanly as they are.
struct Pair { const char* name; long ours; long placeholder; };

// #n keeps the name as text for the failure message: VANTOR_PAIR (effOpen) gives "effOpen" and its
// value from each header. A name that one of them lacks stops the build instead of failing the
// test.
#define VANTOR_PAIR(n) Pair { #n, (long) ours::n, (long) placeholder::n }

TEST (Vst2Interface, KnownValuesAgreeWithThePlaceholderHeaders)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const Pair pairs[] = {
        VANTOR_PAIR (audioMasterAutomate), VANTOR_PAIR (audioMasterVersion), VANTOR_PAIR (audioMasterCurrentId),
        VANTOR_PAIR (audioMasterWantMidi), VANTOR_PAIR (audioMasterGetTime), VANTOR_PAIR (audioMasterProcessEvents),
        VANTOR_PAIR (audioMasterTempoAt), VANTOR_PAIR (audioMasterSizeWindow), VANTOR_PAIR (audioMasterGetSampleRate),
        VANTOR_PAIR (audioMasterGetBlockSize), VANTOR_PAIR (audioMasterGetCurrentProcessLevel),
        VANTOR_PAIR (audioMasterGetVendorString), VANTOR_PAIR (audioMasterGetProductString),
        VANTOR_PAIR (audioMasterGetVendorVersion), VANTOR_PAIR (audioMasterCanDo), VANTOR_PAIR (audioMasterBeginEdit),
        VANTOR_PAIR (audioMasterEndEdit),
        VANTOR_PAIR (effOpen), VANTOR_PAIR (effClose), VANTOR_PAIR (effSetProgram), VANTOR_PAIR (effGetProgram),
        VANTOR_PAIR (effSetProgramName), VANTOR_PAIR (effGetProgramName), VANTOR_PAIR (effGetParamLabel),
        VANTOR_PAIR (effGetParamDisplay), VANTOR_PAIR (effGetParamName), VANTOR_PAIR (effSetSampleRate),
        VANTOR_PAIR (effSetBlockSize), VANTOR_PAIR (effMainsChanged), VANTOR_PAIR (effEditGetRect),
        VANTOR_PAIR (effEditOpen), VANTOR_PAIR (effEditClose), VANTOR_PAIR (effEditIdle), VANTOR_PAIR (effIdentify),
        VANTOR_PAIR (effGetChunk), VANTOR_PAIR (effSetChunk), VANTOR_PAIR (effProcessEvents),
        VANTOR_PAIR (effCanBeAutomated), VANTOR_PAIR (effString2Parameter), VANTOR_PAIR (effGetProgramNameIndexed),
        VANTOR_PAIR (effGetInputProperties), VANTOR_PAIR (effGetOutputProperties), VANTOR_PAIR (effGetPlugCategory),
        VANTOR_PAIR (effSetSpeakerArrangement), VANTOR_PAIR (effGetEffectName), VANTOR_PAIR (effGetVendorString),
        VANTOR_PAIR (effGetProductString), VANTOR_PAIR (effGetVendorVersion), VANTOR_PAIR (effVendorSpecific),
        VANTOR_PAIR (effCanDo), VANTOR_PAIR (effGetVstVersion), VANTOR_PAIR (effGetCurrentMidiProgram),
        VANTOR_PAIR (effGetSpeakerArrangement), VANTOR_PAIR (effShellGetNextPlugin), VANTOR_PAIR (effStartProcess),
        VANTOR_PAIR (effStopProcess), VANTOR_PAIR (effSetTotalSampleToProcess), VANTOR_PAIR (effSetProcessPrecision),
        VANTOR_PAIR (effFlagsHasEditor), VANTOR_PAIR (effFlagsCanReplacing), VANTOR_PAIR (effFlagsProgramChunks),
        VANTOR_PAIR (effFlagsIsSynth), VANTOR_PAIR (effFlagsNoSoundInStop), VANTOR_PAIR (effFlagsCanDoubleReplacing),
        VANTOR_PAIR (kPlugCategUnknown), VANTOR_PAIR (kPlugCategEffect), VANTOR_PAIR (kPlugCategSynth),
        VANTOR_PAIR (kPlugCategAnalysis), VANTOR_PAIR (kPlugCategMastering), VANTOR_PAIR (kPlugCategSpacializer),
        VANTOR_PAIR (kPlugCategRoomFx), VANTOR_PAIR (kPlugSurroundFx), VANTOR_PAIR (kPlugCategRestoration),
        VANTOR_PAIR (kPlugCategOfflineProcess), VANTOR_PAIR (kPlugCategShell), VANTOR_PAIR (kPlugCategGenerator),
        VANTOR_PAIR (kSpeakerArrEmpty), VANTOR_PAIR (kSpeakerArrMono), VANTOR_PAIR (kSpeakerArrStereo),
        VANTOR_PAIR (kSpeakerArr102), VANTOR_PAIR (kSpeakerArrUserDefined), VANTOR_PAIR (kSpeakerM),
        VANTOR_PAIR (kSpeakerL), VANTOR_PAIR (kSpeakerR),
        VANTOR_PAIR (kVstTransportChanged), VANTOR_PAIR (kVstTransportPlaying), VANTOR_PAIR (kVstTransportCycleActive),
        VANTOR_PAIR (kVstTransportRecording), VANTOR_PAIR (kVstNanosValid), VANTOR_PAIR (kVstPpqPosValid),
        VANTOR_PAIR (kVstTempoValid), VANTOR_PAIR (kVstBarsValid), VANTOR_PAIR (kVstCyclePosValid),
        VANTOR_PAIR (kVstTimeSigValid), VANTOR_PAIR (kVstSmpteValid), VANTOR_PAIR (kVstClockValid),
        VANTOR_PAIR (kVstMaxLabelLen), VANTOR_PAIR (kVstMaxShortLabelLen), VANTOR_PAIR (kVstMaxParamStrLen),
        VANTOR_PAIR (kVstProcessPrecision32), VANTOR_PAIR (kVstProcessPrecision64), VANTOR_PAIR (kVstMidiType),
        VANTOR_PAIR (kVstSysExType), VANTOR_PAIR (kVstProcessLevelUnknown), VANTOR_PAIR (kVstProcessLevelRealtime),
        VANTOR_PAIR (kVstProcessLevelOffline),
    };
#pragma GCC diagnostic pop

    for (const auto& p : pairs)
    {
        // Guards the comparison itself: 99999 still counts as known, 100000 does not. Being an
        // assertion, it ends the test at the first such entry, while a mismatch below is reported
        // and the loop goes on.
        ASSERT_LT (p.placeholder, 100000) << p.name << " is a placeholder there; compare only known values";
        EXPECT_EQ (p.ours, p.placeholder) << p.name;
    }

    // Kept out of the table: the magic is the four characters VstP packed into one integer,
    // 0x56737450, far above 100000, so it would trip the range check.
    EXPECT_EQ ((long) ours::kEffectMagic, (long) placeholder::kEffectMagic);
    // Written without a namespace, so this does not compare the two headers; it only pins the
    // value the name has here.
    EXPECT_EQ (kVstVersion, 2400);
}

// With no real value on the other side, the literals are the reference. The numbers cross the
// binary interface as plain integers, so a wrong one would still compile and be misread by the
// host.
TEST (Vst2Interface, OpcodesThePlaceholdersDoNotKnowHaveTheirRealNumbers)
{
    EXPECT_EQ (ours::effSetBypass, 44);
    EXPECT_EQ (ours::effGetTailSize, 52);
    EXPECT_EQ (ours::effKeysRequired, 57);
    EXPECT_EQ (ours::effGetNumMidiInputChannels, 78);
    EXPECT_EQ (ours::effGetNumMidiOutputChannels, 79);
    EXPECT_EQ (ours::audioMasterIOChanged, 13);
    EXPECT_EQ (ours::audioMasterUpdateDisplay, 42);
    EXPECT_EQ (ours::audioMasterVendorSpecific, 35);
    // The names carry a frame rate, but the values are only codes: 24 fps is 0 and 60 fps is 13.
    EXPECT_EQ (ours::kVstSmpte24fps, 0);
    EXPECT_EQ (ours::kVstSmpte60fps, 13);
    EXPECT_EQ (ours::kSpeakerArr51, 15);
    // Separate bits, so they can be combined: an active stereo pin has 1 + 2 = 3.
    EXPECT_EQ (ours::kVstPinIsActive, 1);
    EXPECT_EQ (ours::kVstPinIsStereo, 2);
    EXPECT_EQ (ours::kVstPinUseSpeaker, 4);
}

// The numbers hold for 8-byte pointers with natural alignment; a 32-bit build would fail here.
TEST (Vst2Interface, StructureLayoutsMatchThe64BitInterface)
{
    EXPECT_EQ (sizeof (ours::AEffect), 192u);
    // The magic takes 4 bytes and 4 more pad it, since a pointer starts at a multiple of 8. Four
    // function pointers follow, which puts numPrograms at 8 + 4 * 8 = 40.
    EXPECT_EQ (offsetof (ours::AEffect, dispatcher), 8u);
    EXPECT_EQ (offsetof (ours::AEffect, numPrograms), 40u);
    EXPECT_EQ (offsetof (ours::AEffect, flags), 56u);
    EXPECT_EQ (offsetof (ours::AEffect, initialDelay), 80u);
    EXPECT_EQ (offsetof (ours::AEffect, object), 96u);
    EXPECT_EQ (offsetof (ours::AEffect, uniqueID), 112u);
    EXPECT_EQ (offsetof (ours::AEffect, processReplacing), 120u);
    EXPECT_EQ (offsetof (ours::AEffect, processDoubleReplacing), 128u);

    // Both offsets are already pinned to 112 and 120 above, so if only these two lines fail, it is
    // the placeholder header that lays the structure out differently.
    EXPECT_EQ (offsetof (ours::AEffect, uniqueID), offsetof (placeholder::AEffect, uniqueID));
    EXPECT_EQ (offsetof (ours::AEffect, processReplacing), offsetof (placeholder::AEffect, processReplacing));

    EXPECT_EQ (sizeof (ours::VstMidiEvent), 32u);
    EXPECT_EQ (offsetof (ours::VstMidiEvent, midiData), 24u);
    EXPECT_EQ (offsetof (ours::VstEvents, events), 16u);
    EXPECT_EQ (sizeof (ours::VstTimeInfo), 88u);
    // Four doubles stand before it: 4 * 8 = 32.
    EXPECT_EQ (offsetof (ours::VstTimeInfo, tempo), 32u);
    EXPECT_EQ (offsetof (ours::VstTimeInfo, flags), offsetof (placeholder::VstTimeInfo, flags));
    EXPECT_EQ (offsetof (ours::VstTimeInfo, samplesToNextClock), offsetof (placeholder::VstTimeInfo, samplesToNextClock));
    EXPECT_EQ (sizeof (ours::VstSpeakerProperties), sizeof (placeholder::VstSpeakerProperties));
    // An offset depends on all that stands before it, so a wrong label length would show here.
    EXPECT_EQ (offsetof (ours::VstPinProperties, shortLabel), offsetof (placeholder::VstPinProperties, shortLabel));
    // Four 16-bit edges; with 32-bit ones it would be 16 bytes.
    EXPECT_EQ (sizeof (ours::ERect), 8u);
}
} // namespace
