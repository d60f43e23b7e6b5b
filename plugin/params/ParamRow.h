#pragma once

namespace vantor
{
/** One row of the parameter catalogue, as transcribed into the row files of this folder.
    Ranges are linear (skew 1); a step of 0 means continuous. */
struct ParamRow
{
    int index;            // table index 0..2238
    const char* id;       // parameter ID
    const char* name;     // display name
    float start;          // range start, plain units
    float end;            // range end, plain units
    float step;           // 0, 0.01 or 1
    float defaultValue;   // plain units, on the step grid
    bool discrete;        // flagged discrete for the host
};
} // namespace vantor
