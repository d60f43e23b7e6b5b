// The overdrive's mode buttons and the reverb's decay slider in a real editor window: a right
// click, delivered through the window's peer as the window system delivers it, opens the
// MIDI-learn call-out and leaves the value alone.
#include "gui/display/DisplayRequirement.h"
#include "gui/foundation/ZuMidiLearnWndw.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/display/DisplayTestKit.h"

#include <cstdlib>

namespace
{
class EffectLearnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();
        f = std::make_unique<EditorFixture>();
        displaytest::showActive (*f);
        f->setAsHost ("bottomwndw_sel", f->parameter ("bottomwndw_sel").convertTo0to1 (2.0f));
        rack().addMidiFxItem (fxOdDist, 0);
        rack().addMidiFxItem (fxReverb, 1);
        time = juce::Time::currentTimeMillis() + 60000;
    }

    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        if (f != nullptr)
            f->editor->removeFromDesktop();
        EXPECT_TRUE (EditorFixture::pumpPosted());   // the dismissed windows are deleted
        f.reset();
    }

    ZuRackFX_RackContentPanel& rack() { return *f->editor->getMainPanel()->getAudioFxRack()->getContentPanel(); }

    void rightClick (juce::Component& c)
    {
        auto* peer = f->editor->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = f->editor->getLocalPoint (&c, c.getLocalBounds().getCentre().toFloat());
        for (const auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), juce::ModifierKeys() })
        {
            time += 300;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure, 0.0f, time);
            EditorFixture::pumpPosted();   // what the event posted is handled before the next
        }
    }

    std::unique_ptr<EditorFixture> f;
    juce::int64 time = 0;
};
} // namespace

TEST_F (EffectLearnDisplay, ARightClickOpensLearnAndLeavesTheValue)
{
    auto& od = rack().odDistPanel;
    auto& reverb = rack().reverbPanel;
    f->setAsHost ("fx_oddist_mode", 1.0f);
    f->setAsHost ("fx_reverb_dec", 0.2f);

    struct Case { const char* id; juce::Component* control; float value; };
    const Case cases[] {
        { "fx_oddist_mode", od.modeSelector.buttons[0], 1.0f },
        { "fx_reverb_dec", &reverb.decaySlider, 0.2f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return c.control->isShowing(); }));
        rightClick (*c.control);
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return displaytest::callOutWith<ZuMidiLearnWndw> (*f->editor) != nullptr; }))
            << "the learn call-out opens";
        EXPECT_NEAR (f->hostValue (c.id), c.value, 1e-6f) << "the right click changes nothing";
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return displaytest::callOutWith<ZuMidiLearnWndw> (*f->editor) == nullptr; }));
    }
}
