// The PD page's breakpoint handle under a real mouse on the display: it follows the pointer
// through the window's peer, stops on the pad's edge and writes both values once it rests.
#include "gui/display/DisplayRequirement.h"
#include "gui/EditorFixture.h"
#include "gui/osc/Vantor_PdOscPanel.h"
#include "gui/foundation/WidgetTestKit.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>

namespace widgettest
{
namespace
{
class PdHandleDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        f = std::make_unique<EditorFixture>();
        page = std::make_unique<Vantor_PdOscPanel> (f->processor->synthGlobalData, f->processor->oscData,
                                                    f->processor->uiStateTree);
        f->editor->setTopLeftPosition (50, 50);
        f->editor->addToDesktop (0);
        f->editor->setVisible (true);
        f->mainPanel().addAndMakeVisible (*page);
        page->setBounds (100, 100, 431, 346);
        page->setAttachments (f->processor->parameters);
        page->colorMapping();
        ASSERT_TRUE (EditorFixture::pumpPosted());   // what the shown panels posted is handled
    }

    void TearDown() override
    {
        if (f != nullptr && page != nullptr)
        {
            f->mainPanel().removeChildComponent (page.get());
            f->editor->removeFromDesktop();
        }
        page.reset();
        f.reset();
    }

    /** A mouse event at a point of `c`, through the editor window's peer. */
    void mouse (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods, juce::int64 time)
    {
        auto* peer = f->editor->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, f->editor->getLocalPoint (&c, p), mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, time);
        EditorFixture::pumpPosted();   // what the event posted is handled before the next
    }

    float plain (const juce::String& id) const { return f->parameter (id).convertFrom0to1 (f->hostValue (id)); }

    std::unique_ptr<EditorFixture> f;
    std::unique_ptr<Vantor_PdOscPanel> page;
};
} // namespace

TEST_F (PdHandleDrag, TheHandleFollowsThePointerStopsOnTheEdgeAndWritesBothValues)
{
    auto& pad = page->unit1.breakpointEditor.pad;
    ASSERT_TRUE (pad.isShowing());
    ASSERT_GT (pad.getWidth(), 20);

    const auto from = pad.getLocalPoint (&pad.point, pad.point.getLocalBounds().getCentre().toFloat());
    const juce::Point<float> to { (float) pad.getWidth() + 30.0f, (float) pad.getHeight() + 30.0f };
    auto t = juce::Time::currentTimeMillis();
    mouse (pad, from, {}, t);
    mouse (pad, from, leftButton, t += 20);
    for (int step = 1; step <= 4; ++step)
        mouse (pad, from + (to - from) * ((float) step / 4.0f), leftButton, t += 20);
    mouse (pad, to, {}, t += 20);

    EXPECT_EQ (pad.point.getBounds().getCentre(), juce::Point<int> (pad.getWidth(), pad.getHeight()))
        << "the centre stops on the pad's corner";
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain ("synth_pdosc_x1") == 1.0f && plain ("synth_pdosc_y1") == 0.0f; }));
    EXPECT_EQ (plain ("synth_pdosc_x2"), 0.5f) << "unit 2 is untouched";
}
} // namespace widgettest
