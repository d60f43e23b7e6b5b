/*
 * Stacks four envelope units under a title strip and passes popup, reset and skin changes on to
 * each of them. The constructor binds units and display selector to the state first and ends with
 * pageButtonIsClicked, which reads the bound selector and does a first layout. Each layout
 * refreshes displayScale and the unit bounds before the background is drawn from them; a skin
 * change redraws the background without a new layout.
 */
#include "gui/voice/Vantor_EnvPanel.h"

#include "gui/foundation/ZuHeaderPanelBg.h"

#include <cmath>

namespace
{
constexpr int frame = 4, unitGap = 2;
constexpr float unitShare = 0.245f;
constexpr int lastDisplayMode = 2;
} // namespace

Vantor_EnvPanel::Vantor_EnvPanel (juce::AudioProcessorValueTreeState& state)
{
    panelBgColor = themeColour (Theme::frameBg);
    addAndMakeVisible (background);
    background.toBack();
    background.setInterceptsMouseClicks (false, false);

    // The units are all constructed with 0; the index j passed here ties each one to its own
    // envelope.
    for (int j = 0; j < numUnits; ++j)
    {
        addAndMakeVisible (units[(size_t) j]);
        units[(size_t) j].setAttachments (state, j);
    }

    // The display mode has no visible effect while all four units stay in view, so its
    // selector is bound (the parameter is kept with the state) but gets no place.
    addChildComponent (displaySelector);
    displaySelector.setAttachment (state, "envdispmode");

    addAndMakeVisible (menuButton);
    ZuHeaderPanelBg::styleMenuButton (menuButton, svgLook.get(), *this, true);
    menuButton.onClick = [this] { openPanelMenu (&menuButton); };

    pageButtonIsClicked();
}

Vantor_EnvPanel::~Vantor_EnvPanel()
{
    menuButton.setLookAndFeel (nullptr);
}

void Vantor_EnvPanel::presetChanged() {}

void Vantor_EnvPanel::pageButtonIsClicked()
{
    const auto v = displaySelector.getValueSlider().getValue();
    // The finite check comes before the cast, because converting NaN or infinity to int is
    // undefined in C++. Finite values are cut and clamped, so 1.9 gives 1 and 5.0 gives 2.
    displayMode = std::isfinite (v) ? juce::jlimit (0, lastDisplayMode, (int) v) : 0;
    // setBounds does not call resized on a child whose size stays the same, so each unit is laid
    // out explicitly.
    for (auto& unit : units)
        unit.resized();
    resized();
}

void Vantor_EnvPanel::setPopupValDispState (bool on)
{
    for (auto& unit : units)
        unit.setPopupValDispState (on);
}

void Vantor_EnvPanel::panelInit()
{
    for (auto& unit : units)
        unit.initialize();
}

void Vantor_EnvPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::frameBg);
    ZuHeaderPanelBg::styleMenuButton (menuButton, svgLook.get(), *this, false);
    displaySelector.skinMode = skinMode;
    displaySelector.colorMapping();
    for (auto& unit : units)
        unit.setColorMode (skinMode);
    createBgImg();
    repaint();
}

void Vantor_EnvPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    displayScale = ZuHeaderPanelBg::displayScale();
    background.setBoundingBox (juce::Rectangle<float> (0.0f, 0.0f, juce::jmax (0.0f, (float) w * displayScale),
                                                       juce::jmax (0.0f, (float) h * displayScale)));

    const int top = juce::jmin (headerHeight, h);
    const int avail = juce::jmax (h - top - 2 * frame, 0);
    const int m = (int) ((float) avail * unitShare);
    // Centres the stack in what is left over. With avail 400 each unit is 98 high, four units and
    // three gaps take 398, and the stack starts 1 pixel below the frame.
    const int y0 = top + frame + (int) ((float) (avail - numUnits * m - (numUnits - 1) * unitGap) * 0.5f);
    for (int k = 0; k < numUnits; ++k)
        units[(size_t) k].setBounds (frame, y0 + k * (m + unitGap), juce::jmax (w - 2 * frame, 0), m);

    menuButton.setBounds (ZuHeaderPanelBg::menuButtonBounds (headerHeight, 0));
    createBgImg();
}

void Vantor_EnvPanel::createBgImg()
{
    ZuHeaderPanelBg::render (background, *this, "ENVELOPE", getWidth(), getHeight(), headerHeight, displayScale);
}
