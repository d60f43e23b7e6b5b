/*
 * Places a unit's octave selector between two read-out labels and recolours the three of them when
 * the theme changes. setAttachments stores the unit index before it calls resized, because resized
 * picks each label's side from that index. The labels start at "0", and nothing here writes a new
 * value into them.
 */
#include "gui/vector/OctTuneFinePanel.h"

#include "gui/osc/OscStripStyle.h"

namespace
{
constexpr float readoutFontSize = 0.75f;
} // namespace

OctTuneFinePanel::OctTuneFinePanel()
{
    panelBgColor = themeColour (Theme::sectionBg);
    addAndMakeVisible (octave);

    const auto role = [this] (int r) { return themeColour (r); };
    for (auto* label : { &tuneLabel, &fineLabel })
    {
        OscStripStyle::caption (*this, *label, labelLook.get(), "0", readoutFontSize, role);
        label->setColour (juce::Label::backgroundColourId, themeColour (Theme::sectionBg));
    }
}

OctTuneFinePanel::~OctTuneFinePanel()
{
    tuneLabel.setLookAndFeel (nullptr);
    fineLabel.setLookAndFeel (nullptr);
}

void OctTuneFinePanel::setAttachments (juce::AudioProcessorValueTreeState& state, int index)
{
    unitIndex = index;
    octave.setAttachment (state, "vec_osc" + juce::String (index + 1) + "_oct");
    resized();   // the read-outs change sides with the unit
}

void OctTuneFinePanel::initialize()
{
    // The selector counts positions, and position 2 is the one for shift 0.
    octave.getValueSlider().setValue (2.0, juce::sendNotificationSync);
}

void OctTuneFinePanel::resized()
{
    const auto inner = getLocalBounds().reduced (1);
    const int w = juce::jmax (0, inner.getWidth()), h = juce::jmax (0, inner.getHeight());
    const int f = juce::jmin (w, (int) (labelShare * (float) w));
    const int f2 = juce::jmin (f, w - f);

    // The tune read-out stands on the outer side of the page, so the halves mirror.
    const bool leftUnit = unitIndex == 0 || unitIndex == 2;
    auto& outer = leftUnit ? tuneLabel : fineLabel;
    auto& innerLabel = leftUnit ? fineLabel : tuneLabel;
    outer.setBounds (inner.getX(), inner.getY(), f, h);
    innerLabel.setBounds (inner.getX() + w - f2, inner.getY(), f2, h);
    // With an inner width of 110 both labels are 17 wide and the selector gets 110 - 17 - 17 - 2 =
    // 74. It spans x 19 to 93, one pixel clear of the labels at 1 to 18 and 94 to 111.
    octave.setBounds (getLocalBounds().getX() + f + 2, inner.getY(), juce::jmax (0, w - f - f2 - 2), h);
}

void OctTuneFinePanel::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    // The child has a skinMode of its own, which has to be current before it maps its colours.
    octave.skinMode = skinMode;
    octave.colorMapping();
    const auto role = [this] (int r) { return themeColour (r); };
    OscStripStyle::captionColours (tuneLabel, role);
    OscStripStyle::captionColours (fineLabel, role);
    repaint();
}
