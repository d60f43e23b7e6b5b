// Restoring a state document: values, the version rule, the three locks, the tables and the
// closing steps, and the deferred preset load with its fade.
#include <gtest/gtest.h>
#include "StateTestHelpers.h"
#include "model/ZuTextGuard.h"

#include <thread>

namespace statetest
{
namespace
{
struct StateRestoreTest : ::testing::Test
{
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    VantorAudioProcessor& p = *processor;

    /** A document of a second instance whose every parameter is away from its default. */
    std::unique_ptr<juce::XmlElement> changedDocument()
    {
        VantorAudioProcessor other;
        for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
            other.setValueToValueTree (i, otherValue (other, i));
        return documentOf (other);
    }

    bool changedFromDefault (int index) const
    {
        return valueAt (p, index) != p.profile.getDefVal (index);
    }
};

TEST_F (StateRestoreTest, AttributesThatAreMissingOrNoNumberFallBack)
{
    auto doc = documentOf (p);
    const int vol = indexOf (p, "synth_mastervol");
    const float lo = p.profile.getMinVal (vol), hi = p.profile.getMaxVal (vol), def = p.profile.getDefVal (vol);
    p.setValueToValueTree (vol, otherValue (p, vol));

    struct Case { const char* text; float expected; };
    const Case cases[] = {
        { nullptr, def },            // missing: the catalogue default, not the current value
        { "nan", def }, { "inf", def }, { "-inf", def },
        { "1e300", hi }, { "-1e300", lo },
        { "word", juce::jlimit (lo, hi, 0.0f) },
    };

    for (const auto& c : cases)
    {
        p.setValueToValueTree (vol, otherValue (p, vol));
        if (c.text == nullptr)
            doc->removeAttribute ("synth_mastervol");
        else
            doc->setAttribute ("synth_mastervol", c.text);

        p.loadStateFromXML (doc.get());
        EXPECT_EQ (valueAt (p, vol), c.expected) << (c.text != nullptr ? c.text : "(missing)");
    }
}

TEST_F (StateRestoreTest, AnotherRootTagChangesNothingButStillClosesTheRestore)
{
    const int vol = indexOf (p, "synth_mastervol");
    p.setValueToValueTree (vol, otherValue (p, vol));
    const auto before = parameterSnapshot (p);

    auto doc = documentOf (p);
    doc->setTagName ("SOMETHING");
    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
        doc->setAttribute (p.paramIds[i], p.profile.getMaxVal (i));

    p.loadStateFromXML (doc.get());
    p.loadStateFromXML (nullptr);
    EXPECT_EQ (parameterSnapshot (p), before);
    EXPECT_FALSE (p.startupPhase);
    EXPECT_FALSE (p.stateLoading);
    EXPECT_TRUE (p.restoreResetPending);          // the next block stops what sounded before
    EXPECT_TRUE (p.isTimerRunning (21));

    // Bytes that are no chunk, and text that is no XML, change nothing and close nothing.
    VantorAudioProcessor fresh;
    const char garbage[] = "not a chunk at all";
    fresh.setStateInformation (garbage, (int) sizeof (garbage));
    fresh.setStateFromText ("just words, no markup");
    EXPECT_TRUE (fresh.startupPhase);
    EXPECT_FALSE (fresh.isTimerRunning (21));
}

TEST_F (StateRestoreTest, DocumentsBeforeVersion105LoseTheModSourceStates)
{
    struct Case { const char* version; bool old; };
    for (const auto& c : { Case { nullptr, true }, Case { "1.04", true }, Case { "1.05", false }, Case { "1.4", false } })
    {
        auto doc = documentOf (p);
        if (c.version == nullptr)
            doc->removeAttribute ("pluginVersion");
        else
            doc->setAttribute ("pluginVersion", c.version);
        for (int k = 1; k <= 7; ++k)
            doc->setAttribute ("settings_modsrcmpstate" + juce::String (k), 1.0);

        p.loadStateFromXML (doc.get());
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ (valueOf (p, "settings_modsrcmpstate" + juce::String (k)), c.old ? 0.0f : 1.0f)
                << (c.version != nullptr ? c.version : "(none)");
    }
}

// After the start-up phase a lock keeps its rack: exactly its index ranges, its trees and the
// lock itself. Parameters of the racks at later rows still load.
TEST_F (StateRestoreTest, LocksHoldBackTheirRackOnceStartUpIsOver)
{
    struct Case
    {
        const char* name;
        juce::ValueTree VantorAudioProcessor::* tree;
        const char* lockProperty;
        juce::Range<int> kept, extraKept;
        const char* stillLoads;
    };
    const Case cases[] = {
        { "MIDI rack", &VantorAudioProcessor::midiFxTree, "midifx_lock", { 569, 1126 }, { 1912, 1913 }, "fx_arpunit1_stepmod1" },
        { "audio rack", &VantorAudioProcessor::fxRackTree, "audiofx_lock", { 1126, 1912 }, { 1913, 1914 }, "fx_delay_mix_exp" },
        { "bottom panel", &VantorAudioProcessor::uiStateTree, "bottompanel_lock", { 568, 569 }, {}, "synth_mastervol" },
    };

    const auto doc = changedDocument();
    // The preset's own locks are never taken after start-up.
    for (auto* name : { "midifx_lock", "audiofx_lock" })
        doc->setAttribute (name, 0);
    doc->getChildByName ("midifx")->setAttribute ("midifx_order", "MIDIFX:11");
    doc->getChildByName ("fxrack_master")->setAttribute ("fx_order", "FxChain:101");
    doc->getChildByName ("scale")->setAttribute ("scale_map", "SCALE:1 1 1 1 1 1 1 1 1 1 1 1");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VantorAudioProcessor target;
        target.startupPhase = false;
        (target.*(c.tree)).setProperty (c.lockProperty, 1, nullptr);
        const auto before = parameterSnapshot (target);

        target.loadStateFromXML (doc.get());

        for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
        {
            if (c.kept.contains (i) || c.extraKept.contains (i))
            {
                ASSERT_EQ (valueAt (target, i), before[(size_t) i]) << target.paramIds[i];
            }
        }
        EXPECT_NE (valueOf (target, c.stillLoads), before[(size_t) indexOf (target, c.stillLoads)]);
        EXPECT_EQ ((int) (target.*(c.tree)).getProperty (c.lockProperty), 1);

        const bool midi = c.tree == &VantorAudioProcessor::midiFxTree;
        const bool audio = c.tree == &VantorAudioProcessor::fxRackTree;
        EXPECT_EQ (target.midiFxTree.getProperty ("midifx_order").toString(), midi ? "MIDIFX:" : "MIDIFX:11");
        EXPECT_EQ (target.midiFxScaleData.scaleMap[0], midi ? 0 : 1);
        EXPECT_EQ ((int) target.fxChainData.order.size(), audio ? 0 : 1);
    }
}

TEST_F (StateRestoreTest, DuringStartUpTheDocumentsLocksAreTakenAndNothingIsHeldBack)
{
    auto doc = changedDocument();
    doc->setAttribute ("midifx_lock", 1);
    doc->getChildByName ("uistate")->setAttribute ("bottompanel_lock", 1);
    p.fxRackTree.setProperty ("audiofx_lock", 1, nullptr);     // the running lock does not count yet
    doc->setAttribute ("audiofx_lock", 0);
    doc->getChildByName ("fxrack_master")->setAttribute ("audiofx_lock", 0);

    ASSERT_TRUE (p.startupPhase);
    p.loadStateFromXML (doc.get());

    for (int i : { 568, 569, 1125, 1126, 1911, 1912, 1913 })
        EXPECT_TRUE (changedFromDefault (i)) << p.paramIds[i];
    EXPECT_EQ ((int) p.midiFxTree.getProperty ("midifx_lock"), 1);
    EXPECT_EQ ((int) p.fxRackTree.getProperty ("audiofx_lock"), 0);
    EXPECT_EQ ((int) p.uiStateTree.getProperty ("bottompanel_lock"), 1);
    EXPECT_FALSE (p.startupPhase);

    // A later preset cannot lock anything: the running states stay.
    auto later = documentOf (p);
    later->setAttribute ("audiofx_lock", 1);
    later->getChildByName ("fxrack_master")->setAttribute ("audiofx_lock", 1);
    p.midiFxTree.setProperty ("midifx_lock", 0, nullptr);
    later->getChildByName ("midifx")->setAttribute ("midifx_lock", 1);
    p.loadStateFromXML (later.get());
    EXPECT_EQ ((int) p.fxRackTree.getProperty ("audiofx_lock"), 0);
    EXPECT_EQ ((int) p.midiFxTree.getProperty ("midifx_lock"), 0);
}

TEST_F (StateRestoreTest, PathPointsComeAsAWholeAndStayOnThePad)
{
    auto doc = documentOf (p);
    doc->removeAttribute ("rm_p1x");
    doc->setAttribute ("rm_p2x", 0.3);
    p.loadStateFromXML (doc.get());
    EXPECT_EQ (p.synthGlobalData.vecPathPoints[1][0], 0.0f);

    doc->setAttribute ("rm_p1x", "nan");
    doc->setAttribute ("rm_p3y", 7.0);
    doc->setAttribute ("rm_p4x", -2.0);
    doc->removeAttribute ("rm_p5y");
    p.loadStateFromXML (doc.get());
    const auto& path = p.synthGlobalData.vecPathPoints;
    EXPECT_EQ (path[0][0], 0.5f);
    EXPECT_FLOAT_EQ (path[1][0], 0.3f);
    EXPECT_EQ (path[2][1], 1.0f);
    EXPECT_EQ (path[3][0], 0.0f);
    EXPECT_EQ (path[4][1], 0.5f);
}

TEST_F (StateRestoreTest, TablesThatCannotBeReadNeverLeaveNonFiniteSamples)
{
    std::array<double, OscData::waveLength> wave {};
    wave.fill (0.5);
    wave[3] = std::numeric_limits<double>::quiet_NaN();
    wave[4] = std::numeric_limits<double>::infinity();
    wave[5] = 1.0e200;
    juce::MemoryBlock bytes (wave.data(), sizeof (wave));

    auto doc = documentOf (p);
    doc->setAttribute ("wtable1", bytes.toBase64Encoding());
    doc->setAttribute ("wtable2", "16384.abc");                   // damaged: silence
    doc->removeAttribute ("wtable3");                             // missing: unchanged
    doc->setAttribute ("mpetblstr1", "12.abcdefghijklmnop");      // damaged: unchanged
    // The model reads a whole wave from the front of a text that runs on; so must the check.
    doc->setAttribute ("wtable4", bytes.toBase64Encoding() + juce::String::repeatedString ("A", 14000));

    std::array<double, OscData::waveLength> third {};
    p.oscData.getWavetableData (third, 2);
    const auto envTable = p.stepSeqData.getMpEnvTabelStateAsString (0);

    p.loadStateFromXML (doc.get());

    std::array<double, OscData::waveLength> out {};
    p.oscData.getWavetableData (out, 0);
    for (double v : out)
        ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 1000.0);
    EXPECT_EQ (out[0], 0.5);
    EXPECT_EQ (out[3], 0.0);

    p.oscData.getWavetableData (out, 1);
    EXPECT_TRUE (std::all_of (out.begin(), out.end(), [] (double v) { return v == 0.0; }));

    p.oscData.getWavetableData (out, 2);
    EXPECT_EQ (out, third);

    p.oscData.getWavetableData (out, 3);
    for (double v : out)
        ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 1000.0);
    EXPECT_EQ (out[0], 0.5);
    EXPECT_EQ (p.stepSeqData.getMpEnvTabelStateAsString (0), envTable);
}

TEST_F (StateRestoreTest, TheRestoreClearsTheUndoHistoryAndRefreshesTheDisplays)
{
    const auto treeCaughtUp = [this] { return vantor::test::parameterTreeCaughtUp (p.parameters); };
    p.setValueToValueTree (indexOf (p, "synth_mastervol"), 0.2f);
    ASSERT_TRUE (vantor::test::pumpUntil (treeCaughtUp));
    p.setNewTransaction();
    p.setValueToValueTree (indexOf (p, "synth_mastervol"), 0.4f);
    ASSERT_TRUE (vantor::test::pumpUntil (treeCaughtUp));
    ASSERT_TRUE (p.undoManager.canUndo());

    p.stopTimer (2);
    p.stopTimer (4);
    p.modDisplayRequest = false;
    p.loadStateFromXML (documentOf (p).get());
    EXPECT_TRUE (p.modDisplayRequest);
    EXPECT_FALSE (p.isTimerRunning (2));        // the restore itself is no tweak and no undo step
    EXPECT_FALSE (p.isTimerRunning (4));

    p.timerCallback (15);
    EXPECT_TRUE (p.resetPending);
    // The tree has taken the restored values over before the history is cleared.
    EXPECT_TRUE (vantor::test::pumpUntil (treeCaughtUp) && vantor::test::flushMessages());
    p.timerCallback (21);
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_TRUE (p.isTimerRunning (20));
}

TEST_F (StateRestoreTest, APresetLoadFadesOutRestoresAndFadesBackIn)
{
    const int vol = indexOf (p, "synth_mastervol");
    constexpr double rate = 48000.0;
    constexpr int block = 480;                   // 10 ms
    p.prepareToPlay (rate, block);
    juce::AudioBuffer<float> audio (2, block);
    juce::MidiBuffer midi;

    VantorAudioProcessor other;
    other.setValueToValueTree (vol, otherValue (other, vol));
    auto first = documentOf (other);
    other.setValueToValueTree (vol, p.profile.getMinVal (vol));
    auto second = documentOf (other);

    p.loadingPreset (std::move (first));
    p.loadingPreset (std::move (second));         // the newer request replaces the first
    EXPECT_TRUE (p.isTimerRunning (6));
    EXPECT_EQ (valueAt (p, vol), p.profile.getDefVal (vol));

    p.processBlock (audio, midi);
    EXPECT_TRUE (p.presetFadeGains[0].isSmoothing());
    EXPECT_EQ (p.presetFadeGains[0].getTargetValue(), 0.0f);
    for (int b = 0; b < 8; ++b)
        p.processBlock (audio, midi);
    EXPECT_EQ (p.presetFadeGains[1].getCurrentValue(), 0.0f);     // 80 ms later: silent

    p.timerCallback (6);
    EXPECT_EQ (valueAt (p, vol), p.profile.getMinVal (vol));
    EXPECT_TRUE (p.isTimerRunning (7));

    p.timerCallback (7);
    p.processBlock (audio, midi);
    EXPECT_EQ (p.presetFadeGains[0].getTargetValue(), 1.0f);
    for (int b = 0; b < 8; ++b)
        p.processBlock (audio, midi);
    EXPECT_EQ (p.presetFadeGains[0].getCurrentValue(), 1.0f);

    // While a restore runs, a request is dropped without a fade.
    p.stateLoading = true;
    p.loadingPreset (documentOf (p));
    p.stateLoading = false;
    p.processBlock (audio, midi);
    EXPECT_FALSE (p.presetFadeGains[0].isSmoothing());
    EXPECT_EQ (p.presetFadeGains[0].getTargetValue(), 1.0f);
}

// A host may take the state while the musician's preset load waits for its fade, on a thread of
// its own while its other thread holds the editor's events. The state holds the preset: the load
// is made there. The fade goes on, and the timer finds nothing left to load.
TEST_F (StateRestoreTest, AStateTakenWhileAPresetLoadWaitsForItsFadeHoldsThePreset)
{
    const int vol = indexOf (p, "synth_mastervol");
    const float chosen = p.profile.getMinVal (vol), def = p.profile.getDefVal (vol);
    VantorAudioProcessor other;
    other.setValueToValueTree (vol, chosen);
    ASSERT_TRUE (p.loadingPreset (documentOf (other)));

    juce::MemoryBlock state;
    std::thread host ([&] { p.getStateInformation (state); });
    host.join();
    const auto taken = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (taken, nullptr);
    EXPECT_EQ ((float) taken->getDoubleAttribute ("synth_mastervol"), chosen) << "the state missed the preset chosen";
    EXPECT_EQ (valueAt (p, vol), chosen);

    // Changed after the state was taken: a second load on the timer would bring the preset back.
    p.setValueToValueTree (vol, def);
    p.timerCallback (6);
    EXPECT_EQ (valueAt (p, vol), def) << "the preset was loaded a second time";
    EXPECT_TRUE (p.isTimerRunning (7)) << "the fade does not come back in";
}

// A crafted document must not take the host down: nesting far deeper than any saved state, or
// a declared entity that expands into itself, made the framework's parser recurse until the
// stack ran out, and an instruction followed by text inside an element made it loop for ever.
// Such text is refused before it is parsed, and nothing changes.
TEST_F (StateRestoreTest, TextThatWouldNestTheParserTooDeepIsRefusedUnread)
{
    p.setValueToValueTree (indexOf (p, "synth_ampenv_rel"), 1.0f);
    const auto before = chunkOf (p);
    p.startupPhase = true;

    juce::String deep ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANTOR synth_ampenv_rel=\"0\">");
    deep << juce::String::repeatedString ("<a>", 200000);
    const juce::String recursiveEntity ("<!DOCTYPE VANTOR [<!ENTITY e \"x&e;\">]><VANTOR presetName=\"&e;\"/>");

    const juce::String endlessInstruction ("<VANTOR synth_ampenv_rel=\"0\"><?p?>text</VANTOR>");

    for (const auto& text : { deep, recursiveEntity, endlessInstruction })
    {
        juce::MemoryOutputStream chunk;
        chunk.writeInt (0x21324356);
        chunk.writeInt ((int) text.getNumBytesAsUTF8() + 1);
        chunk.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);

        p.setStateInformation (chunk.getData(), (int) chunk.getDataSize());
        p.setStateFromText (text);
        EXPECT_EQ (chunkOf (p), before);
        EXPECT_TRUE (p.startupPhase) << "a refused chunk runs no closing steps";
    }
}

// A host that restores on its own thread while the message thread saves: both go through the
// state lock, so each save sees one whole document.
TEST_F (StateRestoreTest, ARestoreOnAHostThreadDoesNotRaceASave)
{
    auto doc = changedDocument();
    doc->getChildByName ("arp_master")->getChildElement (0)->getChildElement (0)->setAttribute ("note1", 1);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*doc, chunk);

    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        for (int n = 0; n < 6; ++n)
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        done = true;
    });

    int saves = 0;
    while (! done || saves == 0)
    {
        juce::String text;
        p.getStateAsText (text);
        const auto parsed = juce::XmlDocument::parse (text);
        ASSERT_NE (parsed, nullptr);
        ASSERT_EQ (parsed->getNumChildElements(), 7);
        ++saves;
    }
    host.join();
    EXPECT_EQ (chunkOf (p), chunkOf (p));
}

// A host that restores on its own thread must leave the trees and values the editor listens to
// (preset name and information, scale, both racks, the editor trees) to the message thread:
// their listener lists take one thread at a time and the editor reads them without a lock.
// The message thread reads them meanwhile; every listener call it sees must come on the
// message thread, a save right after the restore must return the restored document, and the
// next poll of the message thread makes the trees the document's. (Also run under
// ThreadSanitizer: the reads and the kept writes must not race.)
TEST_F (StateRestoreTest, ARestoreOnAHostThreadLeavesTheEditorTreesToTheMessageThread)
{
    struct ThreadRecorder : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { record(); }
        void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { record(); }
        void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { record(); }
        void record()
        {
            ++calls;
            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++offMessageThread;
        }
        std::atomic<int> calls { 0 }, offMessageThread { 0 };
    } recorder;

    p.startupPhase = false;
    // Listeners belong to a tree handle: these handles live as long as the test.
    std::vector<juce::ValueTree> trees { p.uiStateTree, p.fxRackTree, p.scaleTree, p.arpMasterTree, p.veloCurveTree,
                                         p.mpenvMasterTree, p.midiFxTree, p.presetNamePathTree, p.presetInfo };
    for (auto& tree : trees)
        tree.addListener (&recorder);

    auto doc = documentOf (p);
    doc->setAttribute ("presetName", "From the host");
    doc->setAttribute ("preset_author", "Host");
    doc->getChildByName ("uistate")->setAttribute ("macroname1", "Sweep");
    doc->getChildByName ("fxrack_master")->setAttribute ("fx_order", "FxChain:101 150");
    doc->getChildByName ("scale")->setAttribute ("scale_map", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    doc->getChildByName ("midifx")->setAttribute ("midifx_order", "MIDIFX:20 10");
    doc->getChildByName ("arp_master")->getChildElement (0)->getChildElement (3)->setAttribute ("note2", 1);
    doc->getChildByName ("mpenv_master")->getChildElement (1)->getChildElement (0)->setAttribute ("yfactor", 0.25);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*doc, chunk);

    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        for (int n = 0; n < 4; ++n)
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        done = true;
    });

    // What an open editor does meanwhile: read the trees and values it shows.
    juce::String seen;
    while (! done)
    {
        for (const auto& tree : trees)
            seen = tree.getProperty ("preset_n").toString() + tree.getProperty ("macroname1").toString()
                   + tree.getProperty ("fx_order").toString() + juce::String (tree.getNumChildren());
        seen = p.getPresetName() + p.midiFxValue.toString();
    }
    host.join();

    EXPECT_EQ (recorder.offMessageThread.load(), 0) << "a listener was called on the host's thread";

    // A save before the message thread has run sees the restored document all the same.
    const auto saved = documentOf (p);
    EXPECT_EQ (saved->getStringAttribute ("presetName"), "From the host");
    EXPECT_EQ (saved->getStringAttribute ("preset_author"), "Host");
    for (const auto* tag : { "uistate", "fxrack_master", "scale", "midifx", "arp_master", "mpenv_master", "velocurve" })
        EXPECT_TRUE (saved->getChildByName (tag)->isEquivalentTo (doc->getChildByName (tag), false)) << tag;

    // What the restore posted to the message thread has run.
    vantor::test::pumpUntil ([&] { return p.getPresetName() == "From the host" && recorder.calls.load() > 0; });
    vantor::test::flushMessages();
    EXPECT_EQ (recorder.offMessageThread.load(), 0);
    EXPECT_GT (recorder.calls.load(), 0);
    EXPECT_EQ (p.getPresetName(), "From the host");
    EXPECT_EQ (p.uiStateTree["macroname1"].toString(), "Sweep");
    EXPECT_EQ (p.fxRackTree["fx_order"].toString(), "FxChain:101 150");
    EXPECT_EQ (p.scaleTree["scale_map"].toString(), "SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    EXPECT_EQ (p.arpMasterTree.getChild (0).getChild (3)["note2"].toString(), "1");
    EXPECT_EQ (p.midiFxValue.toString(), "MIDIFX:20 10");
    EXPECT_EQ (p.presetInfo["preset_author"].toString(), "Host");
    EXPECT_EQ (chunkOf (p), chunkOf (p));

    for (auto& tree : trees)
        tree.removeListener (&recorder);
}

// A host that restores a state and renders straight away (an offline bounce) gets the MIDI
// effects of that state from the first block, without waiting for the message thread.
TEST_F (StateRestoreTest, TheRestoredMidiEffectChainPlaysFromTheFirstBlock)
{
    VantorAudioProcessor other;
    other.midiFxTree.setProperty ("midifx_order", "MIDIFX:80", nullptr);
    const auto chunk = chunkOf (other);

    p.prepareToPlay (48000.0, 256);
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());

    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    p.processBlock (audio, midi);

    EXPECT_TRUE (p.midiFxEngine.arpHoldsNotes());
}
} // namespace
} // namespace statetest

namespace statetest
{
namespace
{
// The name, author and scale label kept from a document are bounded: a chunk with megabytes of
// author comes back in the next chunk with no more than the bound, while text within the bound,
// non-ASCII letters included, is kept as it was.
TEST_F (StateRestoreTest, NamesAuthorsAndLabelsKeptFromADocumentAreBounded)
{
    const auto huge = juce::String::repeatedString ("x", 8 * 1024 * 1024);
    const auto accents = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 1000);
    const auto atBound = juce::String::repeatedString ("a", vantor::maxPresetTextLength);
    const struct { const char* name; juce::String text, kept; } cases[] = {
        { "megabytes",        huge,                    huge.substring (0, vantor::maxPresetTextLength) },
        { "letters, not bytes", accents,               accents.substring (0, vantor::maxPresetTextLength) },
        { "one over",         atBound + "b",           atBound },
        { "at the bound",     atBound,                 atBound },
        { "short, non-ASCII", juce::CharPointer_UTF8 ("Ma\xc3\xaftre & \"fils\""), juce::CharPointer_UTF8 ("Ma\xc3\xaftre & \"fils\"") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto doc = documentOf (p);
        doc->setAttribute ("presetName", c.text);
        doc->setAttribute ("preset_author", c.text);
        doc->getChildByName ("midifx")->setAttribute ("midifx_scalelabel", c.text);
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (*doc, chunk);
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        ASSERT_TRUE (vantor::test::flushMessages());

        const auto back = documentOf (p);
        EXPECT_EQ (back->getStringAttribute ("preset_author"), c.kept);
        EXPECT_EQ (back->getStringAttribute ("presetName"), c.kept);
        EXPECT_EQ (back->getChildByName ("midifx")->getStringAttribute ("midifx_scalelabel"), c.kept);
        EXPECT_EQ (p.getPresetName(), c.kept);
    }
}
} // namespace
} // namespace statetest
