// The save chooser itself, inside a component (as the editor shows it): it chooses one file,
// confirms with "Save", asks nothing of its own, and reports the folder it showed with the name
// as typed, so a name that leads out of that folder reaches the saver as such.
#include "gui/foundation/SaveFileChooser.h"
#include "gui/EditorFixture.h"

#include <functional>
#include <optional>

namespace
{
/** The dialog's name box and its buttons. */
struct DialogParts
{
    juce::FileBrowserComponent* browser = nullptr;
    juce::StringArray buttonTexts;
    juce::Button* confirm = nullptr;
};

DialogParts partsOf (juce::Component& dialog)
{
    DialogParts parts;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        if (auto* b = dynamic_cast<juce::FileBrowserComponent*> (&c))
            parts.browser = b;
        if (auto* b = dynamic_cast<juce::TextButton*> (&c))
        {
            parts.buttonTexts.add (b->getButtonText());
            if (b->getButtonText() == "Save")
                parts.confirm = b;
        }
        for (auto* child : c.getChildren())
            walk (*child);
    };
    walk (dialog);
    return parts;
}
} // namespace

TEST (SaveFileChooser, ReportsTheFolderItShowedAndTheNameAsTyped)
{
    juce::TemporaryFile temp;
    const auto folder = temp.getFile();
    ASSERT_TRUE (folder.getChildFile ("sub").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("r1.ext").replaceWithText ("old"));

    struct Case { const char* typed; const char* reported; };
    const Case cases[] {
        { "r1", "r1" },                  // the saver adds the extension and asks about r1.ext
        { "r1.ext", "r1.ext" },          // an existing file: no question of the chooser's own
        { "sub/deeper", "sub/deeper" },
        { "../out", "../out" },
    };

    juce::Component parent;
    parent.setSize (800, 600);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        SaveFileChooser chooser ("save preset as...", folder, "*.ext", &parent);
        std::optional<SaveFileChooser::Choice> answer;
        chooser.launch ([&answer] (const SaveFileChooser::Choice& choice) { answer = choice; });

        auto parts = partsOf (*chooser.getDialog());
        ASSERT_NE (parts.browser, nullptr);
        ASSERT_NE (parts.confirm, nullptr) << "the confirm button reads as saving: " << parts.buttonTexts.joinIntoString (", ");
        EXPECT_FALSE (parts.buttonTexts.contains ("Choose"));
        EXPECT_EQ (parts.browser->getRoot(), folder);

        parts.browser->setFileName (c.typed);
        parts.confirm->triggerClick();
        ASSERT_TRUE (EditorFixture::pumpUntil ([&answer] { return answer.has_value(); }));
        EXPECT_EQ (answer->folder, folder);
        EXPECT_EQ (answer->name, c.reported);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "no question of its own";
        EXPECT_EQ (parent.getNumChildComponents(), 0) << "the dialog is gone once it answered";
        EXPECT_EQ (folder.getChildFile ("r1.ext").loadFileAsString(), "old");
    }

    // Cancelled: an answer without a name.
    SaveFileChooser chooser ("save preset as...", folder.getChildFile ("proposed"), "*.ext", &parent);
    std::optional<SaveFileChooser::Choice> answer;
    chooser.launch ([&answer] (const SaveFileChooser::Choice& choice) { answer = choice; });
    EXPECT_EQ (partsOf (*chooser.getDialog()).browser->getSelectedFile (0), folder.getChildFile ("proposed"))
        << "a proposed file fills the name box";
    chooser.getDialog()->exitModalState (0);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&answer] { return answer.has_value(); }));
    EXPECT_TRUE (answer->wasCancelled());
}
