// Not a check: writes the whole editor, off screen, on each bottom page with both racks
// holding units and with each of the save call-outs open, in three colour schemes, one PNG each, so that a change of structure can be
// shown to leave every picture as it was (write them before and after, then compare). Run it
//   VANTOR_EDITOR_PICTURES=/tmp/pictures vantor_gui_tests --gtest_also_run_disabled_tests
//       --gtest_filter='*EditorPictureSheet*'
#include "gui/EditorFixture.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"

namespace
{
bool hasCallOut (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (dynamic_cast<juce::CallOutBox*> (child) != nullptr)
            return true;
    return false;
}
} // namespace

TEST (EditorPictureSheet, DISABLED_WritesTheEditorOnEveryBottomPage)
{
    const juce::File folder (juce::SystemStats::getEnvironmentVariable ("VANTOR_EDITOR_PICTURES", {}));
    ASSERT_TRUE (juce::File::isAbsolutePath (folder.getFullPathName())) << "set VANTOR_EDITOR_PICTURES to a folder";
    ASSERT_TRUE (folder.createDirectory());

    const auto write = [&folder] (VantorAudioProcessorEditor& editor, const juce::String& name)
    {
        const auto picture = editor.createComponentSnapshot (editor.getLocalBounds());
        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        return juce::PNGImageFormat().writeImageToStream (picture, *file.createOutputStream());
    };

    // The overwrite question names this file: the same name on every run.
    const juce::TemporaryFile presetFolder;
    ASSERT_TRUE (presetFolder.getFile().createDirectory());
    const auto existing = presetFolder.getFile().getChildFile ("Pad.vantor");
    ASSERT_TRUE (existing.replaceWithText ("<VANTOR/>"));

    for (const int scheme : { 0, 7, 11 })
    {
        EditorFixture f ([scheme] (VantorAudioProcessor& p) { p.skinMode = scheme; });
        auto& mainPanel = *f.editor->getMainPanel();

        f.processor->fxRackTree.setProperty ("fx_order", "FxChain:100 120 160 290 300", nullptr);
        mainPanel.getAudioFxRack()->getContentPanel()->recallMidiFxState();
        f.processor->midiFxTree.setProperty ("midifx_order", "MIDIFX:20 10 40 81", nullptr);
        mainPanel.getMidiFxRack()->getContentPanel()->recallMidiFxState (true);

        for (int page = 0; page < 4; ++page)
        {
            f.setAsHost ("bottomwndw_sel", (float) page / 3.0f);
            ASSERT_TRUE (EditorFixture::pumpPastTimers (500));

            ASSERT_TRUE (write (*f.editor, "scheme" + juce::String (scheme) + "-page" + juce::String (page)));
        }

        // The two call-outs of "Save As", each over the editor.
        f.editor->savePreset (1);
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return hasCallOut (*f.editor); }));
        ASSERT_TRUE (write (*f.editor, "scheme" + juce::String (scheme) + "-saveas"));
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! hasCallOut (*f.editor); }));
        f.editor->saveAsChosen (existing);
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return hasCallOut (*f.editor); }));
        ASSERT_TRUE (write (*f.editor, "scheme" + juce::String (scheme) + "-overwrite"));
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! hasCallOut (*f.editor); }));
    }
}
