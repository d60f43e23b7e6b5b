/*
 * Builds the sub-oscillator column: a title, a tri/rect waveform toggle, an octave selector and a
 * master selector stacked inside a framed box. The constructor sets the widgets up and
 * setAttachment ties them to the synth_sub_* parameters. resized computes frameRect and has
 * updateDrawable rebuild the box from it; colorMapping rebuilds the same box in the current theme
 * colours, so the two can run in either order. Call setAttachment before initialize when the
 * defaults are meant to reach the parameters.
 */
#include "gui/osc/PdOscOsc3Panel.h"

#include "gui/osc/OscStripStyle.h"

namespace
{
// Fractions of the panel's width, of the height still left, or of the item itself. A change to an
// early share therefore moves everything stacked below it.
constexpr float topShare = 0.04f, titleShare = 0.18f, titleInsetY = 0.16f, titleInsetX = 0.08f;
constexpr float gapShare = 0.048f, waveShare = 0.21f, waveInsetY = 0.14f, waveInsetX = 0.05f;
constexpr float blockGap = 0.12f, labelShare = 0.4f, labelInsetX = 0.1f, labelInsetY = 0.03f;
constexpr float masterGap = 0.08f, masterInsetX = 0.02f;
constexpr float frameInset = 1.5f, frameCorner = 2.0f;
} // namespace

PdOscOsc3Panel::PdOscOsc3Panel()
{
    addAndMakeVisible (bgLayer);
    bgLayer.toBack();
    bgLayer.setInterceptsMouseClicks (false, false);
    panelBgColor = themeColour (Theme::sectionBg);

    setUpLabel (title, "SUB");
    setUpLabel (octaveLabel, "Octave");
    setUpLabel (masterLabel, "Master");
    // Set after setUpLabel, so these text colours stand until colorMapping replaces them.
    title.setColour (juce::Label::textColourId, themeColour (Theme::accent));
    for (auto* l : { &octaveLabel, &masterLabel })
        l->setColour (juce::Label::textColourId, themeColour (Theme::controlBg).brighter (0.4f));

    addAndMakeVisible (waveButton);
    waveButton.setButtonText ("Waveform");
    // One button carries both waveforms: its toggle state is the value, with off as the triangle.
    waveButton.setClickingTogglesState (true);
    waveButton.setTooltip ("Sets the waveform of the sub oscillator");
    waveButton.setLookAndFeel (&choiceLook.get());
    waveButton.getProperties().set ("choice1", "tri");
    waveButton.getProperties().set ("choice2", "rect");
    waveButton.getProperties().set ("bgcolor", themeColour (Theme::controlBg).toString());
    waveButton.setColour (juce::TextButton::textColourOffId, themeColour (Theme::secondaryButtonText));

    addAndMakeVisible (octave);
    addAndMakeVisible (master);
    master.setMasterButtonFlag();
    master.setFontSize (0.65f);
}

PdOscOsc3Panel::~PdOscOsc3Panel()
{
    // The attachment goes first, while the button it listens to is still whole.
    attachments.clear();
    bgLayer.removeAllChildren();
    // JUCE asserts when a look-and-feel is destroyed while a component still uses it, so the
    // widgets let go of the shared looks here.
    for (auto* c : std::initializer_list<juce::Component*> { &title, &octaveLabel, &masterLabel, &waveButton })
        c->setLookAndFeel (nullptr);
}

void PdOscOsc3Panel::setUpLabel (juce::Label& label, const juce::String& text)
{
    OscStripStyle::caption (*this, label, labelLook.get(), text, 0.85f, [this] (int r) { return themeColour (r); });
}

void PdOscOsc3Panel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // Releases the old binding before a new one registers on the same button; otherwise a second
    // call would leave two attachments driving it.
    attachments.clear();
    attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "synth_sub_wave", waveButton));
    waveButton.paramID = "synth_sub_wave";
    octave.setAttachment (state, "synth_sub_oct");
    master.setAttachment (state, "synth_sub_master");
}

void PdOscOsc3Panel::initialize()
{
    // The synchronous notification makes a bound parameter follow; a silent change would leave it
    // at its old value.
    waveButton.setToggleState (false, juce::sendNotificationSync);
    octave.setValue (1.0f);
    master.setValue (0.0f);
}

// `y` is the next free line and `left` the height not yet handed out. A panel of 106 by 206 gives
// w 100, y 8 and left 195: the title takes 35, the gap 7, the bottom reserve 7 and the button 30,
// which leaves 116 for two blocks of 58.
void PdOscOsc3Panel::resized()
{
    const auto b = getLocalBounds().reduced (3);
    const int w = juce::jmax (0, b.getWidth());
    int y = b.getY() + juce::jlimit (2, 8, (int) (topShare * (float) w)) + 1;
    // The top offset can exceed the height of a very low panel, hence the clamp.
    int left = juce::jmax (0, b.getBottom() - y);
    const int content = left;

    const int titleH = (int) (titleShare * (float) content);
    title.setBounds (juce::Rectangle<int> (b.getX(), y, w, titleH)
                         .reduced ((int) (titleInsetX * (float) w), (int) (titleInsetY * (float) titleH)));
    y += titleH; left -= titleH;

    const int gap = (int) (gapShare * (float) left);
    y += gap; left -= gap;
    left -= (int) (gapShare * (float) left);   // kept empty at the bottom

    const int waveH = (int) (waveShare * (float) left);
    waveButton.setBounds (juce::Rectangle<int> (b.getX(), y, w, waveH)
                              .reduced ((int) (waveInsetX * (float) w), (int) (waveInsetY * (float) waveH)));
    y += waveH; left -= waveH;

    // The master block takes what the halving leaves, so an odd height such as 117 splits into 58
    // and 59.
    const int block = left / 2;
    const int g1 = (int) (blockGap * (float) block);
    const int sideInset = juce::jmax (2, (int) (labelInsetX * (float) w));
    const int labelH = (int) (labelShare * (float) (block - g1));
    const int labelW = juce::jmax (0, w - 2 * sideInset);
    octaveLabel.setBounds (juce::Rectangle<int> (b.getX() + sideInset, y + g1, labelW, labelH)
                               .reduced (0, (int) (labelInsetY * (float) labelH)));
    // Taken from the label width, not from w, so the selector comes out a little wider than its
    // caption: at w 100 the label is 80 wide and the selector 84.
    const int selectorInset = juce::jmax (2, (int) (labelInsetX * (float) labelW));
    octave.setBounds (b.getX() + selectorInset, y + g1 + labelH, juce::jmax (0, w - 2 * selectorInset), block - g1 - labelH);
    y += block; left -= block;

    y += g1; left = juce::jmax (0, left - g1);
    const int masterLabelH = (int) (labelShare * (float) left);
    masterLabel.setBounds (b.getX() + selectorInset, y, juce::jmax (0, w - 2 * selectorInset), masterLabelH);
    y += masterLabelH; left -= masterLabelH;
    const int g2 = (int) (masterGap * (float) left);
    const int mx = (int) (masterInsetX * (float) w);
    master.setBounds (b.getX() + mx, y + g2, juce::jmax (0, w - 2 * mx), juce::jmax (0, left - g2));

    frameRect = getLocalBounds().toFloat().reduced (frameInset);
    updateDrawable();
}

void PdOscOsc3Panel::updateDrawable()
{
    // Emptied ahead of the early return, so a panel shrunk to nothing keeps no stale frame.
    bgLayer.removeAllChildren();
    framePath.clear();
    if (frameRect.isEmpty())
        return;

    framePath.addRoundedRectangle (frameRect, frameCorner);
    OscStripStyle::layerBox (bgLayer, frameFill, frameOutline, frameRect, themeColour (Theme::controlBg));
}

void PdOscOsc3Panel::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    for (auto* row : { &octave, &master })
    {
        // Copied before the call so that the row maps its colours under this panel's mode.
        row->skinMode = skinMode;
        row->colorMapping();
    }

    title.setColour (juce::Label::backgroundColourId, themeColour (Theme::controlBg));
    title.setColour (juce::Label::textColourId, themeColour (Theme::accent));
    title.getProperties().set ("bglayercolor", themeColour (Theme::accent).withAlpha (0.14f).toString());
    for (auto* l : { &octaveLabel, &masterLabel })
    {
        l->setColour (juce::Label::backgroundColourId, themeColour (Theme::controlBg));
        l->setColour (juce::Label::textColourId, themeColour (Theme::accent).darker (0.39f));
    }

    OscStripStyle::subWaveButtonColours (waveButton, [this] (int r) { return themeColour (r); });

    // The box received its colour when it was built, so a theme change needs a rebuild as well as
    // a repaint.
    updateDrawable();
    repaint();
}
