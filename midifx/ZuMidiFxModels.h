#pragma once

class MidiFxOctData; class MidiFxHarmonizerData; class MidiFxNoteChanceData; class MidiFxNoteEchoData;
class MidiFxScaleData; class MidiFxTranspData; class MidiFxVeloData; class MidiFxArpData;

/** The data models the MIDI-effect rack's units run on (ZuMidiFX_MainEngine::Models); the
    rack's panels bind to the same ones. In a header of its own, so the panels that pass it on
    do not recompile with the engine and its eight units. */
struct ZuMidiFxModels
{
    MidiFxOctData& oct; MidiFxHarmonizerData& harmonizer; MidiFxNoteChanceData& noteChance;
    MidiFxNoteEchoData& noteEcho; MidiFxScaleData& scale; MidiFxTranspData& transp; MidiFxVeloData& velo;
    MidiFxArpData& arp;
};
