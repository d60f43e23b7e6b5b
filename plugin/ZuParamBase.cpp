#include "plugin/ZuParamBase.h"
#include "plugin/HostReportMute.h"
#include "plugin/MusicianLoadReport.h"
#include "plugin/StateDigest.h"
#include "plugin/VantorParameter.h"

#include <algorithm>
#include <cmath>

ZuParamBase::ZuParamBase (juce::AudioProcessor& processor)
    : parameters (processor, &undoManager, "VANTOR", createParameterLayout())
{
    audioFxParamSet.addRange ({ 1126, 1912 });
    audioFxParamSet.addRange ({ 1913, 1914 });
    midiFxParamSet.addRange ({ 569, 1126 });
    midiFxParamSet.addRange ({ 1912, 1913 });
    bottomWindowParamSet.addRange ({ 568, 569 });
}

ZuParamBase::~ZuParamBase()
{
    // The tree's listeners go while no flush of its timer can be calling them.
    holdMessageThreadForTeardown();

    for (const auto& id : paramIds)
        if (id.isNotEmpty())
            parameters.removeParameterListener (id, this);
}

void ZuParamBase::holdMessageThreadForTeardown()
{
    // A host may destroy an instance on any thread. A timer callback already running on the
    // message thread is not waited for by a timer's destructor, so a teardown elsewhere would
    // pull the members (the parameter tree's flush among them) from under it. With the lock
    // held the message thread sits between two messages: nothing of this instance runs there.
    // The host wrapper may hold the lock already; taking it again then costs nothing.
    if (teardownLock != nullptr)
        return;

    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && ! mm->isThisTheMessageThread())
        teardownLock = std::make_unique<juce::MessageManagerLock>();
}

juce::AudioProcessorValueTreeState::ParameterLayout ZuParamBase::createParameterLayout()
{
    static constexpr const char* groupIds[]   = { "global", "synth", "midifx", "audiofx", "modulator" };
    static constexpr const char* groupNames[] = { "Global", "Synth", "MidiFX", "AudioFX", "Modulator" };

    std::unique_ptr<juce::AudioProcessorParameterGroup> groups[5];
    for (int g = 0; g < 5; ++g)
        groups[g] = std::make_unique<juce::AudioProcessorParameterGroup> (groupIds[g], groupNames[g], " | ");

    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
    {
        auto param = std::make_unique<VantorParameter> (juce::ParameterID { profile.getParamID (i), 1 },
                                                        profile.getParamName (i),
                                                        profile.getValRange (i),
                                                        profile.getDefVal (i),
                                                        profile.discreteIndices.contains (i),
                                                        ! profile.notAutomatableIndices.contains (i));

        const int group = profile.paramGroups[i];
        groups[juce::isPositiveAndBelow (group, 5) ? group : 0]->addChild (std::move (param));
    }

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (auto& g : groups)
        layout.add (std::move (g));

    return layout;
}

void ZuParamBase::preparePlugin()
{
    const int n = Vantor_ParamProfile::numParams;

    while (paramIds.size() < n)
        paramIds.add ({});
    paramIds.removeRange (n, paramIds.size() - n);

    paramIdentifiers.clear();
    parameterAt.clear();
    rawValueAt.clear();
    for (int i = 0; i < n; ++i)
    {
        const auto id = profile.getParamID (i);
        paramIdentifiers.emplace_back (id.isNotEmpty() ? juce::Identifier (id) : juce::Identifier());
        parameterAt.push_back (dynamic_cast<VantorParameter*> (parameters.getParameter (id)));
        rawValueAt.push_back (parameters.getRawParameterValue (id));
    }

    for (int i = 0; i < n; ++i)
    {
        const auto id = profile.getParamID (i);
        parameters.addParameterListener (id, this);
        paramIds.set (i, id);
        parameterChanged (id, profile.getDefVal (i));
    }

    fxRackTree.removeAllChildren (nullptr);
    fxRackTree = juce::ValueTree ("fxrack_master");
    setRackTreeDefaults();

    veloCurveTree.removeAllChildren (nullptr);
    veloCurveTree = juce::ValueTree ("velocurve");
    for (int k = 0; k < 2; ++k)
    {
        juce::ValueTree point ("point1");
        point.setProperty ("xfactor", (double) k, nullptr);
        point.setProperty ("yfactor", 1.0 - k, nullptr);
        point.setProperty ("breakflag", true, nullptr);
        veloCurveTree.addChild (point, k, nullptr);
    }
    veloCurveTree.setProperty ("tablestr", juce::var(), nullptr);

    scaleTree.removeAllChildren (nullptr);
    scaleTree = juce::ValueTree ("scale");
    scaleTree.setProperty ("scale_map", juce::var(), nullptr);

    midiFxTree.removeAllChildren (nullptr);
    midiFxTree = juce::ValueTree ("midifx");
    setMidiFxTreeDefaults();
    parameters.state.addChild (midiFxTree, 0, nullptr);

    uiStateTree = juce::ValueTree ("uistate");
    for (auto* key : { "macrobutton_mode1", "macrobutton_mode2", "bottompanel_lock", "pddisposcindex" })
        uiStateTree.setProperty (key, 0, nullptr);

    presetNamePathTree = juce::ValueTree ("presetNamePath");
    presetNamePathTree.setProperty ("preset_n", "Init", nullptr);
    presetNamePathTree.setProperty ("preset_p", juce::var(), nullptr);
    parameters.state.appendChild (presetNamePathTree, nullptr);
}

void ZuParamBase::setRackTreeDefaults()
{
    fxRackTree.setProperty ("viewposfactorx", 0.0, nullptr);
    fxRackTree.setProperty ("fx_order", juce::var(), nullptr);
    fxRackTree.setProperty ("audiofx_lock", 0, nullptr);
}

void ZuParamBase::setMidiFxTreeDefaults()
{
    setStateChildProperty (midiFxTree, "midifx_order", "MIDIFX:");
    setStateChildProperty (midiFxTree, "viewposfactorx", 0.0);
    setStateChildProperty (midiFxTree, "midifx_lock", 0);
    setStateChildProperty (midiFxTree, "midifx_scalelabel", "Scale");
}

bool ZuParamBase::writesGoStraight()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        applyStateChildWrites();
        return true;
    }

    // Nothing listens yet while the instance is built, and without a message manager there is
    // no message thread to make the writes.
    return ! paramsReady || juce::MessageManager::getInstanceWithoutCreating() == nullptr;
}

void ZuParamBase::keepWrite (StateChildWrite write)
{
    // Only the newest value of a property or value is worth keeping, and a replacement makes
    // every earlier write of its tree pointless.
    const bool replacement = write.child.isValid() && write.name.isNull();
    const auto pointless = [&] (const StateChildWrite& w)
    {
        if (write.target.has_value())
            return w.target.has_value() && w.target->refersToSameSourceAs (*write.target);
        return w.child == write.child && (replacement || w.name == write.name);
    };
    stateChildWrites.erase (std::remove_if (stateChildWrites.begin(), stateChildWrites.end(), pointless),
                            stateChildWrites.end());
    stateChildWrites.push_back (std::move (write));
    stateChildWritesPending.store (true, std::memory_order_release);
}

void ZuParamBase::setStateChildProperty (juce::ValueTree& child, const juce::Identifier& name, const juce::var& value)
{
    if (writesGoStraight())
        child.setProperty (name, value, nullptr);
    else
        keepWrite ({ child, name, value, {}, std::nullopt });
}

void ZuParamBase::replaceStateTree (juce::ValueTree& tree, const juce::ValueTree& source)
{
    if (writesGoStraight())
        tree.copyPropertiesAndChildrenFrom (source, nullptr);
    else
        keepWrite ({ tree, {}, {}, source, std::nullopt });
}

void ZuParamBase::setStateValue (juce::Value& value, const juce::var& newValue)
{
    if (writesGoStraight())
        value = newValue;
    else
        keepWrite ({ {}, {}, newValue, {}, value });
}

juce::ValueTree ZuParamBase::stateChildAsWritten (const juce::ValueTree& child) const
{
    const bool waiting = std::any_of (stateChildWrites.begin(), stateChildWrites.end(),
                                      [&] (const StateChildWrite& w) { return w.child == child; });
    if (! waiting)
        return child;

    auto copy = child.createCopy();
    for (const auto& w : stateChildWrites)
    {
        if (w.child != child)
            continue;
        if (w.name.isNull())
            copy.copyPropertiesAndChildrenFrom (w.source, nullptr);
        else
            copy.setProperty (w.name, w.value, nullptr);
    }
    return copy;
}

juce::var ZuParamBase::stateValueAsWritten (const juce::Value& value) const
{
    for (const auto& w : stateChildWrites)
        if (w.target.has_value() && w.target->refersToSameSourceAs (value))
            return w.value;
    return value.getValue();
}

void ZuParamBase::applyStateChildWrites()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    const juce::ScopedLock sl (stateLock);
    stateChildWritesPending.store (false, std::memory_order_relaxed);

    auto writes = std::move (stateChildWrites);
    stateChildWrites.clear();
    for (auto& w : writes)
    {
        if (w.target.has_value())
            *w.target = w.value;
        else if (w.name.isNull())
            w.child.copyPropertiesAndChildrenFrom (w.source, nullptr);
        else
            w.child.setProperty (w.name, w.value, nullptr);
    }
}

void ZuParamBase::initializeAllParamValues()
{
    // Loading the initial sound is the musician's edit: the host hears what it changed once it
    // is done (the caller may hold a wider report around more of the initialisation).
    const MusicianLoadReport heard (*this);
    const juce::ScopedLock sl (stateLock);

    for (int k = 1; k <= 4; ++k)
        uiStateTree.setProperty ("macroname" + juce::String (k), "-----", nullptr);

    setRackTreeDefaults();

    setMidiFxTreeDefaults();

    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
        setValueToValueTree (i, profile.getDefVal (i));

    initPresetName();
}

void ZuParamBase::getValueFromValueTree (float& out, int index) const
{
    if (juce::isPositiveAndBelow (index, (int) rawValueAt.size()) && rawValueAt[(size_t) index] != nullptr)
        out = rawValueAt[(size_t) index]->load();
}

namespace
{
/** The normalised value to give a parameter for a plain value (limited to its range). */
float normalisedFor (const juce::RangedAudioParameter& param, float value)
{
    const auto& range = param.getNormalisableRange();
    value = juce::jlimit (range.start, range.end, value);

    // Not every range maps a plain value exactly through its normalised form, and the stored
    // plain value passes through it twice (parameter, then the tree's copy). Of the nearest
    // normalised values take the one whose stored value lands closest, so a value that came
    // from a saved state is kept and repeated save and restore cycles do not creep.
    auto storedFor = [&param] (float n) { return param.convertFrom0to1 (param.convertTo0to1 (param.convertFrom0to1 (n))); };
    const float first = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (value));
    float normalised = first, error = std::abs (storedFor (first) - value);
    float below = first, above = first;
    for (int step = 0; step < 2 && error > 0.0f; ++step)   // an exact value has nothing nearer
    {
        below = std::nextafter (below, 0.0f);
        above = std::nextafter (above, 1.0f);
        for (const float candidate : { below, above })
        {
            const float e = std::abs (storedFor (candidate) - value);
            if (e < error)
            {
                error = e;
                normalised = candidate;
            }
        }
    }
    return normalised;
}

/** normalisedFor of every parameter's default. Every instance builds its parameters from the
    same fixed catalogue, so the first one to ask works them out for all. */
const std::vector<float>& normalisedDefaults (const Vantor_ParamProfile& profile,
                                              const std::vector<VantorParameter*>& parameters)
{
    static const std::vector<float> defaults = [&]
    {
        std::vector<float> values (parameters.size(), 0.0f);
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i] != nullptr)
                values[i] = normalisedFor (*parameters[i], profile.getDefVal ((int) i));
        return values;
    }();
    return defaults;
}
} // namespace

void ZuParamBase::setValueToValueTree (int index, float value)
{
    if (! juce::isPositiveAndBelow (index, (int) parameterAt.size()) || parameterAt[(size_t) index] == nullptr)
        return;
    auto* param = parameterAt[(size_t) index];

    if (! std::isfinite (value))
        value = profile.getDefVal (index);

    // Most values a restore brings are defaults (every parameter a document leaves out is
    // one): theirs was worked out once.
    const auto& defaults = normalisedDefaults (profile, parameterAt);
    const float normalised = value == profile.getDefVal (index) && (size_t) index < defaults.size()
                                 ? defaults[(size_t) index]
                                 : normalisedFor (*param, value);

    // A value the parameter holds already changes nothing anywhere (the tree tells its own
    // listeners only of changes too): a restore that brings back mostly the same values then
    // does not call the host thousands of times for nothing.
    if (param->getValue() != normalised)
        param->setValueNotifyingHost (normalised);
}

bool ZuParamBase::lastChangeWasNegligible (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) parameterAt.size()) && parameterAt[(size_t) index] != nullptr
           && parameterAt[(size_t) index]->lastChangeWasNegligible();
}

double ZuParamBase::getVersionFromString (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text, ".", "\"");

    // 10^-(len + 1), computed as the stored versions were computed, so that old state
    // documents compare equal.
    auto scaleFor = [] (const juce::String& token)
    {
        return std::exp (-(double) (juce::jmax (token.length(), 1) + 1) * 2.302585092994046);
    };

    if (tokens.size() == 3)
        return tokens[0].getIntValue() + 0.1 * tokens[1].getIntValue() + tokens[2].getIntValue() * scaleFor (tokens[2]);

    if (tokens.size() == 2)
        return tokens[0].getIntValue() + tokens[1].getIntValue() * scaleFor (tokens[1]);

    return 1.0;
}

void ZuParamBase::setNewTransaction()
{
    // The history learns of a parameter change only when the parameter tree copies the value
    // into its state, on a timer of its own that slows to twice a second while nothing changes.
    // The changes since the last step are copied now, so they close the step they belong to
    // instead of joining whatever is recorded next (a curve point added seconds later).
    parameters.copyState();
    undoManager.beginNewTransaction();
}

bool ZuParamBase::undo()
{
    // A step back is the musician's edit: the host hears each value it changed, once.
    const MusicianLoadReport heard (*this);
    return undoManager.canUndo() && undoManager.undo();
}

bool ZuParamBase::redo()
{
    const MusicianLoadReport heard (*this);
    return undoManager.canRedo() && undoManager.redo();
}

juce::uint64 ZuParamBase::outsideParametersDigest()
{
    StateDigest digest;
    digest.add (presetNamePathTree.getProperty ("preset_n").toString());

    // Scroll positions and shown pages are views, not edits; the velocity table's text is
    // written by every save (the table itself is in the processor's part).
    for (const auto* tree : { &mpenvMasterTree, &midiFxTree, &veloCurveTree, &scaleTree, &arpMasterTree, &fxRackTree, &uiStateTree })
        digest.add (*tree, { "viewposfactorx", "tablestr", "btm_modsel", "btmmodpanel", "pddisposcindex" });
    return digest.value();
}

void ZuParamBase::reportValueToHost (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) parameterAt.size()) || parameterAt[(size_t) index] == nullptr)
        return;

    // The tree's own listener sees its value unchanged and stays quiet (no tweak mark, no undo
    // step); the host wrapper reports it.
    auto* param = parameterAt[(size_t) index];
    param->sendValueChangedMessageToListeners (param->getValue());
}

void ZuParamBase::askHostToRedisplay()
{
    parameters.processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withParameterInfoChanged (true));
}

void ZuParamBase::hearEditsOutsideParameters (ButtonHeld held)
{
    if (! paramsReady || restoreSettling.load (std::memory_order_acquire)
        || (held == ButtonHeld::waitsForTheGesture && juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()))
        return;

    const auto now = outsideParametersDigest();
    if (now == heardOutsideDigest)
        return;

    // Built off the message thread, the instance takes what it holds at the first look as heard.
    if (std::exchange (heardOutsideDigest, now) == 0)
        return;

    askHostToRedisplay();
}

void ZuParamBase::hearOutsideChangeWhenSettled (juce::uint64 digestBefore)
{
    // Of two loads settling together, the state before the first is what the host last had.
    if (! outsideBeforeLoad.has_value())
        outsideBeforeLoad = digestBefore;
}

void ZuParamBase::loadSettled()
{
    JUCE_ASSERT_MESSAGE_THREAD
    applyStateChildWrites();
    heardOutsideDigest = outsideParametersDigest();
    restoreSettling.store (false, std::memory_order_release);

    if (auto before = std::exchange (outsideBeforeLoad, std::nullopt); before.has_value() && *before != heardOutsideDigest)
        askHostToRedisplay();
}
