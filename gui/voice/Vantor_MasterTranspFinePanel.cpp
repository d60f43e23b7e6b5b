/*
 * Shows global transpose and fine tune as two captioned number boxes that are dragged like knobs.
 * VoiceBoxLayout supplies both the geometry and the drawing: resized keeps the computed outline in
 * boxPath, and paint draws it with the colours that colorMapping chose last. setAttachment binds
 * the boxes and must install signedText after that, since binding replaces the text function.
 */
#include "gui/voice/Vantor_MasterTranspFinePanel.h"

#include "gui/voice/VoiceBoxLayout.h"

#include <cmath>

namespace
{
// Shared base colour: the captions use it at 40% opacity and the numbers a brightened form, so the
// numbers stand out.
constexpr juce::uint32 captionText = 0xffcccccc;
constexpr double arcStart = 1.3 * juce::MathConstants<double>::pi, arcEnd = 2.7 * juce::MathConstants<double>::pi;
} // namespace

Vantor_MasterTranspFinePanel::Vantor_MasterTranspFinePanel()
{
    // These colours serve only while the labels are being styled; the colorMapping call at the end
    // of the constructor replaces both the background and the box colour.
    panelBgColor = themeColour (Theme::sectionBg);
    boxColour = themeColour (Theme::accent).darker (3.0f);
    const auto accent = themeColour (Theme::accent);

    addAndMakeVisible (transpLabel);
    VoiceBoxLayout::styleLabel (transpLabel, labelLook.get(), "Tune", boxColour, accent.withAlpha (0.6f));
    addAndMakeVisible (fineLabel);
    VoiceBoxLayout::styleLabel (fineLabel, labelLook.get(), "Fine", boxColour, accent.withAlpha (0.6f));

    for (auto* box : { &transpBox, &fineBox })
    {
        addAndMakeVisible (*box);
        box->setLookAndFeel (&boxLook.get());
        box->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        box->setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        box->setRotaryParameters ((float) arcStart, (float) arcEnd, true);
        box->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        box->getProperties().set ("fontsize", 0.75);
        box->getProperties().set ("barflag", 0);
        // This sets how velocity dragging behaves and does not switch it on. Holding ctrl, alt or
        // command swaps the drag mode, which allows finer changes.
        box->setVelocityModeParameters (1.0, 1, knobVelocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);
        box->textFromValueFunction = signedText;
    }

    // The parameter spans two octaves each way; the tooltip says so.
    transpBox.setTooltip ("Sets the global pitch (-24 to +24 semitones)");
    // A hundred cents make one semitone, so this box reaches one semitone either way. The text is
    // fixed and does not follow the parameter's range.
    fineBox.setTooltip ("Sets the global pitch (-100 to +100 cents)");
    colorMapping();
}

Vantor_MasterTranspFinePanel::~Vantor_MasterTranspFinePanel()
{
    // The boxes are unbound first, so nothing done to them during teardown can reach a parameter.
    attachments.clear();
    for (auto* c : std::initializer_list<juce::Component*> { &transpLabel, &fineLabel, &transpBox, &fineBox })
        c->setLookAndFeel (nullptr);
}

// Rounds down rather than towards zero: 12.0 gives "+12", 0 gives "0" and -6.5 gives "-7".
juce::String Vantor_MasterTranspFinePanel::signedText (double v)
{
    // A NaN or an infinity has no defined conversion to int and is shown as "0".
    if (! std::isfinite (v))
        return "0";
    const auto n = (int) std::floor (v);
    return (v > 0.0 ? "+" : "") + juce::String (n);
}

void Vantor_MasterTranspFinePanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // Old attachments are dropped before new ones are made, so a repeated call leaves one
    // attachment on each box.
    attachments.clear();
    attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "synth_transp", transpBox));
    attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "synth_fine", fineBox));
    transpBox.paramID = "synth_transp";
    fineBox.paramID = "synth_fine";
    // The attachment installs the parameter's own text; the boxes show signed whole numbers.
    transpBox.textFromValueFunction = signedText;
    fineBox.textFromValueFunction = signedText;
    transpBox.updateText();
    fineBox.updateText();
}

void Vantor_MasterTranspFinePanel::colorMapping()
{
    panelBgColor = juce::Colours::black;
    boxColour = themeColour (Theme::bottomBg).darker (0.3f);
    outlineColour = juce::Colour (0xff161616);
    for (auto* label : { &transpLabel, &fineLabel })
        label->setColour (juce::Label::textColourId, juce::Colour (captionText).withAlpha (0.4f));
    for (auto* box : { &transpBox, &fineBox })
    {
        box->setColour (juce::Slider::textBoxTextColourId, juce::Colour (captionText).brighter (0.25f));
        box->setColour (juce::Slider::textBoxHighlightColourId, themeColour (Theme::accent));
        // With these parts transparent, whatever the look draws in their colours disappears and
        // the painted box shows through behind the number.
        for (auto id : { juce::Slider::backgroundColourId, juce::Slider::trackColourId, juce::Slider::textBoxOutlineColourId,
                         juce::Slider::textBoxBackgroundColourId, juce::Slider::thumbColourId })
            box->setColour (id, juce::Colours::transparentBlack);
    }
    repaint();
}

void Vantor_MasterTranspFinePanel::resized()
{
    // One call yields the outline, both captions and both controls, so they fit each other at any
    // size. Only the outline has to be kept, because paint needs it later.
    const auto l = VoiceBoxLayout::compute (getWidth(), getHeight());
    boxPath = l.box;
    transpLabel.setBounds (l.leftLabel);
    fineLabel.setBounds (l.rightLabel);
    transpBox.setBounds (l.leftControl);
    fineBox.setBounds (l.rightControl);
}

void Vantor_MasterTranspFinePanel::paint (juce::Graphics& g)
{
    VoiceBoxLayout::paintBox (g, boxPath, boxColour, outlineColour);
}
