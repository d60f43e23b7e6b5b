/*
 * Places two pluck units side by side above a sub-oscillator row and draws thin divider lines
 * between the three areas. resized() works out the bounds and the divider path from one set of
 * whole-pixel sizes, then hands the path to updateDrawable(). colorMapping() goes through
 * updateDrawable() too, so a theme change recolours the same shape without a new layout.
 */
#include "gui/osc/Vantor_PlkOscPanel.h"

namespace
{
constexpr float unitShare = 0.85f, halfShare = 0.5f, hpShare = 0.015f, vpShare = 0.015f, subGapShare = 0.1f;
constexpr float dividerWidth = 0.6f, dividerDarken = 0.7f;
} // namespace

Vantor_PlkOscPanel::Vantor_PlkOscPanel (SynthGlobalData&, OscData&, juce::ValueTree)
{
    panelBgColor = themeColour (Theme::sectionBg);
    background.setColour (themeColour (Theme::sectionBg));
    background.setOpaque (true);
    background.setBufferedToImage (true);
    background.setInterceptsMouseClicks (false, false);
    dividers.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (dividers);
    addAndMakeVisible (unit1);
    addAndMakeVisible (unit2);
    addAndMakeVisible (subPanel);
    addAndMakeVisible (background);
    // Added last, the background would lie over the units; this puts it behind its siblings.
    background.toBack();
}

Vantor_PlkOscPanel::~Vantor_PlkOscPanel() = default;

void Vantor_PlkOscPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    unit1.setAttachment (state);
    unit2.setAttachment (state);
    subPanel.setAttachment (state);
}

void Vantor_PlkOscPanel::resized()
{
    const auto b = getLocalBounds();
    background.setBounds (b);

    // Keeps 2 pixels free at the left and right and 1 at the top and bottom; the zero floor covers
    // a panel that has no size yet.
    const int W = juce::jmax (0, b.getWidth() - 4), H = juce::jmax (0, b.getHeight() - 2);
    const int x = b.getX() + 2, y = b.getY() + 1;
    const int Hu = juce::jmin (H, (int) (unitShare * (float) H));
    const int Wh = (int) (halfShare * (float) W);
    const int hp = juce::jlimit (1, 10, (int) (hpShare * (float) Wh));
    const int vp = juce::jlimit (1, 8, (int) (vpShare * (float) Hu));
    unit1.setBounds (x + hp, y + vp, juce::jmax (0, Wh - 2 * hp), juce::jmax (0, Hu - 2 * vp));
    unit2.setBounds (x + Wh + hp, y + vp, juce::jmax (0, Wh - 2 * hp), juce::jmax (0, Hu - 2 * vp));

    dividerPath.clear();
    dividerPath.addRectangle ((float) x + (float) W / 2.0f - dividerWidth / 2.0f, (float) y, dividerWidth, (float) Hu);
    dividerPath.addRectangle ((float) x, (float) (y + Hu), (float) W, 1.0f);

    // The row takes what truncation left over, so both parts still add up to H: with H = 210, Hu
    // is 178, rest 32, gap 3 and the row 29 high.
    const int rest = H - Hu;
    const int gap = (int) (subGapShare * (float) rest);
    subPanel.setBounds (x, y + Hu + gap, W, juce::jmax (0, rest - gap));

    updateDrawable();
}

void Vantor_PlkOscPanel::updateDrawable()
{
    dividers.setFill (themeColour (Theme::sectionShade).darker (dividerDarken));
    dividers.setPath (dividerPath);
}

void Vantor_PlkOscPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    background.setColour (themeColour (Theme::sectionBg));
    background.repaint();
    for (auto* child : std::initializer_list<ZuGuiBase*> { &unit1, &unit2, &subPanel })
    {
        // The mode is copied first, so a child that picks its colours by mode sees the new one.
        child->skinMode = skinMode;
        child->colorMapping();
    }
    updateDrawable();
    repaint();
}
