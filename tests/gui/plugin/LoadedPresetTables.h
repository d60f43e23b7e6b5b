#pragma once
// What the tests of a loaded preset's tables share: the tables a sound carries (the velocity
// table, the envelope shape tables, the user wavetables), a preset whose tables differ from what
// the editors would draw from its points, and the wait until every deferred hand-over of the
// editor has had its time.
#include "gui/EditorFixture.h"
#include "gui/midifx/ZuEnvPointsControlField.h"
#include "gui/midifx/ZuMidiFX_Velo.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace loadedtables
{
/** The floats of a table text (the framework's base-64 of little-endian floats). */
inline std::vector<float> floatsOf (const juce::String& text)
{
    juce::MemoryBlock bytes;
    if (! bytes.fromBase64Encoding (text))
        return {};
    std::vector<float> values (bytes.getSize() / sizeof (float));
    std::memcpy (values.data(), bytes.getData(), values.size() * sizeof (float));
    return values;
}

inline juce::String tableText (const std::vector<float>& values)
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
inline void expectSameFloats (const juce::String& loaded, const juce::String& file, const juce::String& what)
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

inline void expectTablesOfFile (VantorAudioProcessor& p, const juce::XmlElement& file, const juce::String& how)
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
inline juce::XmlElement distinctPreset (VantorAudioProcessor& p)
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

inline bool loadSettled (VantorAudioProcessor& p, VantorAudioProcessorEditor* e)
{
    return ! p.isTimerRunning (6) && ! p.isTimerRunning (7) && (e == nullptr || ! e->isTimerRunning (VantorAudioProcessorEditor::presetChangedTimer));
}

/** Waits for the load and then for anything the editor hands over late. */
inline void settle (VantorAudioProcessor& p, VantorAudioProcessorEditor* e)
{
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return loadSettled (p, e); })) << "the load never finished";
    // Well past the longest of them: the curve editor's table 300 ms after its last paint, then
    // the velocity unit's 10 ms; the envelope editor renders 300 ms after a paint. A timer the
    // framework fires early is started again for the rest of its delay.
    ASSERT_TRUE (EditorFixture::pumpPastTimers (3 * (ZuEnvPointsControlField::tableDelayMs + ZuMidiFX_Velo::handOverDelayMs)));
}
} // namespace loadedtables
