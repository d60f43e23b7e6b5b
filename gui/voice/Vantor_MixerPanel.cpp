/*
 * Lays out the mixer and binds its knobs from one table, in which a row's index also selects its
 * level knob, its pan knob and its place on screen. A plain opaque fill lies at the back, then the
 * rendered image with the title strip, then the knobs. That image depends on size and on colours,
 * so both resized and colorMapping have it rendered anew through createBgImg.
 */
#include "gui/voice/Vantor_MixerPanel.h"

#include "gui/foundation/ZuHeaderPanelBg.h"

#include <cmath>

namespace
{

// One row of the mixer: the caption of its level knob and the IDs of the two parameters it binds.
struct Row
{
    const char* levelName;
    const char* levelId;
    const char* panId;
};

// The order here is the order from top to bottom on screen. Changing numRows means changing this
// table too: missing entries would become null pointers.
constexpr Row rows[Vantor_MixerPanel::numRows] {
    { "Osc1", "synth_mixer_osc1", "synth_mixer_osc1pan" },
    { "Osc2", "synth_mixer_osc2", "synth_mixer_osc2pan" },
    { "Osc3/Sub", "synth_mixer_osc3", "synth_mixer_osc3pan" },
    { "Noise", "synth_mixer_noise", "synth_mixer_noisepan" },
};

constexpr int subRow = 2;                   // its longer name needs a smaller caption
constexpr float captionSize = 1.3f, subCaptionSize = 1.15f;
constexpr double panCentre = 0.5, panSnapTarget = 0.0, panSnapWidth = 0.02;   // hard left is easy to reach
constexpr float osc1Default = 1.0f, otherLevelDefault = 0.0f;

// Layout: two columns inside a 4-pixel frame, four rows centred below the strip.
constexpr int frame = 4;
constexpr float columnShare = 0.5f, columnMargin = 0.05f, rowShare = 0.23f, rowGapShare = 0.015f;
} // namespace

Vantor_MixerPanel::Vantor_MixerPanel()
    : backgroundFill (themeColour (Theme::frameBg))
{
    panelBgColor = themeColour (Theme::frameBg);
    addAndMakeVisible (background);
    background.toBack();
    background.setInterceptsMouseClicks (false, false);

    for (int k = 0; k < numRows; ++k)
    {
        auto& level = levelKnobs[(size_t) k];
        addAndMakeVisible (level);
        level.slider.setName (rows[k].levelName);
        level.slider.getProperties().set ("fontsize", k == subRow ? subCaptionSize : captionSize);
        level.slider.setTooltip ("Controls the volume level of the oscillator");

        auto& pan = panKnobs[(size_t) k];
        addAndMakeVisible (pan);
        pan.slider.setName ("Pan");
        pan.slider.getProperties().set ("fontsize", captionSize);
        pan.setCenter (panSnapTarget, panSnapWidth);
        pan.slider.setTooltip ("Controls the pan position of the oscillator");
    }

    addAndMakeVisible (menuButton);
    ZuHeaderPanelBg::styleMenuButton (menuButton, svgLook.get(), *this, true);
    menuButton.onClick = [this] { openPanelMenu (&menuButton); };

    // Opaque tells JUCE that nothing behind the fill needs painting, so its colour must have no
    // transparency. The buffer keeps the fill as an image, which knob repaints can reuse.
    backgroundFill.setOpaque (true);
    backgroundFill.setBufferedToImage (true);
    addAndMakeVisible (backgroundFill);
    // Sent back after the background was, so the fill ends up behind the image instead of covering
    // it.
    backgroundFill.toBack();
    colorMapping();
}

Vantor_MixerPanel::~Vantor_MixerPanel()
{
    menuButton.setLookAndFeel (nullptr);
}

juce::String Vantor_MixerPanel::levelText (double v)
{
    if (! std::isfinite (v))
        return "0";
    return juce::String ((int) std::floor (100.0 * v));
}

// The left side rounds up and the right side rounds down: 0 gives "L: 64", 0.25 gives "L: 33",
// 0.75 gives "R: 32" and 1 gives "R: 64". A non-finite value reads "C", which also keeps it away
// from the int conversions.
juce::String Vantor_MixerPanel::panText (double v)
{
    if (! std::isfinite (v) || v == panCentre)
        return "C";
    if (v < panCentre)
        return "L: " + juce::String (65 - (int) (126.0 * v + 1.0));
    return "R: " + juce::String ((int) (63.0 * (2.0 * v - 1.0) + 1.0));
}

// Each text function is set after its knob is bound, because a slider attachment installs the
// parameter's own text on the slider.
void Vantor_MixerPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    for (int k = 0; k < numRows; ++k)
    {
        levelKnobs[(size_t) k].setAttachments (state, rows[k].levelId);
        levelKnobs[(size_t) k].slider.textFromValueFunction = levelText;
    }
    for (int k = 0; k < numRows; ++k)
    {
        panKnobs[(size_t) k].setAttachments (state, rows[k].panId);
        panKnobs[(size_t) k].slider.textFromValueFunction = panText;
    }
}

void Vantor_MixerPanel::setPopupValDispState (bool on)
{
    for (auto* knobs : { &levelKnobs, &panKnobs })
        for (auto& knob : *knobs)
            knob.setPopupDispState (on);
}

void Vantor_MixerPanel::panelInit()
{
    for (int k = 0; k < numRows; ++k)
        levelKnobs[(size_t) k].initKnobUnit (k == 0 ? osc1Default : otherLevelDefault);
    // 0.5 is exact as a float, so the conversion keeps it equal to panCentre, the one finite value
    // that panText shows as "C".
    for (auto& pan : panKnobs)
        pan.initKnobUnit ((float) panCentre);
}

void Vantor_MixerPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::frameBg);
    backgroundFill.setColour (themeColour (Theme::frameBg));
    // The fill is buffered as an image, so it needs a repaint before a new colour can show.
    backgroundFill.repaint();
    ZuHeaderPanelBg::styleMenuButton (menuButton, svgLook.get(), *this, false);

    for (int k = 0; k < numRows; ++k)
    {
        // The thumb colour is the one colour that differs between the two columns; the rest is the
        // same for level and pan knobs.
        const std::pair<ZuModulatableKnob*, int> pair[] = { { &levelKnobs[(size_t) k], Theme::knobThumbAlt },
                                                            { &panKnobs[(size_t) k], Theme::knobThumb } };
        for (auto [knob, thumbRole] : pair)
        {
            for (int j = 0; j < knob->numSlots; ++j)
                knob->modKnobs[(size_t) j].setOutlineColor (themeColour (Theme::modKnobOutline));
            knob->setBgColor (themeColour (Theme::sectionBg));
            knob->setTextColor (themeColour (Theme::knobText));
            knob->setTrkBgColor (themeColour (Theme::knobTrackBg));
            knob->slider.setColour (juce::Slider::thumbColourId, themeColour (thumbRole));
        }
    }
    createBgImg();
    repaint();
}

// At 218 x 228 with a strip of 10, the inner width is 210, each column 105 and each knob 95 wide,
// at x 9 and 114. The free height is 210, which gives knobs 48 high with gaps of 3. They fill 201,
// and half of the remaining 9 moves the first row down to y 18.
void Vantor_MixerPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    backgroundFill.setBounds (getLocalBounds());
    // Read before the bounding box and the image are made, since both use it and have to agree on
    // the scale.
    displayScale = ZuHeaderPanelBg::displayScale();
    background.setBoundingBox (juce::Rectangle<float> (0.0f, 0.0f, juce::jmax (0.0f, (float) w * displayScale),
                                                       juce::jmax (0.0f, (float) h * displayScale)));

    // The limits at zero keep a panel smaller than its frame and strip from giving negative sizes.
    const int inner = juce::jmax (w - 2 * frame, 0);
    const int cw = juce::jmin (inner, (int) (columnShare * (float) inner));
    const int p = juce::jmax ((int) (columnMargin * (float) cw), 1);
    const int kw = juce::jmax (cw - 2 * p, 0);
    const int levelX = frame + p, panX = frame + cw + p;

    const int top = juce::jmin (h, headerHeight);
    const int free = juce::jmax (h - top - 2 * frame, 0);
    const int kh = juce::jmax ((int) (rowShare * (float) free), 0);
    const int gap = (int) (rowGapShare * (float) free);
    const int y0 = top + frame + (int) (0.5f * (float) (free - numRows * kh - (numRows - 1) * gap));

    for (int k = 0; k < numRows; ++k)
    {
        const int y = y0 + k * (kh + gap);
        levelKnobs[(size_t) k].setBounds (levelX, y, kw, kh);
        panKnobs[(size_t) k].setBounds (panX, y, kw, kh);
    }
    menuButton.setBounds (ZuHeaderPanelBg::menuButtonBounds (headerHeight, 0));
    createBgImg();
}

// The first call comes from the constructor by way of colorMapping, when the panel still has no
// size, so the renderer is also given a width and height of 0.
void Vantor_MixerPanel::createBgImg()
{
    ZuHeaderPanelBg::render (background, *this, "MIXER", getWidth(), getHeight(), headerHeight, displayScale);
}
