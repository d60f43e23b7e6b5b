// The mixer, filter and envelope panels repaint in the colours of the scheme chosen: a few pixels of each, probed in
// an off-screen snapshot under two schemes, show the scheme's own colour of the role drawn there.

#include "gui/EditorFixture.h"
#include "gui/Vantor_ColorTheme.h"
#include "gui/Vantor_EnvPanel.h"
#include "gui/Vantor_FilterPanel.h"
#include "gui/Vantor_MixerPanel.h"
#include "gui/Vantor_UpperPanel.h"

#include <functional>

TEST (VoicePanelColours, SectionBoxesFollowTheColourScheme)
{
    using Theme = Vantor_ColorTheme;
    juce::SharedResourcePointer<Theme> theme;
    EditorFixture f;
    auto& upper = f.editor->getMainPanel()->getUpperPanel();

    struct Probe
    {
        const char* panel;
        std::function<juce::Component&()> component;
        int role;
        std::function<juce::Point<int> (juce::Rectangle<int>)> at;   // where in the panel's bounds
    };
    const auto leftEdge = [] (juce::Rectangle<int> r) { return juce::Point<int> (1, r.getCentreY()); };
    const auto rightEdge = [] (juce::Rectangle<int> r) { return juce::Point<int> (r.getRight() - 2, r.getCentreY()); };
    const Probe probes[] {
        { "mixer", [&]() -> juce::Component& { return upper.getMixerPanel(); }, Theme::sectionBg, leftEdge },
        { "mixer", [&]() -> juce::Component& { return upper.getMixerPanel(); }, Theme::sectionBg, rightEdge },
        { "filter", [&]() -> juce::Component& { return upper.getFilterPanel(); }, Theme::sectionBg, leftEdge },
        { "filter", [&]() -> juce::Component& { return upper.getFilterPanel(); }, Theme::sectionBg, rightEdge },
        { "envelopes", [&]() -> juce::Component& { return upper.getEnvPanel(); }, Theme::sectionBg, leftEdge },
        { "envelopes", [&]() -> juce::Component& { return upper.getEnvPanel(); }, Theme::sectionBg, rightEdge },
    };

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
