#pragma once

#include "model/ZuDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameter mirror of the four macro controls MACRO1-4, read by the synthesiser's macro
    engine and the macro panel. */
class MacroData : public ZuDataModelBase
{
public:
    MacroData() = default;

    /** Clears `ids` and lists macro1 to macro4. */
    void createParamMap() override;

    /** Stores the value unchanged into the macro at that list position; any other position or a non-finite
        value changes nothing. */
    void setParamValAt (int position, float value) override;

    RelaxedAtomic<float> macro1 { 0.0f };       // -1..1
    RelaxedAtomic<float> macro2 { 0.0f };       // -1..1
    RelaxedAtomic<float> macro3 { 0.0f };       // 0..1
    RelaxedAtomic<float> macro4 { 0.0f };       // 0..1
};
