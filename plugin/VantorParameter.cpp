#include "plugin/VantorParameter.h"

#include <cmath>

VantorParameter::VantorParameter (const juce::ParameterID& parameterId, const juce::String& parameterName,
                                  juce::NormalisableRange<float> valueRange, float defaultValue, bool isDiscreteParameter,
                                  bool hostAutomatable)
    : juce::RangedAudioParameter (parameterId, parameterName,
                                  juce::AudioProcessorParameterWithIDAttributes().withAutomatable (hostAutomatable)),
      range (valueRange),
      defaultPlain (defaultValue),
      defaultNormalised (valueRange.convertTo0to1 (defaultValue)),
      decimalPlaces (decimalPlacesFor (valueRange)),
      discrete (isDiscreteParameter),
      value (defaultValue)
{
}

int VantorParameter::decimalPlacesFor (const juce::NormalisableRange<float>& r)
{
    // Whole-number intervals show no decimals; otherwise as many as the interval has, up to
    // seven (also for a continuous range).
    int places = 7;

    if (r.interval != 0.0f)
    {
        if (juce::approximatelyEqual (std::abs (r.interval - std::floor (r.interval)), 0.0f))
            return 0;

        auto v = std::abs (juce::roundToInt (r.interval * std::pow (10, places)));

        while ((v % 10) == 0 && places > 0)
        {
            --places;
            v /= 10;
        }
    }

    return places;
}

float VantorParameter::getValue() const
{
    return convertTo0to1 (value.load (std::memory_order_relaxed));
}

void VantorParameter::setValue (float newValue)
{
    // The listener that feeds the engine takes the default for a non-finite value; the
    // parameter keeps the same, so what the host reads back is what plays.
    const float before = getValue();
    const float plain = std::isfinite (newValue) ? convertFrom0to1 (juce::jlimit (0.0f, 1.0f, newValue)) : defaultPlain;
    value.store (plain, std::memory_order_relaxed);
    negligible.store (std::abs (convertTo0to1 (plain) - before) < negligibleChange, std::memory_order_relaxed);
}

float VantorParameter::getDefaultValue() const
{
    return defaultNormalised;
}

juce::String VantorParameter::getText (float normalisedValue, int maximumLength) const
{
    const juce::String text (convertFrom0to1 (normalisedValue), decimalPlaces);
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float VantorParameter::getValueForText (const juce::String& text) const
{
    return convertTo0to1 (text.getFloatValue());
}
