#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** One host parameter of the catalogue: a plain value in a linear range, kept as the
    parameter tree's float parameters keep theirs (the plain value is stored, snapped to the
    range's interval on the way in), with the same text conversion, steps and attributes.

    Unlike those, it never holds a value the engine could not use: a non-finite normalised
    value counts as the default, and anything outside 0..1 is limited to it, so the host
    reads back, and the state document saves, a real value.

    A plain setValue only stores the value, as for every ranged parameter the tree did not
    create itself; the tree and its listeners hear of a change through
    setValueNotifyingHost, which is the path the host wrapper, the editor and the processor
    all take. */
class VantorParameter : public juce::RangedAudioParameter
{
public:
    /** range: plain units of the row; defaultValue: plain units; discrete: the host shows
        steps rather than a continuous control; automatable: the host may record it. */
    VantorParameter (const juce::ParameterID& parameterId, const juce::String& parameterName,
                     juce::NormalisableRange<float> range, float defaultValue, bool discrete, bool automatable);

    /** The stored value, normalised 0..1. */
    float getValue() const override;

    /** Stores a normalised value (0..1); NaN and infinities store the default. */
    void setValue (float newValue) override;

    /** The default, normalised 0..1 (not snapped to the interval). */
    float getDefaultValue() const override;

    bool isDiscrete() const override                                        { return discrete; }
    bool isBoolean() const override                                         { return false; }

    /** The plain value of a normalised one as text: as many decimals as the interval needs
        (seven for a continuous range), cut to `maximumLength` characters when that is above 0. */
    juce::String getText (float normalisedValue, int maximumLength) const override;

    /** The normalised value of a text read as a plain number. */
    float getValueForText (const juce::String& text) const override;

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    /** The stored plain value, in the row's units. Safe on any thread. */
    float get() const noexcept                                              { return value.load (std::memory_order_relaxed); }

    /** Below this much of the normalised range two values count as one: hosts store their
        controls with fewer digits (six significant ones turn 1.0 into 0.99999917) and set
        them again after a state. */
    static constexpr float negligibleChange = 1.0e-6f;

    /** Whether the last setValue moved the value by less than negligibleChange. Safe on any
        thread; read by the parameter's listeners, which the change calls on its own thread. */
    bool lastChangeWasNegligible() const noexcept                          { return negligible.load (std::memory_order_relaxed); }

private:
    static int decimalPlacesFor (const juce::NormalisableRange<float>& range);

    const juce::NormalisableRange<float> range;
    const float defaultPlain;          // plain units, as the row gives it
    const float defaultNormalised;     // 0..1, from the range without snapping
    const int decimalPlaces;           // of the value text
    const bool discrete;
    std::atomic<float> value;          // plain units
    std::atomic<bool> negligible { false };   // the last setValue changed less than negligibleChange

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorParameter)
};
