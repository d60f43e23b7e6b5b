// What the host hears of a change: a load the musician starts in the editor (a preset from the
// browser, the menu or the arrows, the initial sound, a rack or unit preset, the plug-in's own
// undo and redo) is an edit, reported as each value it changed, once, after the load, and one
// display update when anything outside the parameters changed; an edit outside the parameters
// (a name, a curve, a table, a rack) is one display update when the gesture ends; a restore of
// the host's reports no value. A host marks its project modified only from these reports.

#include "gui/EditorFixture.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "plugin/HostReportMute.h"
#include "plugin/MusicianLoadReport.h"
#include "tests/MessageLoopUntil.h"
#include "tests/PollUntil.h"
#include "tools/common/RunWithTemporaryHome.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <map>
#include <thread>

namespace
{
using Editor = VantorAudioProcessorEditor;

/** Stands in for the host: listens to the processor as the host wrapper does, drops what the
    plug-in's side of the host callback drops during a restore, and counts display updates,
    whether asked for through the framework or by a restore's end. */
struct RecordingHost : juce::AudioProcessorListener
{
    std::map<int, float> values;       // the last value reported per parameter index
    int reports = 0, displayUpdates = 0;
    std::atomic<bool> offMessageThread { false };

    // A host may read every value when one comes (to redraw its controls, or keep an undo step
    // of its own): what it reads then, as one digest per report. A load reported as it goes
    // shows it the values half loaded.
    std::function<juce::uint64()> readValues;
    std::vector<juce::uint64> readAtReports;

    void forget()
    {
        values.clear();
        reports = displayUpdates = 0;
        offMessageThread = false;
        readAtReports.clear();
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
        {
            offMessageThread = true;
            return;
        }
        if (HostReportMute::dropsReportFrom (this))
            return;
        ++reports;
        values[index] = value;
        if (readValues)
            readAtReports.push_back (readValues());
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.parameterInfoChanged)
            ++displayUpdates;
    }

    static void displayRequested (void* host) { ++static_cast<RecordingHost*> (host)->displayUpdates; }
};

std::vector<float> valuesOf (VantorAudioProcessor& p)
{
    std::vector<float> v ((size_t) Vantor_ParamProfile::numParams);
    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
        p.getValueFromValueTree (v[(size_t) i], i);
    return v;
}

/** Every value, as one digest. */
juce::uint64 digestOfValues (VantorAudioProcessor& p)
{
    juce::uint64 digest = 14695981039346656037ull;
    for (const auto v : valuesOf (p))
        digest = (digest ^ (juce::uint64) std::bit_cast<juce::uint32> (v)) * 1099511628211ull;
    return digest;
}

struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }
    juce::File folder = createTemporaryHome ("vantor-heard");
};

/** A preset file holding the processor's state, with `changes` applied to its document. */
void writePreset (VantorAudioProcessor& p, const juce::File& file,
                  const std::function<void (juce::XmlElement&)>& changes = {})
{
    auto document = p.getXmlStateForSaveingPreset();
    if (changes)
        changes (document);
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (document.writeTo (file));
}

bool presetLoadSettled (VantorAudioProcessor& p, Editor& e)
{
    return ! p.isTimerRunning (6) && ! p.isTimerRunning (7) && ! e.isTimerRunning (Editor::presetChangedTimer);
}

/** Waits until a load has finished, its restore settled and the edit poll has looked again. */
void settle (EditorFixture& f)
{
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return presetLoadSettled (*f.processor, *f.editor); }));
    ASSERT_TRUE (EditorFixture::pumpPastTimers (700));
}

struct HostHears : ::testing::Test
{
    void SetUp() override { HostReportMute::setDisplayRequest (&RecordingHost::displayRequested); }
    void TearDown() override
    {
        HostReportMute::setDisplayRequest (nullptr);
        juce::ModifierKeys::currentModifiers = {};
    }
};

enum class Values
{
    none,              // no value changes, none is reported
    changedOnes,       // each value that changed is reported once with its new value, no other
    restoredSilently   // values change, none is reported: the host restored them
};

TEST_F (HostHears, EachKindOfChangeAsAHostMarksItsProjectModifiedFromIt)
{
    TempFolder temp;
    EditorFixture f;
    auto& p = *f.processor;
    auto& e = *f.editor;
    p.presetFolderValue = temp.folder.getFullPathName();

    const auto index = [&p] (const char* id) { return p.profile.getParamIndexFromString (id); };
    const auto setPlain = [&p, &index] (juce::XmlElement& d, const char* id, double value)
    {
        ASSERT_GE (index (id), 0) << id;
        d.setAttribute (id, value);
    };
    const auto threeKnobs = [&] (juce::XmlElement& d)
    {
        // Each in its range and away from its default, or the load would change fewer.
        setPlain (d, "synth_mastervol", 0.3);
        setPlain (d, "synth_filter1_cf", 0.4);
        setPlain (d, "lfo2_rate", 0.75);
    };

    // Menu order: A/1, A/2, A/3, B/3. B's "3 Three Knobs" is A's with one envelope point moved,
    // and the same name, since a loaded preset is named by its file.
    writePreset (p, temp / "A/1 Start.vantor");
    writePreset (p, temp / "A/2 Same Sound.vantor");
    writePreset (p, temp / "A/3 Three Knobs.vantor", threeKnobs);
    writePreset (p, temp / "B/3 Three Knobs.vantor", [&] (juce::XmlElement& d)
    {
        threeKnobs (d);
        auto* point = d.getChildByName ("mpenv_master")->getChildElement (0)->getChildElement (0);
        ASSERT_NE (point, nullptr);
        point->setAttribute ("yfactor", 0.37);
    });
    (temp / "broken.vantor").replaceWithText ("<VANTOR presetName=");

    // Rack and unit presets, each of which changes more than one value (their own part of the
    // state is written with the values of the moment, which are then set back).
    const auto setPlainValues = [&p] (std::initializer_list<std::pair<const char*, float>> values)
    {
        for (auto [id, plain] : values)
        {
            auto& param = *p.parameters.getParameter (id);
            param.setValueNotifyingHost (param.convertTo0to1 (plain));
        }
    };
    const auto makeFolderOf = [] (const juce::File& file) { ASSERT_TRUE (file.getParentDirectory().createDirectory()); };

    // A MIDI rack: a transposer 5 semitones up and an arpeggiator with a shorter gate.
    const auto rackPreset = temp / "Racks/Up Five.vantormfx";
    auto& rack = *e.getMainPanel()->getMidiFxRack();
    const auto showMidiRack = [&] (const char* order)
    {
        p.midiFxTree.setProperty ("midifx_order", order, nullptr);
        rack.getContentPanel()->recallMidiFxState (true);
    };
    makeFolderOf (rackPreset);
    showMidiRack ("MIDIFX:20 80");
    setPlainValues ({ { "fx_tp", 5.0f }, { "fx_arpunit1_gate", 0.5f } });
    ASSERT_TRUE (rack.writePresetFile (rackPreset).wasOk());

    // The arpeggiator alone (it sits in the rack once the rack preset is loaded): gate, octaves
    // and shuffle.
    const auto arpPreset = temp / "Arps/Wide.midifxarp";
    auto& arp = rack.getContentPanel()->arpPanel;
    makeFolderOf (arpPreset);
    setPlainValues ({ { "fx_arpunit1_gate", 0.25f }, { "fx_arpunit1_oct", 2.0f }, { "fx_arpunit1_shuffle", 0.5f } });
    ASSERT_TRUE (arp.getXmlStateForSaveingPreset ("Wide").writeTo (arpPreset));
    setPlainValues ({ { "fx_tp", 0.0f }, { "fx_arpunit1_gate", 1.0f }, { "fx_arpunit1_oct", 0.0f }, { "fx_arpunit1_shuffle", 0.0f } });
    showMidiRack ("MIDIFX:");

    // An audio rack: a delay, minimised, with more feedback and a shorter time.
    const auto audioRackPreset = temp / "Audio Racks/Echo.vantorafx";
    auto& audioRack = *e.getMainPanel()->getAudioFxRack();
    {
        makeFolderOf (audioRackPreset);
        auto& units = *audioRack.getContentPanel();
        units.addMidiFxItem (fxDelay, 0);
        units.delayPanel.minimizeButton.setToggleState (true, juce::sendNotificationSync);
        setPlainValues ({ { "fx_delay_fb", 0.8f }, { "fx_delay_time", 0.3f } });
        ASSERT_TRUE (audioRack.writePresetFile (audioRackPreset).wasOk());
        units.deleteAll();
        setPlainValues ({ { "fx_delay_fb", 0.5f }, { "fx_delay_time", 0.55f } });
    }

    ASSERT_TRUE (e.loadPresetFromBrowser (temp / "A/1 Start.vantor"));
    settle (f);

    RecordingHost host;
    host.readValues = [&p] { return digestOfValues (p); };
    p.addListener (&host);

    auto* cutoff = p.parameters.getParameter ("synth_filter1_cf");
    const auto turnKnob = [cutoff]
    {
        cutoff->beginChangeGesture();
        cutoff->setValueNotifyingHost (cutoff->getValue() > 0.5f ? 0.25f : 0.75f);
        cutoff->endChangeGesture();
    };
    const auto macroName = [&p] (const char* name) { p.uiStateTree.setProperty ("macroname1", name, nullptr); };
    const auto chunk = [] { VantorAudioProcessor other; juce::MemoryBlock b; other.getStateInformation (b); return b; }();

    // A rack's presets are loaded from its page: the musician opens it first, as an edit of its own.
    const auto showPage = [&f] (float page) { f.setAsHost ("bottomwndw_sel", f.parameter ("bottomwndw_sel").convertTo0to1 (page)); };
    const auto midiPage = [&] { showPage (1.0f); };
    const auto audioPage = [&] { showPage (2.0f); };

    struct Row
    {
        const char* what;
        std::function<void()> run;
        Values values;
        int displayUpdates;
        int changes = -1;                   // how many values change, where the row knows
        std::function<void()> before = {};  // done before the change is watched
    };
    const Row rows[] = {
        // The musician's loads.
        { "\">\" to a preset with the same values and another name", [&] { e.presetArrow (1); }, Values::none, 1 },
        { "\">\" to a preset with three other values", [&] { e.presetArrow (1); }, Values::changedOnes, 1, 3 },
        { "the menu, to a preset that differs in one envelope point", [&] { e.menuItemSelected (4); }, Values::none, 1 },
        { "the browser, the same preset again", [&] { e.loadPresetFromBrowser (temp / "B/3 Three Knobs.vantor"); }, Values::none, 0 },
        { "the browser, a file that does not load", [&] { e.loadPresetFromBrowser (temp / "broken.vantor"); }, Values::none, 0 },
        { "a knob turned", turnKnob, Values::changedOnes, 0, 1 },
        { "VANTOR's undo", [&] { e.triggerUndoRedo (0); }, Values::changedOnes, 0, 1 },
        { "VANTOR's redo", [&] { e.triggerUndoRedo (1); }, Values::changedOnes, 0, 1 },
        { "Initialize All Param Values", [&] { e.menuItemSelected (100000003); }, Values::changedOnes, 1 },
        { "a MIDI rack preset", [&]
          {
              juce::PopupMenu menu;
              rack.addFilesToMenu (menu, rackPreset.getParentDirectory().getFullPathName());
              rack.midiFxMenuHandler (ZuMidiFX_MainPanel::firstPresetId);
          }, Values::changedOnes, 1, 2, midiPage },
        { "an arpeggiator preset", [&]
          {
              juce::PopupMenu menu;
              arp.addFilesToMenu (menu, arpPreset.getParentDirectory().getFullPathName());
              arp.menuHandler (ZuMidiFxPanelBase::firstPresetId);
          }, Values::changedOnes, 0, 3 },
        { "an audio rack preset", [&]
          {
              juce::PopupMenu menu;
              audioRack.addFilesToMenu (menu, audioRackPreset.getParentDirectory().getFullPathName());
              audioRack.midiFxMenuHandler (ZuRackFx_MainPanel::firstPresetId);
          }, Values::changedOnes, 1, 2, audioPage },

        // Edits outside the parameters: one display update each, when the gesture ends.
        { "a macro renamed", [&] { macroName ("Growl"); }, Values::none, 1 },
        { "the preset's author and rating edited", [&]
          {
              p.presetInfo.setProperty ("preset_author", "Someone", nullptr);
              p.presetInfo.setProperty ("preset_rating", 400001, nullptr);
          }, Values::none, 1 },
        { "an envelope point dragged", [&]
          {
              juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
              auto point = p.mpenvMasterTree.getChild (0).getChild (0);
              for (double y : { 0.2, 0.4, 0.6 })
              {
                  point.setProperty ("yfactor", y, nullptr);
                  ASSERT_TRUE (EditorFixture::pumpPastTimers (300));
              }
              EXPECT_EQ (host.displayUpdates, 0) << "nothing while the button is held";
              juce::ModifierKeys::currentModifiers = {};
          }, Values::none, 1 },
        { "a step shape drawn", [&]
          {
              std::vector<float> shape ((size_t) StepSeqData::envTableSize, 0.5f);
              p.stepSeqData.storeEnvTable (1, shape.data(), (int) shape.size());
          }, Values::none, 1 },
        { "a wavetable imported", [&]
          {
              std::array<double, OscData::waveLength> wave {};
              for (size_t i = 0; i < wave.size(); ++i)
                  wave[i] = i < wave.size() / 2 ? 0.5 : -0.5;
              p.oscData.setWavetableData (wave, 2);
          }, Values::none, 1 },
        { "the velocity curve edited", [&] { p.veloCurveTree.getChild (0).setProperty ("yfactor", 0.8, nullptr); }, Values::none, 1 },
        { "the scale map edited", [&] { p.scaleTree.setProperty ("scale_map", "SCALE:1 0 1 0 1 1 0 1 0 1 0 1", nullptr); }, Values::none, 1 },
        { "the vector path moved", [&] { p.synthGlobalData.vecPathPoints[2][0] = 0.25f; }, Values::none, 1 },
        { "an audio effect added", [&] { p.fxRackTree.setProperty ("fx_order", "FxChain:100", nullptr); }, Values::none, 1 },
        { "the audio rack locked", [&] { p.fxRackTree.setProperty ("audiofx_lock", 1, nullptr); }, Values::none, 1 },
        { "two edits between two looks", [&] { macroName ("Grit"); macroName ("Grind"); }, Values::none, 1 },
        { "a rack scrolled: a view, no edit", [&] { p.fxRackTree.setProperty ("viewposfactorx", 0.5, nullptr); }, Values::none, 0 },

        // The host's own restore: no edit.
        { "the host's state", [&] { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); }, Values::restoredSilently, 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        if (row.before)
        {
            row.before();
            settle (f);
        }
        host.forget();
        const auto before = valuesOf (p);
        row.run();
        settle (f);
        const auto after = valuesOf (p);

        std::map<int, float> changed;
        for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
            if (after[(size_t) i] != before[(size_t) i])
            {
                auto* param = p.parameters.getParameter (p.paramIds[i]);   // the host knows it by its own index
                changed[param->getParameterIndex()] = param->getValue();
            }

        EXPECT_FALSE (host.offMessageThread.load()) << "a report came from another thread";
        const auto valuesNow = digestOfValues (p);
        EXPECT_EQ (std::count (host.readAtReports.begin(), host.readAtReports.end(), valuesNow), (long) host.readAtReports.size())
            << "a host that reads the values when one comes reads them half changed";
        EXPECT_EQ (host.displayUpdates, row.displayUpdates);
        switch (row.values)
        {
            case Values::none:
                EXPECT_TRUE (changed.empty()) << changed.size() << " values changed";
                EXPECT_EQ (host.reports, 0);
                break;
            case Values::changedOnes:
                EXPECT_FALSE (changed.empty());
                if (row.changes >= 0)
                {
                    EXPECT_EQ ((int) changed.size(), row.changes);
                }
                EXPECT_EQ (host.values, changed) << "each changed value with its new value, and no other";
                EXPECT_EQ (host.reports, (int) changed.size()) << "each once";
                break;
            case Values::restoredSilently:
                EXPECT_FALSE (changed.empty());
                EXPECT_EQ (host.reports, 0);
                break;
        }
    }

    // A load reported as an edit is still no tweak of the loaded preset.
    host.forget();
    ASSERT_TRUE (e.loadPresetFromBrowser (temp / "A/3 Three Knobs.vantor"));
    settle (f);
    EXPECT_FALSE (p.presetNameValue.toString().containsChar ('*')) << p.presetNameValue.toString();
    EXPECT_GT (host.reports, 0);

    p.removeListener (&host);
}

// The host restores its own state from a thread of its own while a load of the musician's is
// still running on the message thread: what differs when the load ends is the host's restore,
// no edit, and nothing is reported.
TEST_F (HostHears, AHostRestoreFromItsOwnThreadDuringAMusiciansLoadMakesTheLoadReportNothing)
{
    EditorFixture f;
    auto& p = *f.processor;
    const auto plain = [&p] (const char* id) { auto& param = *p.parameters.getParameter (id); return param.convertFrom0to1 (param.getValue()); };
    const auto setPlain = [&p] (const char* id, float value)
    {
        auto& param = *p.parameters.getParameter (id);
        param.setValueNotifyingHost (param.convertTo0to1 (value));
    };
    const auto hostsChunk = [] { VantorAudioProcessor other; other.setValueToValueTree (other.profile.getParamIndexFromString ("synth_mastervol"), 0.2f); juce::MemoryBlock b; other.getStateInformation (b); return b; }();

    RecordingHost host;
    p.addListener (&host);
    {
        const MusicianLoadReport load (p);
        setPlain ("lfo2_rate", 0.75f);

        std::atomic<bool> restored { false };
        std::thread hostThread ([&] { p.setStateInformation (hostsChunk.getData(), (int) hostsChunk.getSize()); restored = true; });
        const bool finished = vantor::test::pollUntil ([&] { return restored.load(); });
        hostThread.join();
        ASSERT_TRUE (finished);
    }
    settle (f);

    EXPECT_FLOAT_EQ (plain ("synth_mastervol"), 0.2f) << "the host's state is the one in place";
    EXPECT_EQ (host.reports, 0) << "the load reported the host's restore as the musician's edit";
    p.removeListener (&host);
}

// Two instances load at once, playing meanwhile: each host hears its own instance's values, all
// from the message thread, and the audio threads go on rendering through the loads.
TEST_F (HostHears, TwoPlayingInstancesLoadingAtOnceEachReportTheirOwnValues)
{
    TempFolder temp;
    EditorFixture a, b;
    const juce::String ids[] = { "synth_mastervol", "lfo2_rate" };
    writePreset (*a.processor, temp / "Louder.vantor", [&] (juce::XmlElement& d) { d.setAttribute (ids[0], 0.2); });
    writePreset (*b.processor, temp / "Faster.vantor", [&] (juce::XmlElement& d) { d.setAttribute (ids[1], 7.0); });

    RecordingHost hostA, hostB;
    a.processor->addListener (&hostA);
    b.processor->addListener (&hostB);

    std::atomic<bool> playing { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::vector<std::thread> audio;
    for (auto* p : { a.processor.get(), b.processor.get() })
    {
        p->prepareToPlay (48000.0, 256);
        audio.emplace_back ([p, &playing, &blocks, &finite]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            while (playing)
            {
                buffer.clear();
                p->processBlock (buffer, midi);
                midi.clear();
                for (int c = 0; c < 2; ++c)
                    for (int s = 0; s < 256; ++s)
                        if (! std::isfinite (buffer.getSample (c, s)))
                            finite = false;
                ++blocks;
                std::this_thread::yield();
            }
        });
    }

    ASSERT_TRUE (a.editor->loadPresetFromBrowser (temp / "Louder.vantor"));
    ASSERT_TRUE (b.editor->loadPresetFromBrowser (temp / "Faster.vantor"));
    const int blocksAtLoad = blocks;
    settle (a);
    settle (b);
    EXPECT_GT (blocks.load(), blocksAtLoad) << "the audio went on through the loads";
    playing = false;
    for (auto& t : audio)
        t.join();
    EXPECT_TRUE (finite.load());

    const auto expect = [] (RecordingHost& host, EditorFixture& f, const juce::String& id)
    {
        auto* param = f.processor->parameters.getParameter (id);
        EXPECT_FALSE (host.offMessageThread.load());
        EXPECT_EQ (host.values, (std::map<int, float> { { param->getParameterIndex(), param->getValue() } })) << id;
        EXPECT_EQ (host.reports, 1);
        EXPECT_EQ (host.displayUpdates, 1) << "the preset's name";
    };
    expect (hostA, a, ids[0]);
    expect (hostB, b, ids[1]);

    a.processor->removeListener (&hostA);
    b.processor->removeListener (&hostB);
}
} // namespace

// A host that reopens a project restores the state, then the musician opens the editor: the
// editor tidies some of the state as it shows it (an empty rack order, the names of envelope
// points), which is no edit of the musician's and must not mark the project modified.
TEST_F (HostHears, OpeningTheEditorOnARestoredStateIsNoEdit)
{
    EditorFixture f;
    auto& p = *f.processor;
    const auto chunk = [] { VantorAudioProcessor saved; juce::MemoryBlock b; saved.getStateInformation (b); return b; }();

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round == 0 ? "the first editor on the restored state" : "an editor opened again");
        f.closeEditor();
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        ASSERT_TRUE (EditorFixture::pumpPastTimers (700));

        RecordingHost host;
        p.addListener (&host);
        f.openEditor();
        ASSERT_TRUE (EditorFixture::pumpPastTimers (1200));
        EXPECT_EQ (host.displayUpdates, 0);
        EXPECT_EQ (host.reports, 0);

        // An edit made once the editor shows is still heard.
        p.uiStateTree.setProperty ("macroname1", round == 0 ? "Growl" : "Grit", nullptr);
        ASSERT_TRUE (EditorFixture::pumpPastTimers (700));
        EXPECT_EQ (host.displayUpdates, 1);
        p.removeListener (&host);
    }
}
