#pragma once

#include "plugin/Vantor_ParamProfile.h"
#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

/** Where a parameter change goes. The data models are registered in routing order; once
    their ID lists are built, every ID is resolved to its first owner and to its position in
    that owner's list, so a change at run time is one table look-up and one store, with no
    text compared. The ID a host change carries is the parameter's own ID string, so the
    look-up keys on that object first and falls back to the text for any other caller.

    Resolution allocates and belongs to construction; look-ups are read-only afterwards and
    safe from any number of threads at once. */
class ParamRouter
{
public:
    /** What the processor does besides the model's store. */
    enum class FollowUp : std::uint8_t
    {
        none,
        voiceState,       // voice count or mode of the global model
        pressureSource,   // choice of the pressure source
        modWheelSource,   // choice of the mod-wheel source
        audioFxBypass,    // no model owns it: the rack's bypass
        midiFxBypass      // no model owns it: the MIDI-effect bypass
    };

    using StoreFunction = void (*) (void* model, int position, float value);

    struct Route
    {
        void* model = nullptr;           // first owner in routing order, null when none
        StoreFunction store = nullptr;
        int position = -1;               // the ID's place in the owner's list
        int owner = -1;                  // routing order of the owner, -1 when none
        int paramIndex = -1;             // catalogue index of the ID (its first row), -1 outside the catalogue
        FollowUp followUp = FollowUp::none;

        void apply (float value) const noexcept
        {
            if (store != nullptr)
                store (model, position, value);
        }
    };

    /** Appends a data model to the routing order. Its type needs createParamMap(), `ids` and
        setParamValAt (position, value). The model must outlive the router. */
    template <typename Model>
    void addModel (Model& model)
    {
        models.push_back ({ [&model] { model.createParamMap(); }, &model.ids, &model,
                            [] (void* m, int position, float value) { static_cast<Model*> (m)->setParamValAt (position, value); } });
    }

    int getNumModels() const noexcept                           { return (int) models.size(); }
    const juce::StringArray& getModelIds (int owner) const      { return *models[(size_t) owner].ids; }

    /** Every model builds its ID list, in routing order; then every ID is resolved again.
        `idObjects[i]` is the ID string the parameter at catalogue index i hands its
        listeners (null where there is none). */
    void build (const Vantor_ParamProfile& profile, const std::vector<const juce::String*>& idObjects);

    /** The route of an ID; an ID nobody owns and outside the catalogue gets an empty route. */
    const Route& routeOf (const juce::String& id) const noexcept;
    /** The route of the parameter at a catalogue index (an empty route outside it). */
    const Route& routeAt (int index) const noexcept;

private:
    struct Model
    {
        std::function<void()> createParamMap;
        const juce::StringArray* ids;
        void* object;
        StoreFunction store;
    };

    std::vector<Model> models;
    std::vector<Route> byIndex;                                   // catalogue order
    std::unordered_map<juce::String, Route> byText;               // every listed or catalogue ID
    std::unordered_map<const juce::String*, int> byIdObject;      // a parameter's own ID string -> index
    const Route noRoute {};

    static FollowUp followUpOf (const juce::String& id, int owner);
};
