// VANTOR's own description of the VST 2.4 binary interface: the structure layouts and
// the numeric values of opcodes, flags and constants as 64-bit Linux hosts exchange them.
//
// JUCE's wrapper includes this file inside `namespace Vst2 { ... }`, so it must not
// include any other header and must use built-in types only.
#pragma once

#ifndef VANTOR_VST2_INTERFACE_H
#define VANTOR_VST2_INTERFACE_H

#define VSTCALLBACK

typedef int VstInt32;
typedef short VstInt16;
typedef long long VstInt64;
typedef long VstIntPtr; // pointer-sized on LP64

#define kVstVersion 2400

#ifndef CCONST
 #define CCONST(a, b, c, d) \
     ((((VstInt32) (unsigned char) (a)) << 24) | (((VstInt32) (unsigned char) (b)) << 16) \
      | (((VstInt32) (unsigned char) (c)) << 8) | ((VstInt32) (unsigned char) (d)))
#endif

struct AEffect;

typedef VstIntPtr (*audioMasterCallback) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                          VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (*AEffectDispatcherProc) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                            VstIntPtr value, void* ptr, float opt);
typedef void (*AEffectProcessProc) (AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames);
typedef void (*AEffectProcessDoubleProc) (AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames);
typedef void (*AEffectSetParameterProc) (AEffect* effect, VstInt32 index, float parameter);
typedef float (*AEffectGetParameterProc) (AEffect* effect, VstInt32 index);

enum { kEffectMagic = CCONST ('V', 's', 't', 'P') };

// The plug-in object a host receives from the entry point (192 bytes on x86-64).
struct AEffect
{
    VstInt32 magic;                          // kEffectMagic
    AEffectDispatcherProc dispatcher;        // host -> plug-in opcodes (effXxx)
    AEffectProcessProc process;              // accumulating process, unused since 2.4
    AEffectSetParameterProc setParameter;    // normalised 0..1
    AEffectGetParameterProc getParameter;    // normalised 0..1
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;                          // effFlagsXxx
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    VstInt32 initialDelay;                   // latency in samples
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    void* object;                            // the plug-in's own instance
    void* user;                              // free for the host
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

enum VstAEffectFlags
{
    effFlagsHasEditor          = 1 << 0,
    effFlagsHasClip            = 1 << 1,
    effFlagsHasVu              = 1 << 2,
    effFlagsCanMono            = 1 << 3,
    effFlagsCanReplacing       = 1 << 4,
    effFlagsProgramChunks      = 1 << 5,
    effFlagsIsSynth            = 1 << 8,
    effFlagsNoSoundInStop      = 1 << 9,
    effFlagsExtIsAsync         = 1 << 10,
    effFlagsExtHasBuffer       = 1 << 11,
    effFlagsCanDoubleReplacing = 1 << 12
};

// Host -> plug-in opcodes of the 1.0 interface.
enum AEffectOpcodes
{
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effGetVu,
    effSetSampleRate,       // 10
    effSetBlockSize,
    effMainsChanged,
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,
    effEditMouse,
    effEditKey,
    effEditIdle,
    effEditTop,             // 20
    effEditSleep,
    effIdentify,
    effGetChunk,
    effSetChunk,
    effNumOpcodes
};

// Plug-in -> host opcodes of the 1.0 interface.
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion,
    audioMasterCurrentId,
    audioMasterIdle,
    audioMasterPinConnected
};

enum VstStringConstants
{
    kVstMaxProgNameLen   = 24,
    kVstMaxParamStrLen   = 8,
    kVstMaxVendorStrLen  = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

#endif
