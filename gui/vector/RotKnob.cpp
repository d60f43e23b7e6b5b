/*
 * Shows one rotary value as a number box with a pair of modulation slots on its right. The
 * constructor flag picks the text format and the parameter id picks the tooltip, so the caller has
 * to pass a flag and an id that agree. setAttachments gives box and slots the same parameter id.
 */
#include "gui/vector/RotKnob.h"

#include "gui/vector/VecCenterValueTexts.h"
#include "gui/vector/VecNumberBoxStyle.h"

namespace
{
constexpr float fontsize = 0.82f, barAlpha = 0.2f, modShare = 0.43f, boxTrim = 0.1f;
} // namespace

RotKnob::RotKnob (bool speed)
    : isSpeed (speed)
{
    addAndMakeVisible (knob);
    VecNumberBoxStyle::setUp (knob, look.get(), "Sets the rotary speed", fontsize, true, false);
    colorMapping();

    addAndMakeVisible (mod);
    mod.setBgColor (juce::Colour (VecNumberBoxStyle::boxBg));
    mod.setThumbColor (juce::Colour (VecNumberBoxStyle::boxBg).brighter (0.2f));
    for (auto* slot : { &mod.modKnob1, &mod.modKnob2 })
        slot->modKnob.getProperties().set ("fontsize", 0.9);
}

RotKnob::~RotKnob()
{
    attachment.reset();
    knob.setLookAndFeel (nullptr);
}

void RotKnob::setAttachments (juce::AudioProcessorValueTreeState& state, juce::String paramId)
{
    // The constructor's tooltip is for speed, so just the width needs another.
    if (paramId == "vec_rotm_wid")
        knob.setTooltip ("Sets the rotary width");
    knob.setName ({});
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, knob);
    attachment = std::move (fresh);
    knob.paramID = paramId;
    mod.setAttachments (state, paramId);
    // Has to follow the attachment, which installs the parameter's own text function when it is
    // built.
    knob.textFromValueFunction = isSpeed ? VecCenterValueTexts::rotSpeedText : VecCenterValueTexts::rotWidthText;
}

void RotKnob::initialize()
{
    knob.setValue (defaultValue, juce::sendNotificationSync);
    mod.modKnob1.reset();
    mod.modKnob2.reset();
}

void RotKnob::resized()
{
    auto b = getLocalBounds().reduced (1);
    b.setSize (juce::jmax (0, b.getWidth()), juce::jmax (0, b.getHeight()));
    // Cuts the slots off b, so the box below gets the rest. An inner area of 110 by 33 gives 47 to
    // the slots, and the box becomes 62 wide and, with 3 trimmed above and below, 27 high.
    mod.setBounds (b.removeFromRight ((int) (modShare * (float) b.getWidth())));
    const int trim = (int) (boxTrim * (float) b.getHeight());
    knob.setBounds (b.getX(), b.getY() + trim, juce::jmax (0, b.getWidth() - 1), juce::jmax (0, b.getHeight() - 2 * trim));
}

void RotKnob::colorMapping()
{
    VecNumberBoxStyle::applyColours (knob, *theme, skinMode, barAlpha);
}
