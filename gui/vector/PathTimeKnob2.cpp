/*
 * Shows one segment of the path as a row of caption, time box and multiplier box. The constructor
 * gives the row its look and a temporary caption; setAttachments then writes the real caption and
 * ties both boxes to the parameters of that segment. The same index feeds caption and ids, but
 * captions count points from 0 while ids count from 1.
 */
#include "gui/vector/PathTimeKnob2.h"

#include "gui/vector/PathTimeKnob.h"
#include "gui/vector/VecCenterValueTexts.h"
#include "gui/vector/VecNumberBoxStyle.h"

namespace
{
constexpr float fontsize = 0.61f, barAlpha = 0.15f, labelShare = 0.18f, timeShare = 0.61f;
constexpr juce::uint32 captionText = 0xff959595;
} // namespace

PathTimeKnob2::PathTimeKnob2()
{
    addAndMakeVisible (segmentLabel);
    segmentLabel.setLookAndFeel (&labelLook.get());
    segmentLabel.setText ("1>2", juce::dontSendNotification);
    segmentLabel.setJustificationType (juce::Justification::centred);
    segmentLabel.setEditable (false, false, false);
    segmentLabel.setColour (juce::Label::backgroundColourId, panelBgColor);
    segmentLabel.setColour (juce::Label::textColourId, juce::Colour (captionText));
    segmentLabel.getProperties().set ("bgcolor", panelBgColor.toString());
    segmentLabel.getProperties().set ("fontsize", 0.63);
    segmentLabel.getProperties().set ("fontface", "Medium");

    addAndMakeVisible (time);
    VecNumberBoxStyle::setUp (time, look.get(), "Sets the time", fontsize, true, false);
    addAndMakeVisible (mul);
    VecNumberBoxStyle::setUp (mul, look.get(), "Multiplies the time", fontsize, false, false);
    // The boxes get their theme colours here so that they are right before the first theme change.
    // This dereferences theme, which therefore has to be set by the time the base class is
    // constructed.
    colorMapping();
}

PathTimeKnob2::~PathTimeKnob2()
{
    timeAttachment.reset();
    mulAttachment.reset();
    time.setLookAndFeel (nullptr);
    mul.setLookAndFeel (nullptr);
    segmentLabel.setLookAndFeel (nullptr);
}

juce::String PathTimeKnob2::segmentCaption (int index)
{
    // Index 1 gives "1-2", and index 4 wraps round to give "4-0".
    return juce::String (index) + "-" + juce::String (index == 4 ? 0 : index + 1);
}

void PathTimeKnob2::setAttachments (juce::AudioProcessorValueTreeState& state, juce::String paramId, int index)
{
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    segmentLabel.setText (segmentCaption (index), juce::dontSendNotification);

    // For index 4 and the stem "vec_path_itime" the ids become "vec_path_itime5" and
    // "vec_path_itimemul5".
    const juce::String n (index + 1);
    time.setName ({});
    auto freshTime = std::make_unique<Attachment> (state, paramId + n, time);
    timeAttachment = std::move (freshTime);
    time.paramID = paramId + n;

    auto freshMul = std::make_unique<Attachment> (state, paramId + "mul" + n, mul);
    mulAttachment = std::move (freshMul);
    mul.paramID = paramId + "mul" + n;

    // Set after the attachments, because building one puts the parameter's own text function on
    // the slider.
    time.textFromValueFunction = [] (double v) { return VecCenterValueTexts::pathTimeText (v, false); };
    mul.textFromValueFunction = [] (double v) { return VecCenterValueTexts::pathMulText (v, false); };
}

void PathTimeKnob2::initialize()
{
    // Shares the global row's default, so both kinds of row reset to the same time.
    time.setValue (PathTimeKnob::defaultTime, juce::sendNotificationSync);
    mul.setValue (0.0, juce::sendNotificationSync);
}

void PathTimeKnob2::resized()
{
    auto b = getLocalBounds().reduced (1);
    const int W = juce::jmax (0, b.getWidth()), H = juce::jmax (0, b.getHeight());
    // The extra pixel is the gap after the caption. With W = 200, lw is 36 + 1 = 37 and R is 163;
    // the time box then starts at 37 and is 98 wide, and the multiplier starts at 136 and takes
    // the last 64.
    const int lw = juce::jmin (W, (int) (labelShare * (float) W) + 1);
    segmentLabel.setBounds (b.getX(), b.getY(), juce::jmax (0, lw - 1), H);
    const int R = W - lw;
    const int tw = (int) (timeShare * (float) R);
    time.setBounds (b.getX() + lw, b.getY(), juce::jmax (0, tw - 1), H);
    mul.setBounds (b.getX() + lw + tw, b.getY(), juce::jmax (0, R - tw), H);
}

void PathTimeKnob2::colorMapping()
{
    VecNumberBoxStyle::applyColours (time, *theme, skinMode, barAlpha);
    VecNumberBoxStyle::applyColours (mul, *theme, skinMode, barAlpha);
}
