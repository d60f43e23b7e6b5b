// Entry points of the fuzz targets. Each takes one input, feeds it to one of the engine's
// parsers or to the block path, and checks what the input left behind; a broken invariant
// prints what was wrong and aborts, which libFuzzer records as a crash and the replay driver
// reports as a failed input. The same entry points serve the libFuzzer executables (clang,
// -DVANTOR_FUZZ=ON) and the plain replay driver that the test suite runs over the corpus.
#pragma once

#include <cstddef>
#include <cstdint>

/** A state chunk as a host hands it to setStateInformation. */
int vantorFuzzStateChunk (const uint8_t* data, size_t size);

/** A state document as XML text (the clipboard form), through setStateFromText. */
int vantorFuzzStateXml (const uint8_t* data, size_t size);

/** The contents of the settings file VANTOR.ini, read by a fresh settings state. */
int vantorFuzzSettings (const uint8_t* data, size_t size);

/** Host MIDI bytes, cut into events and blocks of the sizes the input picks, through processBlock. */
int vantorFuzzMidi (const uint8_t* data, size_t size);

/** An audio-effect chain order text ("FxChain:..."), then blocks through the rack. */
int vantorFuzzFxOrder (const uint8_t* data, size_t size);

/** A MIDI-effect order text ("MIDIFX:..."), then notes through the MIDI-effect rack. */
int vantorFuzzMidiFxOrder (const uint8_t* data, size_t size);

/** A scale text ("SCALE:..."), then notes through the scaler. */
int vantorFuzzScale (const uint8_t* data, size_t size);

/** A base-64 table text restored in a state document; the first byte picks the table (the four
    user wavetables, the three step-envelope tables or the velocity curve). */
int vantorFuzzBase64Table (const uint8_t* data, size_t size);

/** One target: its corpus folder name and its entry point. */
struct VantorFuzzTarget
{
    const char* name;
    int (*entry) (const uint8_t*, size_t);
};

/** Every target, in a fixed order; `count` receives their number. */
const VantorFuzzTarget* vantorFuzzTargets (int& count);

/** Writes the seed corpus into `corpusRoot`/<target>/: states, orders, scales, tables and a
    settings file as the plug-in itself writes them, and odd hand-made cases. */
void vantorFuzzWriteSeeds (const char* corpusRoot);

/** Gives the process a temporary home folder (the processor keeps user settings there) and
    starts the framework. Call once, before the first input. */
void vantorFuzzSetUp();

/** Destroys the processor and the framework and removes the temporary home folder. The replay
    driver calls it before it returns; a libFuzzer run ends without it. */
void vantorFuzzTearDown();
