/*
 * Ties a number box and a pair of modulation slots to one parameter. A change of the box, whatever
 * caused it, runs its callback, which looks up the enclosing centre panel and tells it; without
 * such a parent the change goes no further. The constructor sets up looks and callback, and
 * setAttachments later adds the binding and the text format.
 */
#include "gui/vector/VecOsc_XyKnob.h"

#include "gui/vector/VecCenterValueTexts.h"
#include "gui/vector/VecOsc_CenterPanel.h"
#include "gui/vector/VecNumberBoxStyle.h"

namespace
{
constexpr float modShare = 0.425f, boxTrim = 0.15f, barAlpha = 0.2f;
} // namespace

VecOsc_XyKnob::VecOsc_XyKnob()
{
    addAndMakeVisible (box);
    box.setName ("X");
    VecNumberBoxStyle::setUp (box, look.get(), "Sets the X(Y) value of the mixing Matrix", 0.75f, true, true);
    VecNumberBoxStyle::applyColours (box, *theme, skinMode, barAlpha);
    // Until the first colour pass the value bar is not shown.
    box.setColour (juce::Slider::trackColourId, themeColour (Theme::numberBoxBg).withAlpha (0.0f));
    box.onValueChange = [this]
    {
        if (auto* panel = findParentComponentOfClass<VecOsc_CenterPanel>())
            panel->xyValueChanged();
    };

    addAndMakeVisible (mod);
    mod.setBgColor (juce::Colour (VecNumberBoxStyle::boxBg));
    mod.setThumbColor (juce::Colour (VecNumberBoxStyle::boxBg).brighter (0.2f));
    for (auto* slot : { &mod.modKnob1, &mod.modKnob2 })
        slot->modKnob.getProperties().set ("fontsize", 0.9);
}

VecOsc_XyKnob::~VecOsc_XyKnob()
{
    // The shared look is declared after the box and so is destroyed before it; the box must let go
    // of it here.
    attachment.reset();
    box.setLookAndFeel (nullptr);
}

void VecOsc_XyKnob::setAttachments (juce::AudioProcessorValueTreeState& state, juce::String name, juce::String paramId)
{
    box.setName (name);
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, box);
    attachment = std::move (fresh);
    box.paramID = paramId;
    mod.setAttachments (state, paramId);
    // Set after the attachment is built, because JUCE's slider attachment installs its own text
    // function.
    box.textFromValueFunction = VecCenterValueTexts::xyText;
}

void VecOsc_XyKnob::initialize()
{
    box.setValue (0.5, juce::sendNotificationSync);
    mod.modKnob1.reset();
    mod.modKnob2.reset();
}

void VecOsc_XyKnob::resized()
{
    auto b = getLocalBounds().reduced (1);
    b.setSize (juce::jmax (0, b.getWidth()), juce::jmax (0, b.getHeight()));
    // A reduced width of 100 gives the slots 42 pixels and the box 57, one pixel staying free
    // between them.
    const int m = (int) (modShare * (float) b.getWidth());
    mod.setBounds (b.removeFromRight (m));
    const int trim = (int) (boxTrim * (float) (b.getHeight()));
    box.setBounds (b.getX(), b.getY() + trim, juce::jmax (0, b.getWidth() - 1), juce::jmax (0, b.getHeight() - 2 * trim));
}

void VecOsc_XyKnob::colorMapping()
{
    VecNumberBoxStyle::applyColours (box, *theme, skinMode, barAlpha);
}
