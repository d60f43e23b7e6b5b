#pragma once

#include "plugin/Vantor_ParamProfile.h"

namespace vantor::test
{
/** One catalogue for the whole test run: building it is not free. */
inline const Vantor_ParamProfile& catalogue()
{
    static const Vantor_ParamProfile profile;
    return profile;
}

/** Offers the catalogue default of every ID a model lists, as the processor's start-up pass
    does, and returns the listed IDs that have no catalogue row. */
template <typename Model>
juce::StringArray passCatalogueDefaults (Model& model)
{
    juce::StringArray rowless;
    for (const auto& id : model.ids)
    {
        const int index = catalogue().getParamIndexFromString (id);
        if (index < 0)
            rowless.add (id);
        else
            model.setParamVal (id, catalogue().getDefVal (index));
    }
    return rowless;
}
} // namespace vantor::test
