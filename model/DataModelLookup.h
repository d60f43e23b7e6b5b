#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** The membership test shared by the three data-model bases: a linear, exact search of the
    model's ID list; on a hit the model's own decoding runs. */
template <typename Store>
bool offerToModel (const juce::StringArray& ids, const juce::String& id, float value, Store&& store)
{
    for (const auto& own : ids)
    {
        if (own == id)
        {
            store (id, value);
            return true;
        }
    }
    return false;
}
} // namespace vantor
