// Tests that need a real X display with a window manager; ctest runs them through
// run-with-display.sh under the label "display".

#include "gui/display/DisplayRequirement.h"
#include "gui/foundation/LookAndFeel_V4_DocumentWindowButton.h"
#include "gui/foundation/ZuCLAF_Base.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

namespace
{
// Fixture behind both suite names below. The look is a shared resource that the fixture's member
// keeps alive, and the framework only refers to its default look without owning it, so the default
// is set after the display check and cleared in TearDown, before that member lets go.
class DisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // When this skips or fails it returns from SetUp at once: the default look is never set
        // and the test body does not run. TearDown still runs, where resetting the default does no
        // harm.
        VANTOR_REQUIRE_X_DISPLAY();

        juce::LookAndFeel::setDefaultLookAndFeel (&look.get());
    }

    void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    juce::SharedResourcePointer<ZuCLAF_Base> look;
};

using DisplayWindow = DisplayTest;
using DisplayAlert = DisplayTest;
} // namespace

TEST_F (DisplayWindow, OpensWithTheBaseLookButtonsAndCloses)
{
    auto window = std::make_unique<juce::DocumentWindow> ("Display test", juce::Colours::black,
                                                          juce::DocumentWindow::closeButton, true);
    // Only a title bar the framework draws takes its buttons from the look; with a native one
    // getCloseButton() would return null.
    window->setUsingNativeTitleBar (false);
    window->setBounds (100, 100, 320, 200);
    window->setVisible (true);
    // The window shows through events from the X server, so the message loop has to run before its
    // state is checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    ASSERT_NE (window->getPeer(), nullptr);
    EXPECT_TRUE (window->isShowing());

    auto* close = dynamic_cast<LookAndFeel_V4_DocumentWindowButton*> (window->getCloseButton());
    ASSERT_NE (close, nullptr) << "the close button does not come from the base look";
    EXPECT_EQ (close->getName(), "close");
    EXPECT_EQ (close->getRight(), window->getWidth() - window->getBorderThickness().getRight())
        << "the close button ends the title bar on the right";

    window->setVisible (false);
    window.reset();
    // The count covers the whole process, so a window still open from anything run earlier would
    // fail the check too.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}

TEST_F (DisplayAlert, ButtonsGetReturnEscapeAndFirstLetterKeys)
{
    struct Case
    {
        int numButtons;
        juce::StringArray names;
        // Both lists need one entry per button, even an empty one, because the loop below indexes
        // them by button.
        std::vector<std::vector<juce::KeyPress>> keys;       // per button, in order
        std::vector<std::vector<juce::KeyPress>> notKeys;
    };

    const juce::KeyPress enter (juce::KeyPress::returnKey), escape (juce::KeyPress::escapeKey);
    const auto letter = [] (char c) { return juce::KeyPress (c, 0, 0); };

    // The first of two buttons gets Return, the second Escape, each with its first letter. When
    // letters clash the earlier button keeps it: with "Save" and "Skip", S goes to "Save" alone.
    // Of three, none gets Return and the last has only Escape.
    const Case cases[] = {
        { 1, { "OK" }, { { enter, escape } }, { { letter ('o') } } },
        { 2, { "Save", "Discard" }, { { enter, letter ('s') }, { escape, letter ('d') } }, { {}, {} } },
        { 2, { "Save", "Skip" }, { { enter, letter ('s') }, { escape } }, { {}, { letter ('s') } } },
        { 3, { "Yes", "No", "Cancel" }, { { letter ('y') }, { letter ('n') }, { escape } },
          { { enter }, {}, { letter ('c') } } },
        { 3, { "Keep", "Kill", "Cancel" }, { { letter ('k') }, {}, { escape } },
          { {}, { letter ('k') }, {} } },
    };

    for (const auto& c : cases)
    {
        // The caller owns the returned window. Names past the end of the array read as empty
        // strings, so the shorter cases are fine here.
        std::unique_ptr<juce::AlertWindow> alert (look->createAlertWindow (
            "Title", "Message", c.names[0], c.names[1], c.names[2],
            juce::MessageBoxIconType::QuestionIcon, c.numButtons, nullptr));

        ASSERT_EQ (alert->getNumButtons(), c.numButtons);
        EXPECT_EQ (alert->findColour (juce::TextButton::buttonColourId), juce::Colours::transparentBlack);
        EXPECT_EQ (alert->findColour (juce::TextButton::buttonOnColourId), juce::Colours::transparentBlack);

        // Children come in the order they were added, which lets index i match a button to its
        // name and keys.
        std::vector<juce::TextButton*> buttons;
        for (auto* child : alert->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                buttons.push_back (b);

        ASSERT_EQ ((int) buttons.size(), c.numButtons);

        for (size_t i = 0; i < buttons.size(); ++i)
        {
            for (const auto& key : c.keys[i])
                EXPECT_TRUE (buttons[i]->isRegisteredForShortcut (key))
                    << c.names[(int) i] << " lacks " << key.getTextDescription();
            for (const auto& key : c.notKeys[i])
                EXPECT_FALSE (buttons[i]->isRegisteredForShortcut (key))
                    << c.names[(int) i] << " has " << key.getTextDescription();
        }
    }

    // A count of 4 yields no buttons at all, although three names are passed.
    std::unique_ptr<juce::AlertWindow> none (look->createAlertWindow (
        "Title", "Message", "A", "B", "C", juce::MessageBoxIconType::NoIcon, 4, nullptr));
    EXPECT_EQ (none->getNumButtons(), 0);
}

TEST_F (DisplayAlert, BoxIsATealGradientWithAFadedWatermarkIcon)
{
    std::unique_ptr<juce::AlertWindow> alert (look->createAlertWindow (
        "Overwrite?", "The preset exists.", "Yes", "No", {}, juce::MessageBoxIconType::WarningIcon,
        2, nullptr));
    // The fixed size keeps the sampled points inside the image: x runs to 399 and y to 179.
    alert->setSize (400, 180);

    const auto image = alert->createComponentSnapshot (alert->getLocalBounds(), true, 1.0f);
    const juce::Colour teal (0xff1d4443);

    // Teal's green is 0x44, or 68, so 66 to 70 passes.
    EXPECT_LT (std::abs ((int) image.getPixelAt (0, 170).getGreen() - (int) teal.getGreen()), 3)
        << "left edge starts at the base teal";
    EXPECT_GT (image.getPixelAt (399, 170).getPerceivedBrightness(),
               image.getPixelAt (0, 170).getPerceivedBrightness())
        << "the gradient brightens to the right";
    // Both points share column 20, so the left-to-right gradient cannot account for the extra red.
    EXPECT_GT ((int) image.getPixelAt (20, 100).getRed(), (int) image.getPixelAt (20, 170).getRed() + 20)
        << "no reddish warning watermark in the top-left corner";
}
