// A loaded preset plays the tables of its file: the velocity table, the envelope shape tables and
// the user wavetables after a load from the browser, the preset menu's arrows or a host's chunk,
// with the editor open and without one, once every deferred hand-over of the editor has had
// its time.

#include "gui/plugin/LoadedPresetTables.h"
#include "tools/common/RunWithTemporaryHome.h"

#include <functional>

namespace loadedtables
{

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
} // namespace loadedtables
