/*
 * Links two drop-down boxes to the synth_voicemode and synth_voicenumb parameters and paints the
 * rounded box behind them. The constructor fills the menus and installs the rule that ties the
 * count box's visibility to the mode, so setAttachment finds complete lists to map parameter
 * values onto. Colours come from colorMapping() and geometry from resized(), whose stored path is
 * what paint() draws.
 */
#include "gui/voice/Vantor_VoicePanel.h"

#include "gui/voice/VoiceBoxLayout.h"

namespace
{
constexpr juce::uint32 captionText = 0xffcccccc;
} // namespace

Vantor_VoicePanel::Vantor_VoicePanel()
{
    panelBgColor = themeColour (Theme::sectionBg);
    // This accent tint goes into the captions and the boxes' "bgcolor" property. The
    // colorMapping() call at the end then gives boxColour another value for the painted box and
    // leaves those two as they are.
    boxColour = themeColour (Theme::accent).withAlpha (0.5f);
    const auto accent = themeColour (Theme::accent);

    addAndMakeVisible (modeLabel);
    VoiceBoxLayout::styleLabel (modeLabel, labelLook.get(), "Mode", boxColour, accent.withAlpha (0.6f));
    addAndMakeVisible (countLabel);
    VoiceBoxLayout::styleLabel (countLabel, labelLook.get(), "Voice", boxColour, accent.withAlpha (0.6f));

    for (auto* box : { &modeBox, &countBox })
    {
        addAndMakeVisible (*box);
        box->setLookAndFeel (&menuLook.get());
        box->getProperties().set ("bgcolor", boxColour.toString());
        box->getProperties().set ("fontsize", 0.62);
        box->getProperties().set ("fontface", "Medium");
        box->getProperties().set ("arrowsize", 0.05);
    }

    modeBox.addItemList ({ "Poly", "Mono", "Legato" }, 1);
    // IDs start at 1 because a combo box reserves 0 for "nothing selected". Index 0 reads "2" and
    // index 14 reads "16", so the voice number is the index plus 2.
    for (int n = 2; n <= 16; ++n)
        countBox.addItem (juce::String (n), n - 1);

    // The count means nothing to a single voice; whatever sets the mode, the box follows.
    modeBox.onChange = [this] { countBox.setVisible (modeBox.getSelectedItemIndex() == polyIndex); };
    colorMapping();
}

Vantor_VoicePanel::~Vantor_VoicePanel()
{
    // Members are destroyed in reverse order of declaration, so the shared menu look would go
    // before the boxes that use it; resetting the pointers here ends that use in time.
    attachments.clear();
    for (auto* c : std::initializer_list<juce::Component*> { &modeLabel, &countLabel, &modeBox, &countBox })
        c->setLookAndFeel (nullptr);
}

void Vantor_VoicePanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // On a second call the old attachments must let go before new ones bind the same boxes, or two
    // would drive each box.
    attachments.clear();
    attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "synth_voicemode", modeBox));
    attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "synth_voicenumb", countBox));
    modeBox.paramID = "synth_voicemode";
    countBox.paramID = "synth_voicenumb";
    // An attachment that finds the box already on the right entry sends no change, so onChange may
    // not run; the visibility is therefore set here too.
    countBox.setVisible (modeBox.getSelectedItemIndex() == polyIndex);
}

void Vantor_VoicePanel::colorMapping()
{
    panelBgColor = juce::Colours::black;
    boxColour = themeColour (Theme::bottomBg).darker (0.3f);
    outlineColour = juce::Colour (0xff161616);
    for (auto* label : { &modeLabel, &countLabel })
        label->setColour (juce::Label::textColourId, juce::Colour (captionText).withAlpha (0.4f));
    for (auto* box : { &modeBox, &countBox })
    {
        box->setColour (juce::ComboBox::textColourId, juce::Colour (captionText).brighter (0.25f));
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
        box->setColour (juce::ComboBox::arrowColourId, juce::Colours::transparentBlack);
        box->setColour (juce::ComboBox::outlineColourId, themeColour (Theme::accent).withAlpha (0.0f));
    }
    repaint();
}

void Vantor_VoicePanel::resized()
{
    const auto l = VoiceBoxLayout::compute (getWidth(), getHeight());
    boxPath = l.box;
    modeLabel.setBounds (l.leftLabel);
    countLabel.setBounds (l.rightLabel);
    modeBox.setBounds (l.leftControl);
    countBox.setBounds (l.rightControl);
}

void Vantor_VoicePanel::paint (juce::Graphics& g)
{
    VoiceBoxLayout::paintBox (g, boxPath, boxColour, outlineColour);
}
