#pragma once

#include "plugin/Vantor_ParamProfile.h"
#include "plugin/VantorParameter.h"
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <optional>
#include <vector>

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

    /** Whether the last value set on the parameter at a table index differed from the one
        before by less than VantorParameter::negligibleChange: applied, but no edit. Safe on
        any thread; allocates nothing. */
    bool lastChangeWasNegligible (int index) const noexcept;

    /** Dotted version text to a number: "1.4.0" gives 1.4. */
    static double getVersionFromString (const juce::String& text);

    /** Ends the current undo step: the parameter changes made so far are recorded in it first,
        and whatever is recorded next starts a new one. Message thread. */
    void setNewTransaction();

    /** A step back or forth in the history: the musician's edit, reported to the host as one
        (see MusicianLoadReport). */
    bool undo();
    bool redo();

    //== what the host hears of the musician's edits
    /** A digest of the state a document carries outside the parameters, as far as it is the
        sound or the musician's settings: metadata, the rack and table trees, the macro names
        and locks. Where a rack or page was scrolled or shown, and the velocity table's text
        (refreshed by every save), are left out. Message thread. */
    virtual juce::uint64 outsideParametersDigest();

    /** Tells the host the parameter at a table index has its current value, as an edit of the
        user's: through the framework's parameter-to-host path, as a knob turned does. Message
        thread, with no lock of the instance held. */
    void reportValueToHost (int index);

    /** Asks the host, once and from the message thread, to read everything again: a change
        outside the parameters. Hosts that keep a modified flag for their project set it. */
    void askHostToRedisplay();

    /** What the host now knows of the state outside the parameters (heard, or restored by it). */
    void outsideParametersHeard (juce::uint64 digest) noexcept { heardOutsideDigest = digest; }

    /** Asks the host to redisplay when the state outside the parameters differs from what it
        last heard of: an edit of a curve, a table, a rack, a name. Waits while a mouse button is
        held (a drag is one edit, heard when it ends; `gestureEnded` says it has, as when the
        editor closes) and while a restore settles (its trees are
        written by the message thread after it, and the editor refreshes). Message thread. */
    enum class ButtonHeld { waitsForTheGesture, gestureEnded };
    void hearEditsOutsideParameters (ButtonHeld held = ButtonHeld::waitsForTheGesture);

    /** A load (a restore, the initial sound) ran. The editor then refreshes, and a restore
        from another thread leaves its tree writes to the message thread: what the state
        outside the parameters is once loadSettled() is called counts as heard. Any thread. */
    void loadStarted() noexcept { restoreSettling.store (true, std::memory_order_release); }
    bool loadSettling() const noexcept { return restoreSettling.load (std::memory_order_acquire); }

    /** The load is the musician's: when it has settled, the host is asked to redisplay if the
        state outside the parameters then differs from `digestBefore`. Message thread. */
    void hearOutsideChangeWhenSettled (juce::uint64 digestBefore);
    void loadSettled();

    /** Whether a load of the musician's is still settling (its host still to be asked).
        Message thread. */
    bool musiciansLoadSettling() const noexcept { return outsideBeforeLoad.has_value(); }

    std::atomic<int> hostRestores { 0 };   // restores the host started (its state, its program)

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Called first by the processor's destructor. Off the message thread it takes the message
        manager lock and keeps it until the parameter tree is gone: the tree's own timer, the
        numbered timers and every timer or asynchronous update of the members run on the
        message thread, and none of them may be running, or start, while the instance is taken
        apart. On the message thread (or without a message manager) it does nothing. */
    void holdMessageThreadForTeardown();

    //== trees and values the message thread owns
    // The children of the parameter state ("midifx", "presetNamePath"), the rack, editor and
    // table trees that travel with the state document, the preset information and the values
    // the editor and the MIDI-effect engine listen to. A property write there calls their
    // listeners (the parameter tree's timer calls the state's listeners on the message thread
    // too), the framework's listener lists take one thread at a time, and the editor reads
    // them without a lock. So only the message thread writes them: a write from another
    // thread (a host's restore) is kept and made there by the next poll, in the order it came,
    // and reads that must see it (the state document, the restore's lock checks) go through
    // the "as written" forms below.

    /** Writes a property of such a tree: at once on the message thread (after every write
        still kept) or while the instance is being built, else kept for the message thread.
        Caller holds stateLock. */
    void setStateChildProperty (juce::ValueTree& child, const juce::Identifier& name, const juce::var& value);

    /** Gives such a tree the properties and children of `source` (which is not used again by
        the caller), at once or kept as above. Caller holds stateLock. */
    void replaceStateTree (juce::ValueTree& tree, const juce::ValueTree& source);

    /** Sets such a value, at once or kept as above. Caller holds stateLock. */
    void setStateValue (juce::Value& value, const juce::var& newValue);

    /** The tree as it will be once every kept write is made: the tree itself when none waits,
        else a detached copy with them made. Caller holds stateLock. */
    juce::ValueTree stateChildAsWritten (const juce::ValueTree& child) const;

    /** The value as it will be once every kept write is made. Caller holds stateLock. */
    juce::var stateValueAsWritten (const juce::Value& value) const;

    /** Makes the kept writes, in the order they came. Message thread; elsewhere does nothing. */
    void applyStateChildWrites();

    std::atomic<bool> stateChildWritesPending { false };   // a write waits for the message thread

private:
    // Declared first so that it is released last of the members, after the parameter tree.
    std::unique_ptr<juce::MessageManagerLock> teardownLock;

public:
    Vantor_ParamProfile profile;
    juce::AudioProcessorValueTreeState parameters;
    juce::UndoManager undoManager { 30000, 30 };
    juce::StringArray paramIds;
    std::vector<juce::Identifier> paramIdentifiers;   // the same IDs pooled once: documents are keyed by them
    juce::ValueTree fxRackTree, uiStateTree, midiFxTree, veloCurveTree, scaleTree;
    juce::Value midiFxValue;
    juce::ValueTree mpenvMasterTree, arpMasterTree;
    juce::ValueTree presetNamePathTree;
    const juce::String stateType { "VANTOR" };
    juce::SparseSet<int> audioFxParamSet, midiFxParamSet, bottomWindowParamSet;
    juce::CriticalSection stateLock;
    bool paramsReady = false;

private:
    // Each table index's parameter and value, looked up once: the tree's own lookup compares
    // ID texts, and a save or restore reads or writes every parameter.
    std::vector<VantorParameter*> parameterAt;
    std::vector<std::atomic<float>*> rawValueAt;

    juce::uint64 heardOutsideDigest = 0;            // message thread
    std::optional<juce::uint64> outsideBeforeLoad;  // a musician's load still settling; message thread
    std::atomic<bool> restoreSettling { false };

    void setRackTreeDefaults();
    void setMidiFxTreeDefaults();

    /** One kept write: a property of `child`, all of `child` (from `source`), or `target`. */
    struct StateChildWrite
    {
        juce::ValueTree child;        // the live tree written; invalid for a value
        juce::Identifier name;        // the property; null when the whole tree is replaced
        juce::var value;              // the property's or the value's new content
        juce::ValueTree source;       // the replacement's properties and children
        std::optional<juce::Value> target;   // the live value written
    };

    /** Whether a write made now goes straight to its tree or value: on the message thread
        (after every kept write) or while the instance is being built. */
    bool writesGoStraight();

    /** Keeps a write, dropping the kept writes it makes pointless. */
    void keepWrite (StateChildWrite write);
    std::vector<StateChildWrite> stateChildWrites;   // kept writes, oldest first; under stateLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuParamBase)
};
