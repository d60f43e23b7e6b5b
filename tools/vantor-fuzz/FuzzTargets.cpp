#include "tools/vantor-fuzz/FuzzTargets.h"
#include "tools/vantor-fuzz/StateDocumentDiff.h"
#include "tools/vantor-state-fuzz/StateFuzzer.h"
#include "model/ZuXmlGuard.h"
#include "model/ZuTextGuard.h"
#include "tools/common/RunWithTemporaryHome.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;      // Hz, the rig's prepared rate
constexpr int maxBlockSize = 512;           // samples, the rig's prepared maximum
constexpr float outputLimit = 30.0f;        // the block path clips its output to ±30

[[noreturn]] void fail (const char* target, const juce::String& why)
{
    std::fprintf (stderr, "vantor-fuzz %s: %s\n", target, why.toRawUTF8());
    std::fflush (stderr);
    std::abort();
}

juce::File& homeFolder()
{
    static juce::File folder;
    return folder;
}

juce::String textOf (const uint8_t* data, size_t size)
{
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
}

/** One processor for the whole run: building one takes far longer than an input. Every input
    starts from the state the rig saved after its own first restore, with a quiet engine, so
    an input does the same whatever ran before it. */
class FuzzRig
{
public:
    FuzzRig()
    {
        p.setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
        p.prepareToPlay (sampleRate, maxBlockSize);

        // A host restores a chunk soon after loading; that also ends the start-up phase.
        p.getStateInformation (baseline);
        p.setStateInformation (baseline.getData(), (int) baseline.getSize());
        p.getStateInformation (baseline);
        baselineDocument = juce::AudioProcessor::getXmlFromBinary (baseline.getData(), (int) baseline.getSize());
        baselineValues = parameterValues();
        buildResetDocument();
        audio.setSize (2, 8192);

        if (auto d = vantorfuzz::roundTripDifference (p); d.isNotEmpty())
            fail ("rig", "the baseline does not restore to itself: " + d);

        // The reset below must bring back exactly the baseline, whatever came before it.
        p.setStateFromText ("<VANTOR synth_ampenv_rel=\"1\" wtable1=\"16384.\"/>");
        stateTouched = true;
        startInput();
        juce::MemoryBlock afterReset;
        p.getStateInformation (afterReset);
        if (afterReset != baseline)
            fail ("rig", "the reset document does not bring back the baseline");
    }

    /** Brings back the baseline before an input. A restore costs far more than most inputs,
        so it is made only when an earlier input may have changed the state, and from the
        reset document rather than the saved chunk; every input gets voices, MIDI effects and
        delay lines reset, as a restore would reset them. */
    void startInput()
    {
        if (stateTouched)
        {
            restoreBaseline();
            stateTouched = false;
        }
        p.restoreResetPending = false;
        p.resetPending = true;
        p.fxRackEngine.clearDelayLineBuf();
    }

    /** An input changed the state in ways the baseline restore must undo. */
    void touchState() { stateTouched = true; }

    /** An input undid its own changes to the state. */
    void stateBackAtBaseline() { stateTouched = false; }

    /** Every parameter's value, in table order. */
    std::vector<float> parameterValues() const
    {
        std::vector<float> values ((size_t) Vantor_ParamProfile::numParams);
        for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
            p.getValueFromValueTree (values[(size_t) i], i);
        return values;
    }

    /** Whether the last restore call ran its closing steps, i.e. took the document; a chunk or
        text that is refused must leave the state exactly as the baseline. */
    bool restoreTaken (const char* target)
    {
        if (p.restoreResetPending.load())
        {
            touchState();
            return true;
        }
        if (parameterValues() != baselineValues)
            fail (target, "a refused document changed the parameters");
        return false;
    }

    /** One block through processBlock; every sample must be finite and within the clip. */
    void render (const char* target, juce::MidiBuffer& midi, int numSamples)
    {
        audio.setSize (2, numSamples, false, false, true);
        p.processBlock (audio, midi);
        midi.clear();

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* x = audio.getReadPointer (ch);
            for (int i = 0; i < numSamples; ++i)
                if (! std::isfinite (x[i]) || std::abs (x[i]) > outputLimit)
                    fail (target, "output sample " + juce::String (i) + " of channel " + juce::String (ch)
                                      + " is " + juce::String (x[i]));
        }
    }

    /** A short phrase: a chord of up to five notes and a controller move, held for a while,
        then released. */
    void playPhrase (const char* target, int numBlocks = 4, int blockSize = 128, int chordSize = 5)
    {
        static constexpr int chord[] = { 48, 60, 64, 67, 71 };
        const int notes = juce::jlimit (1, (int) std::size (chord), chordSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < numBlocks; ++b)
        {
            if (b == 0)
            {
                for (int n = 0; n < notes; ++n)
                    midi.addEvent (juce::MidiMessage::noteOn (1, chord[n], (juce::uint8) 100), 3);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 90), 10);
            }
            if (b == numBlocks - 2)
                for (int n = 0; n < notes; ++n)
                    midi.addEvent (juce::MidiMessage::noteOff (1, chord[n]), blockSize / 2);
            render (target, midi, blockSize);
        }
    }

    VantorAudioProcessor p;                                   // prepared at 48 kHz, 512-sample blocks
    juce::MemoryBlock baseline;                               // the state every state input starts from
    std::unique_ptr<juce::XmlElement> baselineDocument;       // the same state as a document
    std::vector<float> baselineValues;                        // its parameter values

private:
    /** The baseline document without what a restore brings back by itself: a parameter the
        document leaves out is set to its default, and a wavetable it leaves out keeps the wave
        it holds. Only the waves that differ from the baseline's are added at each reset. */
    void buildResetDocument()
    {
        resetDocument = std::make_unique<juce::XmlElement> (*baselineDocument);
        for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
        {
            const auto& id = p.paramIdentifiers[(size_t) i];
            if (resetDocument->getDoubleAttribute (id, std::nan ("")) == (double) p.profile.getDefVal (i))
                resetDocument->removeAttribute (id);
        }

        for (int k = 0; k < OscData::numUserWaves; ++k)
        {
            const auto name = "wtable" + juce::String (k + 1);
            baselineWaveTexts[(size_t) k] = baselineDocument->getStringAttribute (name);
            p.oscData.getWavetableData (baselineWaves[(size_t) k], k);
            resetDocument->removeAttribute (name);
        }
    }

    /** The baseline state again, from the document in memory: the text of the baseline is
        trusted, so it needs neither the guard nor the parser. */
    void restoreBaseline()
    {
        juce::XmlElement document (*resetDocument);
        std::array<double, OscData::waveLength> wave {};
        for (int k = 0; k < OscData::numUserWaves; ++k)
        {
            p.oscData.getWavetableData (wave, k);
            if (std::memcmp (wave.data(), baselineWaves[(size_t) k].data(), sizeof (wave)) != 0)
                document.setAttribute ("wtable" + juce::String (k + 1), baselineWaveTexts[(size_t) k]);
        }
        p.loadStateFromXML (&document);
    }

    juce::AudioBuffer<float> audio;
    bool stateTouched = true;
    std::unique_ptr<juce::XmlElement> resetDocument;                                  // see buildResetDocument
    std::array<std::array<double, OscData::waveLength>, OscData::numUserWaves> baselineWaves {};
    std::array<juce::String, OscData::numUserWaves> baselineWaveTexts;
};

FuzzRig*& rigPointer()
{
    static FuzzRig* rig = nullptr;
    return rig;
}

FuzzRig& rig()
{
    auto*& r = rigPointer();
    if (r == nullptr)
        r = new FuzzRig();
    return *r;
}

juce::ScopedJuceInitialiser_GUI*& initialiserPointer()
{
    static juce::ScopedJuceInitialiser_GUI* init = nullptr;
    return init;
}

} // namespace

void vantorFuzzTearDown()
{
    delete rigPointer();
    rigPointer() = nullptr;
    delete initialiserPointer();
    initialiserPointer() = nullptr;
    if (homeFolder() != juce::File())
        homeFolder().deleteRecursively();
}

namespace
{

void checkState (const char* target, VantorAudioProcessor& p)
{
    if (auto problem = StateFuzzer::checkState (p); problem.isNotEmpty())
        fail (target, problem);

    const juce::ScopedLock sl (p.midiFxVeloData.modelLock);
    const auto& curve = p.midiFxVeloData.curveStored;
    if (curve.size() != MidiFxVeloData::tableSize)
        fail (target, "the velocity curve holds " + juce::String (curve.size()) + " values");
    for (float v : curve)
        if (! (v >= 0.0f && v <= 1.0f))
            fail (target, "the velocity curve holds " + juce::String (v));
}

/** After a restore call: a refused document left the baseline as it was (and the baseline
    was checked when the rig was built); a taken one leaves a state that holds only values in
    range, plays finite output and saves, restores and saves again to the same document. */
void checkAfterRestore (const char* target, FuzzRig& r)
{
    if (! r.restoreTaken (target))
        return;

    checkState (target, r.p);
    r.playPhrase (target);

    // A state that saves as the baseline does was checked when the rig was built: the round
    // trip and the next input's reset are only needed when the input changed something.
    juce::MemoryBlock saved;
    r.p.getStateInformation (saved);
    if (saved == r.baseline)
    {
        r.stateBackAtBaseline();
        return;
    }
    if (auto d = vantorfuzz::roundTripDifference (r.p, saved); d.isNotEmpty())
        fail (target, "a saved state does not restore to the same document: " + d);
}
} // namespace

//==============================================================================
void vantorFuzzSetUp()
{
    if (initialiserPointer() != nullptr)
        return;

    // The processor reads and writes user settings under the home folder; a fuzz run gets a
    // home of its own, so it never touches the user's settings.
    // Every settings input writes and syncs the settings file; on a disk-backed temporary
    // folder those syncs, not the code under test, set the pace, so memory is preferred.
    homeFolder() = createTemporaryHome ("vantor-fuzz-home", juce::File ("/dev/shm"));
    setenv ("HOME", homeFolder().getFullPathName().toRawUTF8(), 1);

    // A libFuzzer run ends with exit() and no tear-down; the home folder still goes. Plain
    // file-system calls only: the framework's statics may already be gone by then.
    static std::string homePath;
    homePath = homeFolder().getFullPathName().toStdString();
    std::atexit ([] { std::error_code ignored; std::filesystem::remove_all (homePath, ignored); });

    initialiserPointer() = new juce::ScopedJuceInitialiser_GUI();
}

int vantorFuzzStateChunk (const uint8_t* data, size_t size)
{
    auto& r = rig();
    r.startInput();
    r.p.setStateInformation (data, (int) std::min<size_t> (size, (size_t) std::numeric_limits<int>::max()));
    checkAfterRestore ("state_chunk", r);
    return 0;
}

int vantorFuzzStateXml (const uint8_t* data, size_t size)
{
    auto& r = rig();
    r.startInput();
    // Text that is not well-formed UTF-8, nests too deep or is no XML must change nothing.
    r.p.setStateFromText (textOf (data, size));
    checkAfterRestore ("state_xml", r);
    return 0;
}

int vantorFuzzSettings (const uint8_t* data, size_t size)
{
    constexpr const char* target = "settings";
    const auto home = homeFolder().getChildFile ("settings");
    const auto file = home.getChildFile (".config/Vornik/VANTOR/VANTOR.ini");
    file.getParentDirectory().createDirectory();
    if (! file.replaceWithData (data, size))
        fail (target, "cannot write " + file.getFullPathName());

    PluginSettingState first (home);
    first.getSettingFile();

    if (! std::isfinite (first.scaleFactor) || first.scaleFactor < PluginSettingState::minScaleFactor
        || first.scaleFactor > PluginSettingState::maxScaleFactor)
        fail (target, "scale factor " + juce::String (first.scaleFactor));
    if (first.skinMode < 0 || first.skinMode > PluginSettingState::maxSkinMode)
        fail (target, "colour scheme " + juce::String (first.skinMode));

    // A change makes the first instance write the file; a second instance then reads back
    // what the first one holds.
    first.setScaleFactor (first.scaleFactor == 2.0f ? 1.5f : 2.0f);
    PluginSettingState second (home);
    second.getSettingFile();

    auto expectSame = [] (const juce::String& what, const juce::String& a, const juce::String& b)
    {
        if (a != b)
            fail (target, what + " was '" + a.substring (0, 80) + "', reads back as '" + b.substring (0, 80) + "'");
    };
    expectSame ("scale factor", juce::String (first.scaleFactor), juce::String (second.scaleFactor));
    expectSame ("colour scheme", juce::String (first.skinMode), juce::String (second.skinMode));
    expectSame ("window size", first.getLastWidthHeight().toString(), second.getLastWidthHeight().toString());
    expectSame ("right-corner resize", juce::String ((int) first.rightCornerResize), juce::String ((int) second.rightCornerResize));
    expectSame ("popup value display", juce::String ((int) first.popupValueDisplay), juce::String ((int) second.popupValueDisplay));
    expectSame ("top-bar value display", juce::String ((int) first.topBarValueDisplay), juce::String ((int) second.topBarValueDisplay));
    expectSame ("modulation panel", juce::String (first.modPanelPosition), juce::String (second.modPanelPosition));
    expectSame ("preset folder", first.presetFolderValue.toString(), second.presetFolderValue.toString());
    expectSame ("default author", first.defaultAuthorValue.toString(), second.defaultAuthorValue.toString());
    expectSame ("MIDI-effect folder", first.midiFxPresetFolder, second.midiFxPresetFolder);
    expectSame ("audio-effect folder", first.audioFxPresetFolder, second.audioFxPresetFolder);
    expectSame ("scale folder", first.scalePresetFolder, second.scalePresetFolder);
    expectSame ("arpeggiator folder", first.arpPresetFolder, second.arpPresetFolder);
    expectSame ("MPE folder", first.mpePresetFolder, second.mpePresetFolder);
    for (const auto* key : { "midimap_tp", "midimap_snap", "midimap_trig" })
        expectSame (key, first.midiMapState.getProperty (key).toString(), second.midiMapState.getProperty (key).toString());

    const auto mapA = first.copyMidiMap(), mapB = second.copyMidiMap();
    for (size_t c = 0; c < mapA.size(); ++c)
        expectSame ("learned controller " + juce::String ((int) c), mapA[c], mapB[c]);

    if (! first.vecBookmarks.isEquivalentTo (second.vecBookmarks))
        fail (target, "the bookmarks do not read back");
    return 0;
}

int vantorFuzzMidi (const uint8_t* data, size_t size)
{
    constexpr const char* target = "midi";
    auto& r = rig();
    r.touchState();   // the models change here outside any restore
    r.p.resetPending = true;   // every input starts from silence

    // Sizes a host may use, one of them above the prepared maximum. The voices cost far more
    // than the MIDI path under the sanitizers, so an input plays some 4,096 samples at most
    // (at least two blocks) and rings out briefly: enough for every event, note and pedal to
    // reach the voices and for them to start, and quick enough to fuzz.
    static constexpr int blockSizes[] = { 1, 7, 64, 128, 512, 777, 4096 };
    constexpr int samplesPerInput = 4096;
    constexpr int ringOutBlock = 128;   // samples, the longest of the closing blocks
    size_t pos = 0;
    const int blockSize = size > 0 ? blockSizes[data[pos++] % std::size (blockSizes)] : 64;
    const int maxBlocks = juce::jmax (2, samplesPerInput / blockSize);
    const int closingBlock = juce::jmin (blockSize, ringOutBlock);

    juce::MidiBuffer midi;
    int blocks = 0;

    // Four bytes per event: sample offset, then the three bytes a host passes on; an offset
    // byte of 0xff ends the block instead, and status 0xf0 starts a system-exclusive message
    // whose length is the next byte.
    while (pos + 4 <= size && blocks < maxBlocks)
    {
        const int offset = data[pos] % blockSize;
        if (data[pos] == 0xff)
        {
            r.render (target, midi, blockSize);
            ++blocks;
            ++pos;
            continue;
        }

        if (data[pos + 1] == 0xf0)
        {
            const size_t length = std::min<size_t> (data[pos + 2] % 64u, size - (pos + 3));
            std::vector<uint8_t> sysex { 0xf0 };
            sysex.insert (sysex.end(), data + pos + 3, data + pos + 3 + length);
            sysex.push_back (0xf7);
            midi.addEvent (sysex.data(), (int) sysex.size(), offset);
            pos += 3 + length;
            continue;
        }

        midi.addEvent (data + pos + 1, 3, offset);
        pos += 4;
    }

    r.render (target, midi, blockSize);
    r.render (target, midi, closingBlock);

    // Pedals up and every note released on every channel, so nothing carries into the next input.
    for (int ch = 1; ch <= 16; ++ch)
    {
        midi.addEvent (juce::MidiMessage::controllerEvent (ch, 64, 0), 0);
        midi.addEvent (juce::MidiMessage::allNotesOff (ch), 0);
    }
    r.render (target, midi, closingBlock);
    return 0;
}

int vantorFuzzFxOrder (const uint8_t* data, size_t size)
{
    constexpr const char* target = "fx_order";
    auto& r = rig();
    r.touchState();   // the models change here outside any restore
    auto& chain = r.p.fxChainData;

    chain.setFxOrderStr (textOf (data, size));
    // The rack fades out for 0.1 s before it rebuilds and back in after. The units process
    // the silence of the fade-out as they would sound, and silence costs the voices nothing;
    // one note once the new chain runs is enough for it to have something to process.
    juce::MidiBuffer none;
    constexpr int blockSize = 256, fadeOutBlocks = 18;   // 4,608 samples, then the note's six blocks
    for (int b = 0; b < fadeOutBlocks; ++b)
        r.render (target, none, blockSize);
    r.playPhrase (target, 6, blockSize, 1);

    // Every unit type the order names runs exactly once. An id that names no unit, or repeats
    // one, holds its position without a unit, which may shift the units after it: the order
    // is then only checked as a set. Without such tokens the rack runs the order as written.
    std::vector<int> wanted;
    bool holdsPlaceholders = false;
    {
        const juce::ScopedLock sl (chain.lock);
        for (int id : chain.order)
        {
            const bool valid = id >= ZuRackFx_MainEngine::firstTypeId && id <= ZuRackFx_MainEngine::lastTypeId;
            if (valid && std::find (wanted.begin(), wanted.end(), id) == wanted.end())
                wanted.push_back (id);
            else
                holdsPlaceholders = true;
        }
    }

    const auto types = r.p.fxRackEngine.getChainTypes();
    auto sortedTypes = types, sortedWanted = wanted;
    std::sort (sortedTypes.begin(), sortedTypes.end());
    std::sort (sortedWanted.begin(), sortedWanted.end());
    if (sortedTypes != sortedWanted || (! holdsPlaceholders && types != wanted))
    {
        juce::String found, expected;
        for (int t : types)  found << t << " ";
        for (int t : wanted) expected << t << " ";
        fail (target, "the rack runs [" + found.trim() + "] for the order [" + expected.trim() + "]");
    }
    return 0;
}

int vantorFuzzMidiFxOrder (const uint8_t* data, size_t size)
{
    constexpr const char* target = "midifx_order";
    auto& r = rig();
    r.touchState();   // the models change here outside any restore

    r.p.midiFxEngine.setOrderString (textOf (data, size));
    r.playPhrase (target, 8, 256);

    for (int type : r.p.midiFxEngine.getActiveOrder())
        if (type < 0 || type >= ZuMidiFX_MainEngine::numUnitTypes)
            fail (target, "the active order holds unit type " + juce::String (type));

    // A latching arpeggiator may keep playing after the phrase; the next input starts clean.
    r.p.resetPending = true;
    return 0;
}

int vantorFuzzScale (const uint8_t* data, size_t size)
{
    constexpr const char* target = "scale";
    auto& r = rig();
    r.touchState();   // the models change here outside any restore
    auto& scale = r.p.midiFxScaleData;

    r.p.midiFxEngine.setOrderString ("MIDIFX:40");
    scale.setNewScaleWithString (textOf (data, size));
    {
        const juce::ScopedLock sl (scale.modelLock);
        for (int v : scale.scaleMap)
            if (v < -1 || v > 12)
                fail (target, "the scale map holds " + juce::String (v));
    }

    // A block without notes lets the scaler take the map over; then every pitch class once.
    // Short blocks: the scaler works on events, and twelve voices are costly to render.
    constexpr int blockSize = 64;
    juce::MidiBuffer midi;
    r.render (target, midi, blockSize);
    for (int key = 60; key < 72; ++key)
        midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 90), key - 60);
    r.render (target, midi, blockSize);
    r.render (target, midi, blockSize);
    for (int key = 60; key < 72; ++key)
        midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
    r.render (target, midi, blockSize);
    return 0;
}

namespace
{
const char* const tableAttributes[] = { "wtable1", "wtable2", "wtable3", "wtable4",
                                        "mpetblstr1", "mpetblstr2", "mpetblstr3", "velocurve" };
constexpr size_t numTables = std::size (tableAttributes);

/** A document that holds only one table (and the version, which decides how old documents
    are read): every parameter it leaves out goes to its default, which the baseline holds
    already, and every tree it leaves out stays, so it restores as the whole baseline document
    with that one table changed would, at a fraction of the cost. It is restored as it is, not
    through text: the text and its parsing are what the state targets fuzz, the table's text
    is what this one does, and it reaches the model whole even where XML could not carry it. */
juce::XmlElement tableDocument (const FuzzRig& r, size_t which, const juce::String& text)
{
    juce::XmlElement document (r.baselineDocument->getTagName());
    document.setAttribute ("pluginVersion", r.baselineDocument->getStringAttribute ("pluginVersion"));
    if (which < numTables - 1)
    {
        document.setAttribute (tableAttributes[which], text);
    }
    else if (auto* velo = r.baselineDocument->getChildByName ("velocurve"))
    {
        auto* copy = new juce::XmlElement (*velo);
        copy->setAttribute ("tablestr", text);
        document.addChildElement (copy);
    }
    return document;
}

/** The table's text as a save writes it. */
juce::String savedTableText (VantorAudioProcessor& p, size_t which)
{
    juce::String text;
    if (which < 4)
        p.oscData.getWaveTableDataStr (text, (int) which);
    else if (which < numTables - 1)
        text = p.stepSeqData.getMpEnvTabelStateAsString ((int) which - 4);
    else
        p.midiFxVeloData.getTabelStateAsString (text);
    return text;
}

/** The table's text in the baseline document. */
juce::String baselineTableText (const FuzzRig& r, size_t which)
{
    if (which < numTables - 1)
        return r.baselineDocument->getStringAttribute (tableAttributes[which]);
    auto* velo = r.baselineDocument->getChildByName ("velocurve");
    return velo != nullptr ? velo->getStringAttribute ("tablestr") : juce::String();
}
} // namespace

int vantorFuzzBase64Table (const uint8_t* data, size_t size)
{
    constexpr const char* target = "base64_table";
    if (size == 0)
        return 0;

    // A document whose text is not well-formed UTF-8 is refused before it is parsed, so no
    // table text reaches a model malformed; this rig hands the document over without text.
    if (! vantor::isValidUtf8 (data + 1, size - 1))
        return 0;

    auto& r = rig();
    const auto which = data[0] % numTables;
    const auto restore = [&r] (const juce::XmlElement& document) { r.p.loadStateFromXML (&document); };

    r.startInput();
    restore (tableDocument (r, which, textOf (data + 1, size - 1)));
    if (! r.restoreTaken (target))
        return 0;

    checkState (target, r.p);
    r.playPhrase (target);

    // The table the restore made saves as text that restores to itself.
    const auto saved = savedTableText (r.p, which);
    restore (tableDocument (r, which, saved));
    if (const auto again = savedTableText (r.p, which); again != saved)
        fail (target, juce::String (tableAttributes[which]) + " saved as '" + saved.substring (0, 60)
                          + "' restores as '" + again.substring (0, 60) + "'");

    // Only this table differs from the baseline: putting its text back is the whole way back.
    restore (tableDocument (r, which, baselineTableText (r, which)));
    r.stateBackAtBaseline();
    return 0;
}

//==============================================================================
namespace
{
void writeSeed (const juce::File& root, const char* target, const char* name, const void* data, size_t size)
{
    const auto folder = root.getChildFile (target);
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (data, size);
}

void writeSeed (const juce::File& root, const char* target, const char* name, const juce::String& text)
{
    writeSeed (root, target, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void writeSeed (const juce::File& root, const char* target, const char* name, const juce::MemoryBlock& bytes)
{
    writeSeed (root, target, name, bytes.getData(), bytes.getSize());
}

/** A base-64 table seed: the selector byte, then the text. */
juce::MemoryBlock tableSeed (uint8_t selector, const juce::String& text)
{
    juce::MemoryBlock bytes (&selector, 1);
    bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return bytes;
}
} // namespace

void vantorFuzzWriteSeeds (const char* corpusRoot)
{
    const auto root = juce::File::getCurrentWorkingDirectory().getChildFile (corpusRoot);
    auto& r = rig();
    auto& p = r.p;

    // States: a tweaked one as the plug-in saves it, in both forms, and damaged ones.
    r.touchState();
    r.startInput();
    for (const auto* id : { "synth_ampenv_rel", "synth_voicemode", "byp_midifx" })
        p.setValueToValueTree (p.profile.getParamIndexFromString (id), 1.0f);
    p.fxChainData.setFxOrderStr ("FxChain:101 150 203");
    p.fxRackTree.setProperty ("fx_order", "FxChain:101 150 203", nullptr);
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    juce::String text;
    p.getStateAsText (text);
    r.touchState();
    r.startInput();

    writeSeed (root, "state_chunk", "tweaked.bin", chunk);
    writeSeed (root, "state_chunk", "truncated.bin", chunk.getData(), 200);
    writeSeed (root, "state_chunk", "header-only.bin", chunk.getData(), 8);
    {
        juce::MemoryBlock lying (chunk.getData(), 64);
        static_cast<uint8_t*> (lying.getData())[4] = 0xff;   // a size field far beyond the data
        static_cast<uint8_t*> (lying.getData())[5] = 0xff;
        writeSeed (root, "state_chunk", "size-beyond-data.bin", lying);
    }

    writeSeed (root, "state_xml", "tweaked.xml", text);
    writeSeed (root, "state_xml", "other-root.xml", "<VANTOR2 pluginVersion=\"1.4\"/>");
    writeSeed (root, "state_xml", "bare-root.xml", "<VANTOR/>");
    writeSeed (root, "state_xml", "odd-values.xml",
               "<VANTOR pluginVersion=\"nan\" presetName=\"&#0;\" wtable1=\"16384.zzzz\" mpetblstr1=\"4096.\">"
               "<fxrack_master fx_order=\"FxChain:999999999999 -5\" viewposfactorx=\"inf\"/>"
               "<midifx_master midifx_order=\"MIDIFX:80 80 80\"/><velocurve tablestr=\"4096.AAAA\"/></VANTOR>");
    writeSeed (root, "state_xml", "not-xml.txt", "VANTOR pluginVersion=1.4");

    // Crafted text that nests the parser far deeper than any saved state, directly or through
    // a declared entity that expands into itself, or sends it round in circles; all are
    // refused unread.
    const auto tooDeep = "<VANTOR>" + juce::String::repeatedString ("<a>", 1000);
    const juce::String recursiveEntity ("<!DOCTYPE VANTOR [<!ENTITY e \"x&e;\">]><VANTOR presetName=\"&e;\"/>");
    const juce::String endlessInstruction ("<VANTOR><?p?>text</VANTOR>");
    writeSeed (root, "state_xml", "too-deep.xml", tooDeep);
    writeSeed (root, "state_xml", "recursive-entity.xml", recursiveEntity);
    writeSeed (root, "state_xml", "endless-instruction.xml", endlessInstruction);
    for (const auto& [name, craftedText] : { std::pair { "too-deep.bin", tooDeep }, std::pair { "recursive-entity.bin", recursiveEntity },
                                             std::pair { "endless-instruction.bin", endlessInstruction } })
    {
        juce::MemoryOutputStream crafted;
        crafted.write (chunk.getData(), 4);   // the framework's magic number
        crafted.writeInt ((int) craftedText.getNumBytesAsUTF8());
        crafted.write (craftedText.toRawUTF8(), craftedText.getNumBytesAsUTF8());
        writeSeed (root, "state_chunk", name, crafted.getData(), crafted.getDataSize());
    }

    // Settings: a file written by a settings state with a learned controller and a bookmark.
    {
        const auto home = homeFolder().getChildFile ("seed-settings");
        {
            PluginSettingState s (home);
            s.getSettingFile();
            {
                const juce::SpinLock::ScopedLockType sl (s.midiMapLock);
                s.midiMap[74] = "synth_flt1_cutoff";
            }
            s.vecBookmarks.setProperty ("b1", "0.25 0.75", nullptr);
            s.setScaleFactor (1.5f);
        }
        juce::MemoryBlock ini;
        home.getChildFile (".config/Vornik/VANTOR/VANTOR.ini").loadFileAsData (ini);
        writeSeed (root, "settings", "saved.ini", ini);
        home.deleteRecursively();
    }
    writeSeed (root, "settings", "odd-values.ini",
               "<?xml version=\"1.0\"?>\n<PROPERTIES>\n"
               "  <VALUE name=\"window_scalefactor\" val=\"nan\"/>\n  <VALUE name=\"skinmode\" val=\"-99\"/>\n"
               "  <VALUE name=\"window_width\" val=\"1140\"/>\n  <VALUE name=\"window_height\" val=\"99999999999\"/>\n"
               "  <VALUE name=\"vecbookmarks\" val=\"&lt;not a tree\"/>\n  <VALUE name=\"midimap200\" val=\"x\"/>\n"
               "</PROPERTIES>\n");
    writeSeed (root, "settings", "binary-header.ini", "PROP\x05\x00\x00\x00garbage", 15);
    writeSeed (root, "settings", "too-deep.ini", "<?xml version=\"1.0\"?>\n<PROPERTIES>" + juce::String::repeatedString ("<VALUE>", 1000));

    // MIDI: block-size selector, then (offset, three bytes) per event; 0xff ends a block.
    {
        const uint8_t phrase[] = { 3,
                                   0, 0x90, 60, 100,   5, 0x90, 64, 90,   9, 0xb0, 64, 127,   0xff,
                                   20, 0xe0, 0x7f, 0x7f,   30, 0xd0, 127, 0,   0xff,
                                   1, 0x80, 60, 0,   2, 0x90, 64, 0,   3, 0xb0, 64, 0 };
        writeSeed (root, "midi", "phrase.bin", phrase, sizeof (phrase));
        const uint8_t malformed[] = { 0,
                                      0, 0x90, 200, 255,   0, 0x45, 0x90, 0x12,   0, 0xf0, 4, 1, 2, 3, 4,
                                      0, 0xff, 0x2f, 0,   0, 0xb5, 123, 0,   0, 0xf7, 0, 0,   0, 0x80, 61, 0 };
        writeSeed (root, "midi", "malformed.bin", malformed, sizeof (malformed));
        const uint8_t storm[] = { 6,
                                  0, 0xb0, 64, 127,   1, 0x90, 48, 1,   2, 0xb0, 64, 0,   3, 0xb0, 64, 127,
                                  4, 0x90, 48, 127,   5, 0x90, 48, 127,   6, 0xb0, 120, 0,   7, 0xb0, 121, 0,
                                  8, 0xef, 0, 0,   9, 0xa0, 48, 127,   10, 0xc0, 5, 0 };
        writeSeed (root, "midi", "pedal-storm.bin", storm, sizeof (storm));
    }

    for (const auto* order : { "FxChain:101 150 203", "FxChain:100 110 120 130 140 150 160 170 180 190 200 210 220 230 "
                                                       "240 250 260 270 280 290 300 310 320 330 340",
                               "FxChain:", "FxChain: 100", "FxChain:100 100 100", "FxChain:-50 999999999999 abc 0" })
        writeSeed (root, "fx_order", ("order-" + juce::String::toHexString (juce::String (order).hashCode())).toRawUTF8(), juce::String (order));

    for (const auto* order : { "MIDIFX:20 10 40", "MIDIFX:70 80", "MIDIFX:11 81", "MIDIFX:", "MIDIFX:10 20 30 40 50 60 70 80",
                               "MIDIFX:abc 30", "MIDIFX:99999999999999999999 80", "MIDIFX:-10\t\t80\r\n" })
        writeSeed (root, "midifx_order", ("order-" + juce::String::toHexString (juce::String (order).hashCode())).toRawUTF8(), juce::String (order));

    for (const auto* scale : { "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", "SCALE:0 -1 2 3 4 5 6 7 8 9 10 12",
                               "SCALE:", "SCALE:1  3", "SCALE:99999999999999 -99999999999 0 0 0 0 0 0 0 0 0 0 7 7 7",
                               "SCALE:20 -5 x 3\t4\n5" })
        writeSeed (root, "scale", ("scale-" + juce::String::toHexString (juce::String (scale).hashCode())).toRawUTF8(), juce::String (scale));

    // Tables: the texts the models write, shortened ones, and tables of special values.
    {
        juce::String wave, envTable, curve;
        p.oscData.getWaveTableDataStr (wave, 0);
        envTable = p.stepSeqData.getMpEnvTabelStateAsString (0);
        p.midiFxVeloData.getTabelStateAsString (curve);

        writeSeed (root, "base64_table", "wavetable.bin", tableSeed (0, wave));
        writeSeed (root, "base64_table", "wavetable-short.bin", tableSeed (1, wave.substring (0, wave.length() / 2)));
        writeSeed (root, "base64_table", "step-table.bin", tableSeed (4, envTable));
        writeSeed (root, "base64_table", "velocity-curve.bin", tableSeed (7, curve));

        juce::MemoryBlock specials (16384);
        auto* d = static_cast<double*> (specials.getData());
        for (int i = 0; i < 2048; ++i)
            d[i] = i % 3 == 0 ? std::numeric_limits<double>::quiet_NaN() : i % 3 == 1 ? 1.0e308 : -std::numeric_limits<double>::infinity();
        writeSeed (root, "base64_table", "wavetable-specials.bin", tableSeed (2, specials.toBase64Encoding()));
        juce::MemoryBlock floats (specials.getData(), 4096);
        writeSeed (root, "base64_table", "curve-specials.bin", tableSeed (7, floats.toBase64Encoding()));
        writeSeed (root, "base64_table", "step-specials.bin", tableSeed (5, floats.toBase64Encoding()));
        writeSeed (root, "base64_table", "count-lies.bin", tableSeed (3, "999999999.AAAA"));
    }
    r.touchState();
    r.startInput();
}

const VantorFuzzTarget* vantorFuzzTargets (int& count)
{
    static const VantorFuzzTarget targets[] = {
        { "state_chunk",  vantorFuzzStateChunk },
        { "state_xml",    vantorFuzzStateXml },
        { "settings",     vantorFuzzSettings },
        { "midi",         vantorFuzzMidi },
        { "fx_order",     vantorFuzzFxOrder },
        { "midifx_order", vantorFuzzMidiFxOrder },
        { "scale",        vantorFuzzScale },
        { "base64_table", vantorFuzzBase64Table },
    };
    count = (int) std::size (targets);
    return targets;
}
