// The mixer, filter, envelope, amp and settings panels repaint in the colours of the scheme chosen: a few pixels of
// each, probed in an off-screen snapshot under two schemes, show the scheme's own colour of the role drawn there.

#include "gui/EditorFixture.h"
#include "gui/foundation/Vantor_ColorTheme.h"
#include "gui/voice/Vantor_EnvPanel.h"
#include "gui/voice/Vantor_AmpPanel.h"
#include "gui/shell/Vantor_BottomPanel.h"
#include "gui/voice/Vantor_FilterPanel.h"
#include "gui/voice/Vantor_MixerPanel.h"
#include "gui/voice/Vantor_SettingPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"

#include <functional>

TEST (VoicePanelColours, SectionBoxesFollowTheColourScheme)
{
    juce::SharedResourcePointer<Theme> theme;
    EditorFixture f;
    auto& upper = f.editor->getMainPanel()->getUpperPanel();
    auto& settings = *f.editor->getMainPanel()->getBottomPanel().settingPanel;
    ASSERT_FALSE (settings.getLocalBounds().isEmpty());

    // The upper panel's layout leaves the amp panel without a size, so it gets one of its own here:
    // its background image is rendered for whatever size it has.
    auto& amp = upper.getAmpPanel();
    amp.setBounds (0, 0, 200, 150);

    struct Probe
    {
        const char* panel;
        std::function<juce::Component&()> component;
        int role;
        std::function<juce::Point<int> (juce::Rectangle<int>)> at;   // where in the panel's bounds
    };
    const auto leftEdge = [] (juce::Rectangle<int> r) { return juce::Point<int> (1, r.getCentreY()); };
    const auto rightEdge = [] (juce::Rectangle<int> r) { return juce::Point<int> (r.getRight() - 2, r.getCentreY()); };
    const auto ampHeader = [&] (juce::Rectangle<int>) { return juce::Point<int> (1, amp.headerHeight / 2); };
    // The settings page's rounded card: inside its left and right ends, clear of the columns.
    const auto cardLeft = [] (juce::Rectangle<int> r) { return juce::Point<int> ((int) (0.015f * (float) r.getWidth()), r.getCentreY()); };
    const auto cardRight = [] (juce::Rectangle<int> r) { return juce::Point<int> (r.getRight() - 1 - (int) (0.015f * (float) r.getWidth()), r.getCentreY()); };
    const Probe probes[] {
        { "mixer", [&]() -> juce::Component& { return upper.getMixerPanel(); }, Theme::sectionBg, leftEdge },
        { "mixer", [&]() -> juce::Component& { return upper.getMixerPanel(); }, Theme::sectionBg, rightEdge },
        { "filter", [&]() -> juce::Component& { return upper.getFilterPanel(); }, Theme::sectionBg, leftEdge },
        { "filter", [&]() -> juce::Component& { return upper.getFilterPanel(); }, Theme::sectionBg, rightEdge },
        { "envelopes", [&]() -> juce::Component& { return upper.getEnvPanel(); }, Theme::sectionBg, leftEdge },
        { "envelopes", [&]() -> juce::Component& { return upper.getEnvPanel(); }, Theme::sectionBg, rightEdge },
        { "amp", [&]() -> juce::Component& { return amp; }, Theme::sectionBg, leftEdge },
        { "amp", [&]() -> juce::Component& { return amp; }, Theme::sectionBg, rightEdge },
        { "amp", [&]() -> juce::Component& { return amp; }, Theme::sectionButton, ampHeader },
        { "settings", [&]() -> juce::Component& { return settings; }, Theme::rackBg, cardLeft },
        { "settings", [&]() -> juce::Component& { return settings; }, Theme::rackBg, cardRight },
    };
    // A role that looks the same in both schemes could not show that a panel follows the change.
    for (const auto& p : probes)
        ASSERT_NE (theme->getColour (p.role, 0), theme->getColour (p.role, 4)) << p.panel;

    for (const int scheme : { 0, 4 })
    {
        f.editor->menuItemSelected (VantorAudioProcessorEditor::firstColourSchemeId + scheme);
        ASSERT_EQ (f.processor->skinMode, scheme);
        for (const auto& p : probes)
        {
            auto& c = p.component();
            const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
            const auto at = p.at (c.getLocalBounds());
            EXPECT_EQ (image.getPixelAt (at.x, at.y).toDisplayString (true), theme->getColour (p.role, scheme).toDisplayString (true))
                << p.panel << " at " << at.toString() << ", scheme " << scheme;
        }
    }
}
