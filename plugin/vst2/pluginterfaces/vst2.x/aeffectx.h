// VANTOR's own description of the 2.x extensions of the VST 2.4 binary interface.
// Included by JUCE's wrapper inside `namespace Vst2 { ... }`: built-in types only.
#pragma once

#ifndef VANTOR_VST2_INTERFACE_X_H
#define VANTOR_VST2_INTERFACE_X_H

#include "aeffect.h"

// These lengths size char arrays in the structures below, so they belong to the binary layout:
// VstPinProperties::flags sits at offset 64 because label takes 64 bytes, and another value would
// shift every member after it.
enum { kVstMaxNameLen = 64, kVstMaxLabelLen = 64, kVstMaxShortLabelLen = 8,
       kVstMaxCategLabelLen = 24, kVstMaxFileNameLen = 100 };

// ---- events --------------------------------------------------------------------------
enum VstEventTypes { kVstMidiType = 1, kVstAudioType, kVstVideoType, kVstParameterType,
                     // Counting from 1 makes this 6. Vst2RequestFilter compares an event's type
                     // with it before reading the event as a VstMidiSysexEvent, so a wrong value
                     // would make it read the wrong layout.
                     kVstTriggerType, kVstSysExType };

// The common head of every event: a reader looks at type first and then casts to the matching
// structure, so the first four fields must keep their order and size there too. The whole is 32
// bytes, which makes byteSize 24 for an event of exactly this shape.
struct VstEvent
{
    VstInt32 type;
    VstInt32 byteSize;      // size of the event after these first two fields
    VstInt32 deltaFrames;   // sample offset inside the block
    VstInt32 flags;
    char data[16];
};

// A list of variable length. On LP64 the pointers start at byte 16, after numEvents, four bytes of
// padding and reserved, so n events need 16 + 8n bytes. Three events take 40, more than the 32 of
// sizeof (VstEvents), so sizeof must not be used to allocate or copy a list.
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];    // in fact numEvents entries
};

enum VstMidiEventFlags { kVstMidiEventIsRealtime = 1 << 0 };

// Fills the same 32 bytes as VstEvent: the four common fields, two more integers up to byte 24,
// four MIDI bytes and four single-byte members.
struct VstMidiEvent
{
    VstInt32 type;          // kVstMidiType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4];       // status byte and up to two data bytes
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// At 48 bytes on LP64 this is longer than VstEvent, so a copy of sizeof (VstEvent) bytes would
// lose the dump pointer, which sits at byte 32. The dump lies outside the event, so copying the
// event or a pointer to it does not copy the data, which has to outlive the reading.
struct VstMidiSysexEvent
{
    VstInt32 type;          // kVstSysExType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 dumpBytes;
    VstIntPtr resvd1;
    char* sysexDump;
    VstIntPtr resvd2;
};

// ---- time info -----------------------------------------------------------------------
struct VstTimeInfo
{
    // The eight doubles come first and the six integers after them, which leaves no padding: 64 +
    // 24 = 88 bytes.
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    // A mask of VstTimeInfoFlags. It carries the transport state and also tells which optional
    // fields hold something: ppqPos, for example, is to be read only when kVstPpqPosValid is set.
    VstInt32 flags;
};

enum VstTimeInfoFlags
{
    kVstTransportChanged     = 1,
    kVstTransportPlaying     = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording   = 1 << 3,
    // Bits 4 and 5 have no name here, so the values jump from 8 to 64.
    kVstAutomationWriting    = 1 << 6,
    kVstAutomationReading    = 1 << 7,
    kVstNanosValid           = 1 << 8,
    kVstPpqPosValid          = 1 << 9,
    kVstTempoValid           = 1 << 10,
    kVstBarsValid            = 1 << 11,
    kVstCyclePosValid        = 1 << 12,
    kVstTimeSigValid         = 1 << 13,
    kVstSmpteValid           = 1 << 14,
    kVstClockValid           = 1 << 15
};

// Codes, not rates: 29.97 fps is 2, and a reader has to map it. The numbering jumps from 7 to 10,
// so a table indexed by these codes needs room for the two unnamed ones.
enum VstSmpteFrameRate
{
    kVstSmpte24fps = 0, kVstSmpte25fps = 1, kVstSmpte2997fps = 2, kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4, kVstSmpte30dfps = 5, kVstSmpteFilm16mm = 6, kVstSmpteFilm35mm = 7,
    kVstSmpte239fps = 10, kVstSmpte249fps = 11, kVstSmpte599fps = 12, kVstSmpte60fps = 13
};

// ---- host -> plug-in opcodes of the 2.x interface --------------------------------------
enum AEffectXOpcodes
{
    // Continues the 1.0 numbering: effSetChunk is 24, so this is 25, the same value as
    // effNumOpcodes. The entries below count on from here, so one inserted or removed would
    // renumber all that follow and break the agreement with hosts.
    effProcessEvents = effSetChunk + 1,     // 25
    effCanBeAutomated,
    effString2Parameter,
    effGetNumProgramCategories,
    effGetProgramNameIndexed,
    effCopyProgram,                         // 30
    effConnectInput,
    effConnectOutput,
    effGetInputProperties,
    effGetOutputProperties,
    effGetPlugCategory,
    effGetCurrentPosition,
    effGetDestinationBuffer,
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,                          // 40
    effProcessVarIo,
    effSetSpeakerArrangement,
    effSetBlockSizeAndSampleRate,
    effSetBypass,
    effGetEffectName,
    effGetErrorText,
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific,                      // 50
    effCanDo,
    effGetTailSize,
    effIdle,
    effGetIcon,
    effSetViewPosition,
    effGetParameterProperties,
    effKeysRequired,
    effGetVstVersion,
    effEditKeyDown,
    effEditKeyUp,                           // 60
    effSetEditKnobMode,
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged,
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
    effGetSpeakerArrangement,
    effShellGetNextPlugin,                  // 70
    effStartProcess,
    effStopProcess,
    effSetTotalSampleToProcess,
    effSetPanLaw,
    effBeginLoadBank,
    effBeginLoadProgram,
    effSetProcessPrecision,
    effGetNumMidiInputChannels,
    effGetNumMidiOutputChannels             // 79
};

// ---- plug-in -> host opcodes of the 2.x interface --------------------------------------
enum AudioMasterOpcodesX
{
    // audioMasterPinConnected is 4, and adding 2 leaves 5 without a name. As with the plug-in
    // opcodes, the order of the entries is what gives the later ones their numbers.
    audioMasterWantMidi = audioMasterPinConnected + 2,  // 6
    audioMasterGetTime,
    audioMasterProcessEvents,
    audioMasterSetTime,
    audioMasterTempoAt,                                 // 10
    audioMasterGetNumAutomatableParameters,
    audioMasterGetParameterQuantization,
    audioMasterIOChanged,
    audioMasterNeedIdle,
    audioMasterSizeWindow,
    audioMasterGetSampleRate,
    audioMasterGetBlockSize,
    audioMasterGetInputLatency,
    audioMasterGetOutputLatency,
    audioMasterGetPreviousPlug,                         // 20
    audioMasterGetNextPlug,
    audioMasterWillReplaceOrAccumulate,
    audioMasterGetCurrentProcessLevel,
    audioMasterGetAutomationState,
    audioMasterOfflineStart,
    audioMasterOfflineRead,
    audioMasterOfflineWrite,
    audioMasterOfflineGetCurrentPass,
    audioMasterOfflineGetCurrentMetaPass,
    audioMasterSetOutputSampleRate,                     // 30
    audioMasterGetOutputSpeakerArrangement,
    audioMasterGetVendorString,
    audioMasterGetProductString,
    audioMasterGetVendorVersion,
    audioMasterVendorSpecific,
    audioMasterSetIcon,
    audioMasterCanDo,
    audioMasterGetLanguage,
    audioMasterOpenWindow,
    audioMasterCloseWindow,                             // 40
    audioMasterGetDirectory,
    audioMasterUpdateDisplay,
    audioMasterBeginEdit,
    audioMasterEndEdit,
    audioMasterOpenFileSelector,
    audioMasterCloseFileSelector,
    audioMasterEditFile,
    audioMasterGetChunkFile,
    audioMasterGetInputSpeakerArrangement               // 49
};

enum VstProcessLevels { kVstProcessLevelUnknown = 0, kVstProcessLevelUser, kVstProcessLevelRealtime,
                        kVstProcessLevelPrefetch, kVstProcessLevelOffline };

// States to compare for equality, not bits to mask: read is 2, write is 3, and both together is a
// value of its own, 4.
enum VstAutomationStates { kVstAutomationUnsupported = 0, kVstAutomationOff, kVstAutomationRead,
                           kVstAutomationWrite, kVstAutomationReadWrite };

// Starts at 1, so a 0 names none of these languages.
enum VstHostLanguage { kVstLangEnglish = 1, kVstLangGerman, kVstLangFrench, kVstLangItalian,
                       kVstLangSpanish, kVstLangJapanese };

// Selectors, not widths: 0 stands for 32-bit samples and 1 for 64-bit ones.
enum VstProcessPrecision { kVstProcessPrecision32 = 0, kVstProcessPrecision64 };

// ---- categories --------------------------------------------------------------------------
enum VstPlugCategory
{
    kPlugCategUnknown = 0, kPlugCategEffect, kPlugCategSynth, kPlugCategAnalysis,
    kPlugCategMastering, kPlugCategSpacializer, kPlugCategRoomFx, kPlugSurroundFx,
    kPlugCategRestoration, kPlugCategOfflineProcess, kPlugCategShell, kPlugCategGenerator,
    kPlugCategMaxCount
};

// ---- editor ------------------------------------------------------------------------------
struct ERect
{
    // Edges rather than a size: width is right - left and height is bottom - top. The fields are
    // 16 bits wide, so no edge can lie beyond 32767.
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

// ---- pins and speakers -------------------------------------------------------------------
enum VstPinPropertiesFlags { kVstPinIsActive = 1 << 0, kVstPinIsStereo = 1 << 1, kVstPinUseSpeaker = 1 << 2 };

// 128 bytes without padding: 64 + 4 + 4 + 8 + 48. The future bytes are part of that size and must
// stay.
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

struct VstSpeakerProperties
{
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type;
    char future[28];
};

// Also of variable length: n speakers need 8 + 112n bytes. Two take 232, while sizeof covers
// eight, or 904 bytes, so an arrangement with more channels needs a larger block than sizeof
// gives.
struct VstSpeakerArrangement
{
    VstInt32 type;
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];   // in fact numChannels entries
};

enum VstSpeakerType
{
    kSpeakerUndefined = 0x7fffffff,
    // The explicit 0 restarts the count, which would otherwise go on from 0x7fffffff.
    kSpeakerM = 0, kSpeakerL, kSpeakerR, kSpeakerC, kSpeakerLfe, kSpeakerLs, kSpeakerRs,
    // kSpeakerCs is a second name for kSpeakerS, both 9, so a switch cannot have a case for each.
    // kSpeakerSl goes on with 10.
    kSpeakerLc, kSpeakerRc, kSpeakerS, kSpeakerCs = kSpeakerS, kSpeakerSl, kSpeakerSr,
    kSpeakerTm, kSpeakerTfl, kSpeakerTfc, kSpeakerTfr, kSpeakerTrl, kSpeakerTrc, kSpeakerTrr,
    kSpeakerLfe2
};

enum VstSpeakerArrangementType
{
    // The two special arrangements are negative, so a value must be checked before it serves as an
    // array index.
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0, kSpeakerArrStereo, kSpeakerArrStereoSurround, kSpeakerArrStereoCenter,
    kSpeakerArrStereoSide, kSpeakerArrStereoCLfe, kSpeakerArr30Cine, kSpeakerArr30Music,
    kSpeakerArr31Cine, kSpeakerArr31Music, kSpeakerArr40Cine, kSpeakerArr40Music,
    kSpeakerArr41Cine, kSpeakerArr41Music, kSpeakerArr50, kSpeakerArr51, kSpeakerArr60Cine,
    kSpeakerArr60Music, kSpeakerArr61Cine, kSpeakerArr61Music, kSpeakerArr70Cine,
    kSpeakerArr70Music, kSpeakerArr71Cine, kSpeakerArr71Music, kSpeakerArr80Cine,
    kSpeakerArr80Music, kSpeakerArr81Cine, kSpeakerArr81Music, kSpeakerArr102,
    // Counts the arrangements from mono (0) to 10.2 (28), so it is 29; the two negative ones are
    // not included.
    kNumSpeakerArr
};

// ---- parameter properties ----------------------------------------------------------------
struct VstParameterProperties
{
    // The step sizes exist as floats here and as integers further down.
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 minInteger;
    VstInt32 maxInteger;
    VstInt32 stepInteger;
    VstInt32 largeStepInteger;
    char shortLabel[kVstMaxShortLabelLen];
    // Four 16-bit fields in a row fill eight bytes, so categoryLabel follows at byte 112 without
    // padding and the whole structure takes 152.
    VstInt16 displayIndex;
    VstInt16 category;
    VstInt16 numParametersInCategory;
    VstInt16 reserved;
    char categoryLabel[kVstMaxCategLabelLen];
    char future[16];
};

#endif
