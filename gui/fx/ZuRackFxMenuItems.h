#pragma once

/** Type ids of the audio-effect units, one per effect type. The same numbers are the rack's add
    menu results and the type ids of its chain order string, so they never change. */
enum MenuItems : int
{
    fxDelay = 10,
    fxRevDelay = 11,
    fxModDelay = 12,
    fxGrainDelay = 13,
    fxLofiDelay = 14,
    fxSvf = 15,
    fxFormant = 16,
    fxEq = 17,
    fxComb = 18,
    fxDualComb = 19,
    fxChorus = 20,
    fxFlanger = 21,
    fxPhaser = 22,
    fxTrePan = 23,
    fxFshift = 24,
    fxGshift = 25,
    fxLofi = 26,
    fxClip = 27,
    fxOdDist = 28,
    fxComp = 29,
    fxGate = 30,
    fxEnvShaper = 31,
    fxReverb = 32,
    fxUtil = 33,
    fxScope = 34
};
