#pragma once

#include "model/ZuDataModelBase.h"
#include "model/RelaxedAtomic.h"
#include <array>

/** Parameter mirror of the two math units MATH1 and MATH2, read by each voice's math engine
    and the math panel, plus each unit's current output for the panel. */
class MathData : public ZuDataModelBase
{
public:
    static constexpr int numUnits = 2;      // MATH1, MATH2
    static constexpr int idsPerUnit = 4;    // IDs listed per unit

    /** One unit; "N" in a name stands for the unit number of the record. */
    struct MathUnitData
    {
        RelaxedAtomic<bool> unitActive { false };    // derived: a source is set; the engine outputs 0 otherwise
        RelaxedAtomic<int> mathN_src1 { 0 };         // first source 0-21, 0 none
        RelaxedAtomic<int> mathN_src2 { 0 };         // second source 0-21, 0 none
        RelaxedAtomic<int> mathN_op { 0 };           // operation 0 multiply, 1 add, 2 subtract
        RelaxedAtomic<float> displayValue { 0.0f };  // current output -1..1 for the panel, written by the displayed voice's engine
    };

    MathData() = default;

    /** Clears `ids` and lists the 8 math IDs in decoding order. */
    void createParamMap() override;

    /** Stores one parameter change; a position outside the ID list or a non-finite value changes nothing. The
        on/off rows are listed but store nothing: a unit runs whenever one of its sources is set. */
    void setParamValAt (int position, float value) override;

    std::array<MathUnitData, numUnits> mathUnits;   // index n is MATH(n + 1)
};
