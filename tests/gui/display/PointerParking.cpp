// The display tests drive windows through their peers with events of their own. The server's
// real pointer sits wherever it was last (the middle of the screen on a fresh server), and on a
// loaded machine the window system's own enter and move events for it can arrive between the
// test's events and hover whatever lies under it. Every test therefore starts with the pointer
// parked in the screen's far corner, where no test puts a window.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
class PointerParking : public ::testing::EmptyTestEventListener
{
    void OnTestStart (const ::testing::TestInfo&) override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;
        const auto area = juce::Desktop::getInstance().getDisplays().getTotalBounds (false);
        if (area.isEmpty())
            return;
        juce::Desktop::setMousePosition (area.getBottomRight() - juce::Point<int> (1, 1));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
};

[[maybe_unused]] const bool registered = []
{
    ::testing::UnitTest::GetInstance()->listeners().Append (new PointerParking());
    return true;
}();
} // namespace
