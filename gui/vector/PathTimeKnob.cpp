/*
 * Shows a time box and a multiplier box side by side, with a pair of modulation slots under the
 * time box. setAttachments ties the boxes to two parameters whose ids share one stem, and from
 * then on the sliders and parameters follow each other. initialize relies on that link, since it
 * writes to the sliders and lets their notifications reach the parameters.
 */
#include "gui/vector/PathTimeKnob.h"

#include "gui/vector/VecCenterValueTexts.h"
#include "gui/vector/VecNumberBoxStyle.h"

namespace
{
constexpr float fontsize = 0.68f, barAlpha = 0.2f, topShare = 0.5f, timeShare = 0.61f;
constexpr int gap = 2;
} // namespace

PathTimeKnob::PathTimeKnob()
{
    addAndMakeVisible (time);
    VecNumberBoxStyle::setUp (time, look.get(), "Sets the time", fontsize, true, false);
    addAndMakeVisible (mul);
    VecNumberBoxStyle::setUp (mul, look.get(), "Multiplies the time", fontsize, false, false);
    colorMapping();

    addAndMakeVisible (mod);
    mod.setBgColor (juce::Colour (VecNumberBoxStyle::boxBg));
    mod.setThumbColor (juce::Colour (VecNumberBoxStyle::boxBg).brighter (0.2f));
    for (auto* slot : { &mod.modKnob1, &mod.modKnob2 })
        slot->modKnob.getProperties().set ("fontsize", 1.9);
}

PathTimeKnob::~PathTimeKnob()
{
    // The attachments listen to the sliders, so they are released while both sliders are still
    // whole.
    timeAttachment.reset();
    mulAttachment.reset();
    time.setLookAndFeel (nullptr);
    mul.setLookAndFeel (nullptr);
}

void PathTimeKnob::setAttachments (juce::AudioProcessorValueTreeState& state, juce::String paramId)
{
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    time.setName ({});
    auto freshTime = std::make_unique<Attachment> (state, paramId, time);
    timeAttachment = std::move (freshTime);
    time.paramID = paramId;
    mod.setAttachments (state, paramId);

    auto freshMul = std::make_unique<Attachment> (state, paramId + "mul", mul);
    mulAttachment = std::move (freshMul);
    mul.paramID = paramId + "mul";

    // A slider attachment installs the parameter's own text function when it is built, so these
    // have to be set after both attachments or they would be replaced.
    time.textFromValueFunction = [] (double v) { return VecCenterValueTexts::pathTimeText (v, true); };
    mul.textFromValueFunction = [] (double v) { return VecCenterValueTexts::pathMulText (v, true); };
}

void PathTimeKnob::initialize()
{
    time.setValue (defaultTime, juce::sendNotificationSync);
    mul.setValue (0.0, juce::sendNotificationSync);
    mod.modKnob1.reset();
    mod.modKnob2.reset();
}

void PathTimeKnob::resized()
{
    auto b = getLocalBounds().reduced (1);
    const int W = juce::jmax (0, b.getWidth()), H = juce::jmax (0, b.getHeight());
    // With H = 40, t is 20 + 2 = 22: the boxes are 20 high and the slots take the 18 below the
    // gap. The limit to H keeps the slot height H - t from going negative.
    const int t = juce::jmin (H, (int) (topShare * (float) H) + gap);
    const int w = (int) (timeShare * (float) W);
    time.setBounds (b.getX(), b.getY(), juce::jmax (0, w - gap), juce::jmax (0, t - gap));
    mul.setBounds (b.getX() + w, b.getY(), juce::jmax (0, W - w), juce::jmax (0, t - gap));
    mod.setBounds (b.getX(), b.getY() + t, juce::jmax (0, w - gap), H - t);
}

void PathTimeKnob::colorMapping()
{
    // The modulation slots are left out because they keep the fixed box colours given in the
    // constructor.
    VecNumberBoxStyle::applyColours (time, *theme, skinMode, barAlpha);
    VecNumberBoxStyle::applyColours (mul, *theme, skinMode, barAlpha);
}
