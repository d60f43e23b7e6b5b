#include "plugin/ParamRouter.h"

ParamRouter::FollowUp ParamRouter::followUpOf (const juce::String& id, int owner)
{
    if (owner == 0)   // the global synth model
    {
        if (id == "synth_voicenumb" || id == "synth_voicemode")
            return FollowUp::voiceState;
        if (id == "settings_modsrc1")
            return FollowUp::pressureSource;
        if (id == "settings_modsrc2")
            return FollowUp::modWheelSource;
    }
    else if (owner < 0)
    {
        if (id == "byp_audiofx")
            return FollowUp::audioFxBypass;
        if (id == "byp_midifx")
            return FollowUp::midiFxBypass;
    }
    return FollowUp::none;
}

void ParamRouter::build (const Vantor_ParamProfile& profile, const std::vector<const juce::String*>& idObjects)
{
    for (auto& m : models)
        m.createParamMap();

    byText.clear();
    byIdObject.clear();
    byIndex.assign ((size_t) Vantor_ParamProfile::numParams, Route {});

    // Walking the models in routing order and keeping the first entry of each ID gives every
    // ID its first owner, and within a list the first position, as a search from the top finds.
    for (int owner = 0; owner < (int) models.size(); ++owner)
    {
        const auto& m = models[(size_t) owner];
        for (int position = 0; position < m.ids->size(); ++position)
        {
            const auto& id = (*m.ids)[position];
            byText.try_emplace (id, Route { m.object, m.store, position, owner, -1, followUpOf (id, owner) });
        }
    }

    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
    {
        const auto id = profile.getParamID (i);
        auto [entry, added] = byText.try_emplace (id, Route { nullptr, nullptr, -1, -1, -1, followUpOf (id, -1) });
        juce::ignoreUnused (added);
        // An ID the catalogue lists twice keeps its first index, as a search from the top finds.
        if (entry->second.paramIndex < 0)
            entry->second.paramIndex = i;
        byIndex[(size_t) i] = entry->second;

        if (i < (int) idObjects.size() && idObjects[(size_t) i] != nullptr)
            byIdObject.try_emplace (idObjects[(size_t) i], i);
    }
}

const ParamRouter::Route& ParamRouter::routeOf (const juce::String& id) const noexcept
{
    if (const auto found = byIdObject.find (&id); found != byIdObject.end())
        return byIndex[(size_t) found->second];

    if (const auto found = byText.find (id); found != byText.end())
        return found->second;

    return noRoute;
}

const ParamRouter::Route& ParamRouter::routeAt (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) byIndex.size()) ? byIndex[(size_t) index] : noRoute;
}
