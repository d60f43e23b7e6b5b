#pragma once

/** The LFO panel's settings that shape the drawn curve, read straight from its controls. */
struct LfoDrawPramStates
{
    bool bipolar = false;
    bool sat = false;
    bool squ = false;
    bool inv = false;
    float level = 1.0f;    // 0..1
    float phase = 0.0f;    // start phase 0..1; shifts the curve to the left
    float offset = 0.5f;   // 0..1, 0.5 none
    int wave = 0;          // waveform index 0..7
};
