// A loaded preset plays the tables of its file: the velocity table, the envelope shape tables and
// the user wavetables after a load from the browser, the preset menu's arrows or a host's chunk,
// with the editor open and without one, once every deferred hand-over of the editor has had
// its time.

#include "gui/EditorFixture.h"
#include "gui/midifx/ZuEnvPointsControlField.h"
#include "gui/midifx/ZuMidiFX_Velo.h"
#include "tools/common/RunWithTemporaryHome.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace
{
using Editor = VantorAudioProcessorEditor;

/** The floats of a table text (the framework's base-64 of little-endian floats). */
std::vector<float> floatsOf (const juce::String& text)
{
    juce::MemoryBlock bytes;
    if (! bytes.fromBase64Encoding (text))
        return {};
    std::vector<float> values (bytes.getSize() / sizeof (float));
    std::memcpy (values.data(), bytes.getData(), values.size() * sizeof (float));
    return values;
}

juce::String tableText (const std::vector<float>& values)
{
    juce::MemoryBlock bytes (values.data(), values.size() * sizeof (float));
    return bytes.toBase64Encoding();
}

/** Every table the sound carries, as the state writes it. */
struct Tables
{
    juce::String velocity;
    std::array<juce::String, 3> envelopes;
    std::array<juce::String, 4> waves;

    static Tables of (VantorAudioProcessor& p)
    {
        Tables t;
        p.midiFxVeloData.getTabelStateAsString (t.velocity);
        for (int n = 0; n < 3; ++n)
            t.envelopes[(size_t) n] = p.stepSeqData.getMpEnvTabelStateAsString (n);
        for (int k = 0; k < 4; ++k)
            p.oscData.getWaveTableDataStr (t.waves[(size_t) k], k);
        return t;
    }

    static Tables of (const juce::XmlElement& document)
    {
        Tables t;
        t.velocity = document.getChildByName ("velocurve")->getStringAttribute ("tablestr");
        for (int n = 0; n < 3; ++n)
            t.envelopes[(size_t) n] = document.getStringAttribute ("mpetblstr" + juce::String (n + 1));
        for (int k = 0; k < 4; ++k)
            t.waves[(size_t) k] = document.getStringAttribute ("wtable" + juce::String (k + 1));
        return t;
    }
};

/** Compares entry by entry and names the first that differs. */
void expectSameFloats (const juce::String& loaded, const juce::String& file, const juce::String& what)
{
    const auto a = floatsOf (loaded), b = floatsOf (file);
    ASSERT_EQ (a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs (a[i] - b[i]) > 1.0e-7f)
        {
            ADD_FAILURE() << what << ": entry " << i << " is " << a[i] << ", the file's " << b[i]
                          << " (first entry " << a.front() << ", last " << a.back() << ")";
            return;
        }
}

void expectTablesOfFile (VantorAudioProcessor& p, const juce::XmlElement& file, const juce::String& how)
{
    const auto loaded = Tables::of (p), wanted = Tables::of (file);
    expectSameFloats (loaded.velocity, wanted.velocity, how + ", velocity table");
    for (size_t n = 0; n < 3; ++n)
        expectSameFloats (loaded.envelopes[n], wanted.envelopes[n], how + ", envelope table " + juce::String ((int) n + 1));
    for (size_t k = 0; k < 4; ++k)
        EXPECT_TRUE (loaded.waves[k] == wanted.waves[k]) << how << ", wavetable " << (k + 1);
}

/** A preset whose tables all differ from a fresh instance's and from what an editor would draw
    from the preset's points: a velocity table from exactly 0 to exactly 1 that bends, envelope
    tables that fall, and sine waves. */
juce::XmlElement distinctPreset (VantorAudioProcessor& p)
{
    std::vector<float> velocity (MidiFxVeloData::tableSize), envelope (StepSeqData::envTableSize);
    for (size_t i = 0; i < velocity.size(); ++i)
    {
        const auto x = (float) i / (float) (velocity.size() - 1);
        velocity[i] = x * x;
        envelope[i] = juce::jmax (StepSeqData::minTableValue, 1.0f - 0.9f * x);
    }

    auto document = p.getXmlStateForSaveingPreset();
    document.setAttribute ("presetName", "Tables");
    document.getChildByName ("velocurve")->setAttribute ("tablestr", tableText (velocity));
    for (int n = 1; n <= 3; ++n)
        document.setAttribute ("mpetblstr" + juce::String (n), tableText (envelope));

    std::array<double, OscData::waveLength> sine {};
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = std::sin (juce::MathConstants<double>::twoPi * (double) i / (double) sine.size());
    juce::MemoryBlock waveBytes (sine.data(), sizeof (sine));
    for (int k = 1; k <= 4; ++k)
        document.setAttribute ("wtable" + juce::String (k), waveBytes.toBase64Encoding());
    return document;
}

bool loadSettled (VantorAudioProcessor& p, Editor* e)
{
    return ! p.isTimerRunning (6) && ! p.isTimerRunning (7) && (e == nullptr || ! e->isTimerRunning (Editor::presetChangedTimer));
}

/** Waits for the load and then for anything the editor hands over late. */
void settle (VantorAudioProcessor& p, Editor* e)
{
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return loadSettled (p, e); })) << "the load never finished";
    // The longest of them: the curve editor's table 300 ms after its last paint, then the
    // velocity unit's 10 ms; the envelope editor renders 300 ms after a paint.
    ASSERT_TRUE (EditorFixture::pumpPastTimers (ZuEnvPointsControlField::tableDelayMs + ZuMidiFX_Velo::handOverDelayMs + 100));
}
} // namespace

TEST (LoadedPresetTables, EveryLoadPlaysTheTablesOfTheFile)
{
    const auto folder = createTemporaryHome ("vantor-tables");
    const auto file = folder.getChildFile ("Bank/Tables.vantor");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    struct Load { const char* how; bool withEditor; std::function<void (EditorFixture&)> run; };
    const Load loads[] {
        { "a browser load", true, [&] (EditorFixture& f) { f.editor->loadPresetFromBrowser (file); } },
        { "an arrow step", true, [&] (EditorFixture& f) { f.editor->presetArrow (1); } },
        { "a host's chunk with the editor open", true, [&] (EditorFixture& f)
          {
              juce::MemoryBlock chunk;
              juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (file), chunk);
              f.processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
          } },
        { "a preset load without an editor", false, [&] (EditorFixture& f)
          {
              f.processor->loadingPreset (juce::parseXML (file));
          } },
        { "a host's chunk without an editor", false, [&] (EditorFixture& f)
          {
              juce::MemoryBlock chunk;
              juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (file), chunk);
              f.processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
          } },
    };

    for (const auto& load : loads)
    {
        SCOPED_TRACE (load.how);
        EditorFixture f;
        auto& p = *f.processor;
        if (! file.existsAsFile())
        {
            ASSERT_TRUE (distinctPreset (p).writeTo (file));
        }
        const auto written = juce::parseXML (file);
        ASSERT_NE (written, nullptr);
        p.presetFolderValue = folder.getFullPathName();
        p.setPlayConfigDetails (0, 2, 48000.0, 256);
        p.prepareToPlay (48000.0, 256);
        if (! load.withEditor)
            f.closeEditor();

        load.run (f);
        settle (p, f.editor.get());
        juce::AudioBuffer<float> buffer (2, 256);   // a block takes the wavetables over
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        expectTablesOfFile (p, *written, load.how);

        // An editor opened on the loaded sound changes none of it either.
        if (! load.withEditor)
        {
            f.openEditor();
            settle (p, f.editor.get());
            expectTablesOfFile (p, *written, juce::String (load.how) + ", then an editor opened");
        }
    }
    folder.deleteRecursively();
}
