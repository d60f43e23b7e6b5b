/*
 * Checks how a single-cycle audio file becomes a unit's 2,048-value table, from the reader up to
 * the sound. Test files are written to a temporary folder and then loaded through a wave display,
 * dropped on it, stepped to with its arrows, or given directly to SingleCycleImport. Results are
 * read back from OscData, from the display's path and sample buffer, and from the "lastdir"
 * setting that the arrows depend on. Most tests first store a known wave, so that a refusal, which
 * must leave the table alone, can be told from an import. Tests on messages and the factory folder
 * need the editor's own page with the vector section showing.
 */
#include "gui/EditorFixture.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/vector/Vantor_VecOscPanel.h"
#include "model/OscData.h"
#include "gui/vector/VecWaveFiles.h"

namespace
{
using Table = Vantor_VecOscPanel::Table;

/** A bound vector page of its own on the fixture's processor; unit 1's display imports. */
struct ImportRig
{
    explicit ImportRig (EditorFixture& f)
        : osc (f.processor->oscData), settings (f.processor->vecBookmarks),
          page (f.processor->synthGlobalData, f.processor->oscData, f.processor->vecBookmarks)
    {
        host.setBounds (0, 0, 562, 346);
        host.addAndMakeVisible (page);
        page.setBounds (host.getLocalBounds());
        page.setAttachments (f.processor->parameters);
        page.colorMapping();
        // A known wave to tell an import from no import.
        marker.fill (0.125);
        osc.setWavetableData (marker, unit);
    }

    Table table() const
    {
        Table t;
        osc.getWavetableData (t, unit);
        return t;
    }

    VecUnitWavePanel& display() { return page.waveDisplays[(size_t) unit]; }
    // Exact comparison works because 0.125 has an exact binary form and a refused file must not
    // touch the table at all.
    bool unchanged() const { return table() == marker; }

    // Counts from 0, so this is the second display. Using a unit other than the first also shows
    // that the index is passed on.
    static constexpr int unit = 1;
    OscData& osc;
    // Copies of a ValueTree share their contents, so a change made here is a change to the
    // processor's own settings, and the display's writes can be read here.
    juce::ValueTree settings;
    juce::Component host;
    Vantor_VecOscPanel page;
    Table marker;
    VecWaveFiles files;
};

/** ±1.5 square: the first half of the frames up, the rest down. */
float square (int i, int frames) { return i < frames / 2 ? 1.5f : -1.5f; }
} // namespace

TEST (VecWaveImport, TablesFromEachRateAndLength)
{
    EditorFixture f;
    ImportRig rig (f);

    // 2,048 frames: value for value; a cycle louder than +-1 is scaled down as a whole to peak
    // at 1, its shape kept (the band-limited tables are normalised anyway, so it sounds the same).
    const auto exact = rig.files.write ("exact.wav", 2048, 44100.0, [] (int i, int) { return (float) i / 4096.0f; });
    rig.display().loadSample (exact);
    auto t = rig.table();
    EXPECT_DOUBLE_EQ (t[7], 7.0 / 4096.0);
    EXPECT_DOUBLE_EQ (t[2047], 2047.0 / 4096.0);
    EXPECT_EQ (rig.display().sampleBuffer.getNumSamples(), 2048);
    const auto loud = rig.files.write ("loud.wav", 2048, 44100.0, [] (int i, int) { return i == 7 ? 1.5f : (float) i / 4096.0f; });
    rig.display().loadSample (loud);
    t = rig.table();
    EXPECT_DOUBLE_EQ (t[7], 1.0);
    // The single sample of 1.5 sets the scale for the whole cycle: 2047 / 4096 / 1.5 is about
    // 0.3332.
    EXPECT_NEAR (t[2047], 2047.0 / 4096.0 / 1.5, 1e-9);

    const auto aiff = rig.files.write ("ramp.aif", 2048, 44100.0, [] (int i, int) { return (float) i / 4096.0f; });
    rig.display().loadSample (aiff);
    // The AIFF holds 24-bit integers with steps of about 1.2e-7, so this value is compared with a
    // tolerance.
    EXPECT_NEAR (rig.table()[2047], 2047.0 / 4096.0, 1e-6);

    // Other lengths are stretched to 2,048 values and limited to -1..1, whatever the rate: the
    // file holds one cycle, and its rate says nothing about its shape.
    struct Case { const char* name; int frames; double rate; };
    // The lengths include both accepted limits, 64 and 2,048 frames, and the rates differ for
    // equal lengths.
    const Case cases[] = {
        { "short.wav", 1000, 44100.0 },
        { "short48.wav", 1000, 48000.0 },
        { "long22.wav", 2048, 22050.0 },
        { "tiny.wav", 64, 44100.0 },
    };
    for (const auto& c : cases)
    {
        const auto file = rig.files.write (c.name, c.frames, c.rate, [&c] (int i, int) { return square (i, c.frames); });
        rig.display().loadSample (file);
        t = rig.table();
        EXPECT_EQ (rig.display().sampleBuffer.getNumSamples(), c.frames) << c.name;
        EXPECT_TRUE (std::all_of (t.begin(), t.end(), [] (double v) { return v >= -1.0 && v <= 1.0; })) << c.name;
        // The square's edge lands in the middle of the table (plus the interpolators' delay).
        EXPECT_NEAR (t[900], 1.0, 1e-6) << c.name;
        // The edge belongs at 1024. In the 64-frame file one frame spans 32 table values, so 900
        // and 1200 lie almost four and more than five frames away from it, beyond the rounding of
        // the edge.
        EXPECT_NEAR (t[1200], -1.0, 1e-6) << c.name;
        // Close to the end of the table, where a stretch that ran out of input would fall away
        // from -1.
        EXPECT_NEAR (t[2040], -1.0, 1e-6) << c.name;
        // The sample buffer keeps the frames as they were read: still at 1.5, neither limited nor
        // scaled.
        EXPECT_NEAR (rig.display().sampleBuffer.getSample (0, c.frames / 4), 1.5f, 0.01f) << c.name;
    }
}

TEST (VecWaveImport, OnlyTheFirstChannelReachesTheTable)
{
    EditorFixture f;
    ImportRig rig (f);

    // Opposite channels give each mistake its own value: a mix of both would be 0 and the second
    // channel -0.5.
    const auto stereo = rig.files.write ("stereo.wav", 2048, 44100.0, [] (int, int c) { return c == 0 ? 0.5f : -0.5f; }, 2);
    rig.display().loadSample (stereo);
    auto t = rig.table();
    EXPECT_TRUE (std::all_of (t.begin(), t.end(), [] (double v) { return v == 0.5; }));

}

TEST (VecWaveImport, RejectedFilesChangeNothingButTheLastFolder)
{
    EditorFixture f;
    ImportRig rig (f);
    auto& d = rig.display();

    // Read, but rejected: "lastdir" and the current file move on, the wave stays.
    struct Case { const char* name; int frames; double rate; };
    // One frame below and one frame above the accepted range of 64 to 2,048.
    const Case rejected[] = { { "63.wav", 63, 44100.0 }, { "2049.wav", 2049, 44100.0 } };
    for (const auto& c : rejected)
    {
        // Removed on each pass, so that the value found afterwards was written by this load and
        // not by the one before.
        rig.settings.removeProperty ("lastdir", nullptr);
        const auto file = rig.files.write (c.name, c.frames, c.rate, [] (int, int) { return 0.5f; });
        // The writer returns an empty File when it fails, which would be refused for quite another
        // reason.
        ASSERT_TRUE (file.existsAsFile()) << c.name;
        d.loadSample (file);
        EXPECT_TRUE (rig.unchanged()) << c.name;
        EXPECT_EQ (d.currentFile, file) << c.name;
        EXPECT_EQ (rig.settings["lastdir"].toString(), rig.files.folder.getFullPathName()) << c.name;
    }

    // Not even looked at: a folder or three files dropped.
    const auto upper = rig.files.write ("UP.WAV", 2048, 44100.0, [] (int, int) { return 0.5f; });
    rig.settings.removeProperty ("lastdir", nullptr);
    d.filesDropped ({ rig.files.folder.getFullPathName() }, 5, 5);
    // "lastdir" stays absent after both drops, so a folder and a relative name are turned away
    // before loading begins, unlike the files above.
    d.filesDropped ({ "relative/name.wav" }, 5, 5);
    EXPECT_TRUE (rig.unchanged());
    EXPECT_FALSE (rig.settings.hasProperty ("lastdir"));

    // A damaged file with a readable extension: no reader, so only the folder moves on.
    const auto junk = rig.files.folder.getChildFile ("junk.wav");
    junk.replaceWithText ("not audio at all");
    d.loadSample (junk);
    EXPECT_TRUE (rig.unchanged());
    // The current file moves on even when no reader can be made for it, so the arrows continue
    // from the refused file.
    EXPECT_EQ (d.currentFile, junk);

    const auto first = rig.files.write ("first.wav", 2048, 44100.0, [] (int, int) { return 0.75f; });
    const auto second = rig.files.write ("second.wav", 2048, 44100.0, [] (int, int) { return -0.75f; });
    EXPECT_TRUE (d.isInterestedInFileDrag ({ first.getFullPathName() }));
    // Of several dropped files the first one counts. The three levels 0.75, -0.75 and 0.5 tell
    // which was taken.
    d.filesDropped ({ first.getFullPathName(), second.getFullPathName(), upper.getFullPathName() }, 0, 0);
    EXPECT_DOUBLE_EQ (rig.table()[0], 0.75);
    EXPECT_EQ (d.currentFile, first);
}

TEST (VecWaveImport, AFileCutShortChangesNothing)
{
    EditorFixture f;
    ImportRig rig (f);
    auto& d = rig.display();
    // With 1,000 frames, the kept sample buffer cannot be confused with the 2,048 frames the
    // shortened files declare.
    const auto previous = rig.files.write ("previous.wav", 1000, 44100.0, [] (int, int) { return -0.25f; });
    d.loadSample (previous);
    const auto before = rig.table();
    // The path is kept as text, so that a redraw can be found by comparing strings.
    const auto pathBefore = d.wavePath.toString();
    ASSERT_EQ (d.sampleBuffer.getNumSamples(), 1000);

    // The header still counts 2,048 frames; the file ends earlier. WAV frames here are 4 bytes,
    // AIFF frames 3.
    struct Case { const char* name; int bytesCut; };
    // 4096 / 4 and 3072 / 3 both remove 1,024 frames, half of the cycle. Cutting one byte from the
    // AIFF leaves its last frame with two of three bytes, the smallest loss there can be.
    const Case cases[] = { { "half.wav", 4096 }, { "lastframe.wav", 4 }, { "half.aif", 3072 }, { "lastframe.aif", 1 } };
    for (const auto& c : cases)
    {
        auto file = rig.files.write (c.name, 2048, 44100.0, [] (int, int) { return 0.5f; });
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        // Shrinking the block keeps its front, so the header still announces the full length.
        bytes.setSize (bytes.getSize() - (size_t) c.bytesCut);
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        d.loadSample (file);
        EXPECT_EQ (rig.table(), before) << c.name;
        EXPECT_EQ (d.sampleBuffer.getNumSamples(), 1000) << c.name;
        EXPECT_EQ (d.wavePath.toString(), pathBefore) << c.name;
    }

    // The whole file still imports.
    d.loadSample (rig.files.write ("whole.aif", 2048, 44100.0, [] (int, int) { return 0.5f; }));
    EXPECT_NEAR (rig.table()[2047], 0.5, 1e-6);
}

TEST (VecWaveImport, AReaderThatFailsLeavesTheResultUntouched)
{
    // Describes itself as an ordinary mono cycle of accepted length, so that the refusal can only
    // come from the failed read and not from a check of the header.
    struct FailingReader : juce::AudioFormatReader
    {
        FailingReader() : juce::AudioFormatReader (nullptr, "failing")
        {
            sampleRate = 44100.0;
            lengthInSamples = 2048;
            numChannels = 1;
            bitsPerSample = 32;
            usesFloatingPointData = true;
        }
        bool readSamples (int* const*, int, int, juce::int64, int) override { return false; }
    };

    FailingReader reader;
    SingleCycleImport::Result result;
    // A preset value shows whether read() wrote anything before it gave up; a result must be
    // filled only on success.
    result.table.fill (0.25);
    EXPECT_FALSE (SingleCycleImport::read (reader, result));
    EXPECT_TRUE (std::all_of (result.table.begin(), result.table.end(), [] (double v) { return v == 0.25; }));
    EXPECT_EQ (result.samples.getNumSamples(), 0);
}

TEST (VecWaveImport, StepButtonsWrapThroughTheLastFolder)
{
    EditorFixture f;
    ImportRig rig (f);
    auto& d = rig.display();
    // Each file holds one constant level, so the first table value tells which file is loaded. The
    // two formats are mixed to show that they share one list.
    const std::pair<const char*, float> waves[] = { { "a.wav", 0.1f }, { "b.aif", 0.2f }, { "c.wav", 0.3f } };
    for (auto [name, v] : waves)
        rig.files.write (name, 2048, 44100.0, [v] (int, int) { return v; });
    rig.files.folder.getChildFile ("notes.txt").replaceWithText ("skipped");
    // A folder whose name ends in .wav must not be listed as a wave.
    rig.files.folder.getChildFile ("sub.wav").createDirectory();

    const auto shown = [&] { return rig.table()[0]; };
    d.loadSample (rig.files.folder.getChildFile ("b.aif"));
    EXPECT_NEAR (shown(), 0.2, 1e-6);
    // Starting from b.aif, the click leads to c.wav, the next step wraps round to a.wav and the
    // step back wraps to c.wav again. The click is posted, so it needs a pump; the direct calls do
    // not.
    d.nextButton.triggerClick();
    EditorFixture::pump();
    EXPECT_NEAR (shown(), 0.3, 1e-6);
    d.arrowButtonClicked (true);
    EXPECT_NEAR (shown(), 0.1, 1e-6);
    d.arrowButtonClicked (false);
    EXPECT_NEAR (shown(), 0.3, 1e-6);
    // Three entries: the text file and the folder named like a wave were left out.
    EXPECT_EQ (d.stepList.size(), 3u);

    // A current file outside the folder: next is the first, previous the last.
    d.currentFile = juce::File ("/elsewhere/x.wav");
    d.arrowButtonClicked (true);
    EXPECT_NEAR (shown(), 0.1, 1e-6);
    d.currentFile = juce::File ("/elsewhere/x.wav");
    d.arrowButtonClicked (false);
    EXPECT_NEAR (shown(), 0.3, 1e-6);

    // Without a usable "lastdir" and without an editor above, the buttons do nothing.
    rig.osc.setWavetableData (rig.marker, ImportRig::unit);
    for (const juce::var& bad : { juce::var ("/no/such/folder"), juce::var ("relative/folder"), juce::var() })
    {
        rig.settings.setProperty ("lastdir", bad, nullptr);
        d.arrowButtonClicked (true);
        EXPECT_TRUE (rig.unchanged()) << bad.toString();
    }
}

TEST (VecWaveImport, StepButtonsFallBackToTheFactoryFolder)
{
    EditorFixture f;
    auto& section = f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel();
    f.setAsHost ("oscmode", f.parameter ("oscmode").convertTo0to1 (4.0f));   // the page is in the editor only while shown
    auto& page = section.vecOscPage;
    auto& d = page.waveDisplays[0];
    const auto factory = f.processor->configFolder.getChildFile ("VANTOR/Factory Waveforms");
    // The folder lies below the processor's configFolder, which the display reaches only through
    // the editor above it.
    EXPECT_EQ (d.factoryWaveFolder(), factory);

    f.processor->vecBookmarks.removeProperty ("lastdir", nullptr);
    d.arrowButtonClicked (true);   // no factory folder either: nothing
    EXPECT_EQ (d.currentFile, juce::File());

    factory.createDirectory();
    VecWaveFiles writer;
    const auto wave = writer.write ("saw.wav", 2048, 44100.0, [] (int i, int) { return (float) i / 2048.0f; });
    ASSERT_TRUE (wave.copyFileTo (factory.getChildFile ("saw.wav")));
    // With no current file, stepping back picks the last entry, here the only one.
    d.arrowButtonClicked (false);
    EXPECT_EQ (d.currentFile, factory.getChildFile ("saw.wav"));
    Table t;
    f.processor->oscData.getWavetableData (t, 0);
    EXPECT_DOUBLE_EQ (t[1024], 0.5);
    // Loading from the factory folder also records it, so later steps use it as the last folder.
    EXPECT_EQ (f.processor->vecBookmarks["lastdir"].toString(), factory.getFullPathName());
    // This folder is outside the writer's temporary one, so the test has to delete it itself.
    factory.deleteRecursively();
}

namespace
{
/** Level of one frequency in a signal (Goertzel). */
double levelAt (const float* s, int n, double freq, double rate)
{
    const double w = juce::MathConstants<double>::twoPi * freq / rate, c = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double s0 = s[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt (s1 * s1 + s2 * s2 - c * s1 * s2) / n;
}

/** Plays A4 on the vector section for a while; the second harmonic relative to the first. */
double secondHarmonicOfA4 (VantorAudioProcessor& p)
{
    constexpr int block = 512, blocks = 24;
    juce::AudioBuffer<float> out (2, block * blocks), buffer (2, block);
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
        if (b == blocks - 1)
            midi.addEvent (juce::MidiMessage::noteOff (1, 69), block - 1);
        // The same buffer is input and output of processBlock(), so the last block's sound has to
        // be removed before each call.
        buffer.clear();
        p.processBlock (buffer, midi);
        // Only the left channel is collected; the second channel of `out` is never filled or read.
        out.copyFrom (0, b * block, buffer, 0, 0, block);
    }
    const auto* s = out.getReadPointer (0) + 4 * block;
    const int n = 16 * block;
    // The floor of 1e-9 keeps silence from dividing by zero. The ratio is then 0, which the check
    // on the ramp would catch.
    return levelAt (s, n, 880.0, 44100.0) / juce::jmax (1e-9, levelAt (s, n, 440.0, 44100.0));
}
} // namespace

TEST (VecWaveImport, AnImportChangesWhatTheVectorSectionPlays)
{
    EditorFixture f;
    ImportRig rig (f);
    auto& p = *f.processor;
    p.setRateAndBufferSizeDetails (44100.0, 512);
    p.prepareToPlay (44100.0, 512);
    f.setAsHost ("oscmode", f.parameter ("oscmode").convertTo0to1 (4.0f));
    rig.page.initialize();   // every unit plays the rising ramp: strong even harmonics

    const double ramp = secondHarmonicOfA4 (p);
    // In a ramp the harmonics fall as 1/n, so the second is about half the first. The limit of 0.3
    // leaves room for what the signal path does to it, and also proves that something sounded.
    EXPECT_GT (ramp, 0.3);

    // A square has none: imported into all four units, the second harmonic goes.
    const auto square = rig.files.write ("square.wav", 2048, 44100.0, [] (int i, int) { return i < 1024 ? 0.5f : -0.5f; });
    for (auto& d : rig.page.waveDisplays)
        d.loadSample (square);
    // Measured against the ramp's own ratio: had that been 0.5, the square would have to stay
    // below 0.05.
    EXPECT_LT (secondHarmonicOfA4 (p), 0.1 * ramp);
    p.releaseResources();
}

TEST (VecWaveImport, EveryLetterCaseOfTheExtensionsImportsAndTheArrowsStepThroughThemAll)
{
    EditorFixture f;
    ImportRig rig (f);
    auto& d = rig.display();

    const char* names[] = { "a.WAV", "b.wav", "c.aif", "d.AIFF", "e.Aiff" };
    float level = 0.1f;
    for (const auto* name : names)
    {
        const auto file = rig.files.write (name, 2048, 44100.0, [level] (int, int) { return level; });
        d.loadSample (file);
        EXPECT_EQ (d.currentFile, file) << name;
        EXPECT_NEAR (rig.table()[100], level, 1e-4) << name;
        // A new level for each file, so a load that did nothing would leave the previous level and
        // fail.
        level += 0.1f;
    }

    // The arrows list the folder by the same rule.
    rig.files.folder.getChildFile ("notes.txt").replaceWithText ("x");
    rig.settings.setProperty ("lastdir", rig.files.folder.getFullPathName(), nullptr);
    juce::StringArray stepped;
    // Six steps over five files. The last file loaded was e.Aiff, so the first step already wraps
    // to a.WAV, and the sixth wraps there again.
    for (int i = 0; i < 6; ++i)
    {
        d.arrowButtonClicked (true);
        stepped.add (d.currentFile.getFileName());
    }
    EXPECT_EQ (stepped.joinIntoString (" "), "a.WAV b.wav c.aif d.AIFF e.Aiff a.WAV");
}

TEST (VecWaveImport, AFileThatCannotBeImportedSaysWhyInTheEditorAndKeepsTheWave)
{
    EditorFixture f;
    f.setAsHost ("oscmode", f.parameter ("oscmode").convertTo0to1 (4.0f));   // the vector page shows
    auto& d = f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel().vecOscPage.waveDisplays[0];
    VecWaveFiles files;
    const auto good = files.write ("good.wav", 2048, 44100.0, [] (int, int) { return 0.5f; });
    d.loadSample (good);
    // An accepted file opens no message, so any window found below belongs to a refused one.
    ASSERT_EQ (f.editor->getMessageWindow(), nullptr);
    const auto pathBefore = d.wavePath.toString();

    const auto junk = files.folder.getChildFile ("junk.wav");
    junk.replaceWithText ("not audio at all");
    const auto notes = files.folder.getChildFile ("notes.txt");
    notes.replaceWithText ("x");

    std::vector<VecWaveFiles::Case> cases {
        { files.write ("long.wav", 4096, 44100.0, [] (int, int) { return 0.25f; }), "4096 frames" },
        { files.write ("short.AIF", 32, 44100.0, [] (int, int) { return 0.25f; }), "32 frames" },
        { junk, "not a WAV or AIFF file that can be read" },
        { notes, "not a WAV or AIFF file" },
    };
    // Only the refused files are taken over; the accepted ones would replace the wave whose path
    // is compared after each load.
    for (const auto& c : files.importCases())
        if (c.reason != nullptr)
            cases.push_back (c);
    for (const auto& c : cases)
    {
        d.loadSample (c.file);
        auto* message = f.editor->getMessageWindow();
        // Stops the test here, because the lines below use the pointer.
        ASSERT_NE (message, nullptr) << c.file.getFileName();
        EXPECT_EQ (message->getTitle(), "The wave was not loaded.");
        EXPECT_TRUE (message->getMessage().contains (c.file.getFileName())) << message->getMessage();
        EXPECT_TRUE (message->getMessage().contains (c.reason)) << message->getMessage();
        EXPECT_EQ (d.wavePath.toString(), pathBefore) << "the unit keeps its wave";
        // Closed on every pass, so that the next file has to open a window of its own.
        f.editor->closeMessageWndw();
    }
}

namespace
{
/** Points of a path (its starts and line ends). */
int pointsOf (const juce::Path& path)
{
    int count = 0;
    for (juce::Path::Iterator it (path); it.next();)
        count += it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo;
    return count;
}

bool withinOne (const Table& t)
{
    return std::all_of (t.begin(), t.end(), [] (double v) { return std::isfinite (v) && v >= -1.0 && v <= 1.0; });
}
} // namespace

TEST (VecWaveImport, EveryKindOfFileGivesATableOrAReasonAndARefusalKeepsTheWave)
{
    EditorFixture f;
    ImportRig rig (f);
    auto& d = rig.display();
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (const auto& c : rig.files.importCases())
    {
        const auto name = c.file.getFileName();
        SingleCycleImport::Result result;
        // Filled with a known value, so that a refusal which had written part of a table would
        // show.
        result.table.fill (0.125);
        juce::String failure;
        const bool made = SingleCycleImport::readFile (c.file, formats, result, &failure);

        // Table and drawing both return to the marker before each load, so no file is judged by
        // what the one before it left behind. The path must be taken after that and before
        // loadSample().
        rig.osc.setWavetableData (rig.marker, ImportRig::unit);
        d.updateWaveDisp (rig.marker);
        const auto pathBefore = d.wavePath.toString();
        d.loadSample (c.file);

        if (c.reason == nullptr)
        {
            EXPECT_TRUE (made) << name << ": " << failure;
            if (! made)
                continue;
            // The import works through the file's own frames, never more, whatever its rate.
            EXPECT_LE (result.samples.getNumSamples(), SingleCycleImport::maxFrames) << name;
            EXPECT_TRUE (withinOne (result.table)) << name;
            EXPECT_FALSE (rig.unchanged()) << name;
            // The direct read and the load through the display have to give the same table, value
            // for value.
            EXPECT_EQ (rig.table(), result.table) << name;
            // The display draws the stored table, all 2,048 values, across the wave area.
            EXPECT_EQ (pointsOf (d.wavePath), SingleCycleImport::tableLength) << name;
            EXPECT_GT (d.wavePath.getBounds().getWidth(), 0.5f * d.waveArea.getWidth()) << name;
        }
        else
        {
            EXPECT_FALSE (made) << name;
            EXPECT_TRUE (failure.contains (name) && failure.contains (c.reason)) << name << ": " << failure;
            // The caller's result stays as it was, in addition to the unit's stored wave.
            EXPECT_TRUE (std::all_of (result.table.begin(), result.table.end(), [] (double v) { return v == 0.125; })) << name;
            EXPECT_TRUE (rig.unchanged()) << name;
            // Compared inside EXPECT_TRUE, so that a failure does not print two path strings of
            // thousands of points.
            EXPECT_TRUE (d.wavePath.toString() == pathBefore) << name;
        }
    }
}

TEST (VecWaveImport, TheRateChangesNeitherTheTableNorTheWork)
{
    EditorFixture f;
    ImportRig rig (f);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // Over 1,000 frames the first sine makes one turn (1000 x 0.00628 = 2 pi) and the second five.
    // The peak cannot pass 0.7 + 0.2 = 0.9, so no scaling for loudness takes part.
    const auto cycle = [] (int i, int) { return 0.7f * std::sin ((float) i * 0.00628318531f) + 0.2f * std::sin ((float) i * 0.0314159265f); };

    SingleCycleImport::Result reference;
    ASSERT_TRUE (SingleCycleImport::readFile (rig.files.write ("ref.wav", 1000, 44100.0, cycle), formats, reference));
    for (const double rate : { 1.0, 8000.0, 192000.0, 2.0e9 })
    {
        const auto file = rig.files.write ("at" + juce::String (rate) + ".wav", 1000, rate, cycle);
        SingleCycleImport::Result result;
        juce::String failure;
        ASSERT_TRUE (SingleCycleImport::readFile (file, formats, result, &failure)) << rate << ": " << failure;
        // Counted, not timed: the samples worked through are the file's 1,000 frames.
        EXPECT_EQ (result.samples.getNumSamples(), 1000) << rate;
        // Equality is exact: the same frames must take the same path through the import at every
        // rate.
        EXPECT_EQ (result.table, reference.table) << rate;
    }
}

TEST (VecWaveImport, TheDisplayDrawsAnyStoredTableAcrossItsArea)
{
    EditorFixture f;
    ImportRig rig (f);
    auto& d = rig.display();

    // What an import draws is what the page's timer draws from the stored table.
    d.loadSample (rig.files.write ("square.wav", 1000, 44100.0, [] (int i, int) { return i < 500 ? 1.5f : -1.5f; }));
    const auto imported = d.wavePath.toString();
    // Draws the stored table again the way a poll would and expects the same path, so the display
    // does not change its look when it is next refreshed.
    d.updateWaveDisp (rig.table());
    EXPECT_TRUE (d.wavePath.toString() == imported) << "the import drew something else than the stored table";

    // A table restored from elsewhere may hold anything: it is drawn as a wave, not as a
    // vertical line or nothing.
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // Paths hold float coordinates: 1e38 still fits a float, 1e300 does not, and a NaN would
    // spread through any sum or scale it enters.
    for (const double extreme : { 1.0e38, 1.0e300, nan })
    {
        Table t;
        // Every third value is extreme and the others are 0.5, with the sign turning every 256
        // values: index 0 is +extreme, 1 is +0.5, 256 is -0.5 and 258 is -extreme. Ordinary values
        // therefore stand beside the bad ones all along the table.
        for (int i = 0; i < SingleCycleImport::tableLength; ++i)
            t[(size_t) i] = (i % 512 < 256 ? 1.0 : -1.0) * (i % 3 == 0 ? extreme : 0.5);
        d.updateWaveDisp (t);
        const auto bounds = d.wavePath.getBounds();
        EXPECT_GT (bounds.getWidth(), 0.5f * d.waveArea.getWidth()) << extreme;
        // One pixel of slack on each side allows for rounding; beyond that the wave must stay in
        // its area.
        EXPECT_TRUE (d.waveArea.expanded (1.0f).contains (bounds)) << extreme;
    }
}
