#pragma once

#include "plugin/Vantor_ParamProfile.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** The parameter base of the processor: the host parameter tree built from the parameter
    table, its undo manager, the list of IDs in table order, the auxiliary state trees that
    travel with the state, and the processor's numbered timers. */
class ZuParamBase : public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener,
                    public juce::ValueTree::Listener
{
public:
    explicit ZuParamBase (juce::AudioProcessor& processor);
    ~ZuParamBase() override;

    void timerCallback (int) override {}

    /** Sets the current preset name to "Init"; supplied by the processor. */
    virtual void initPresetName() = 0;

    /** Fills the ID list, registers the listener on every parameter, passes every table
        default through parameterChanged in table order and builds the auxiliary trees. */
    void preparePlugin();

    /** Sets every parameter to its table default, resets the rack trees and the macro
        names, then calls initPresetName. Message thread. */
    void initializeAllParamValues();

    /** The current plain value of the parameter at a table index. Safe on the audio thread. */
    void getValueFromValueTree (float& out, int index) const;

    /** Sets the parameter at a table index from a plain value, notifying the host. Values
        beyond the range are clamped; a non-finite value counts as the row's default. */
    void setValueToValueTree (int index, float value);

    /** Dotted version text to a number: "1.4.0" gives 1.4. */
    static double getVersionFromString (const juce::String& text);

    void setNewTransaction();
    bool undo();
    bool redo();

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    Vantor_ParamProfile profile;
    juce::AudioProcessorValueTreeState parameters;
    juce::UndoManager undoManager { 30000, 30 };
    juce::StringArray paramIds;
    juce::ValueTree fxRackTree, uiStateTree, midiFxTree, veloCurveTree, scaleTree;
    juce::Value midiFxValue;
    juce::ValueTree mpenvMasterTree, arpMasterTree;
    juce::ValueTree presetNamePathTree;
    const juce::String stateType { "VANTOR" };
    juce::SparseSet<int> audioFxParamSet, midiFxParamSet, bottomWindowParamSet;
    juce::CriticalSection stateLock;
    bool paramsReady = false;

private:
    void setRackTreeDefaults();
    void setMidiFxTreeDefaults();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuParamBase)
};
