/*
 * Lays the sub oscillator out as one horizontal strip: title, waveform toggle, octave column and
 * master column on a framed background. setAttachment binds the controls to the same three
 * synth_sub_* parameter names that PdOscOsc3Panel uses, so both panels show the same settings when
 * given the same state. resized works from left to right, stores subFrame and ends in
 * updateDrawable, which colorMapping also calls to redraw the box in new colours. initialize sets
 * the controls, so it changes the parameters once they are bound.
 */
#include "gui/osc/PlkOscSubPanel.h"

#include "gui/osc/OscStripStyle.h"

namespace
{
constexpr float sideShare = 0.033f, titleColumnShare = 0.15f, titleInsetX = 0.08f, titleInsetY = 0.16f, titleInsetY2 = 0.23f;
constexpr float gap1Share = 0.05f, waveFactor = 1.6f, waveInsetY = 0.18f, gap2Share = 0.1f;
constexpr float bandShare = 0.1f, bandTopShare = 0.05f, octaveColumnShare = 0.33f, labelShare = 0.35f, labelGapShare = 0.35f;
// Neither is a share of the remaining width: the gap scales with the strip's height and the master
// column with the octave column.
constexpr float columnGapFactor = 0.4f, masterFactor = 1.2f;
} // namespace

PlkOscSubPanel::PlkOscSubPanel()
{
    addAndMakeVisible (bgLayer);
    bgLayer.toBack();
    bgLayer.setInterceptsMouseClicks (false, false);
    panelBgColor = themeColour (Theme::sectionBg);

    setUpLabel (title, "SUB OSC", 0.84f);
    title.getProperties().set ("fontface", "SemiBold");
    setUpLabel (octaveLabel, "Octave", 1.05f);
    setUpLabel (masterLabel, "Master", 1.05f);

    addAndMakeVisible (waveButton);
    waveButton.setButtonText ("Waveform");
    waveButton.setClickingTogglesState (true);
    waveButton.setTooltip ("Sets the waveform of sub oscillator");
    waveButton.setLookAndFeel (&choiceLook.get());
    waveButton.getProperties().set ("choice1", "tri");
    waveButton.getProperties().set ("choice2", "rect");
    waveButton.getProperties().set ("outlineflag", 1);
    waveButton.getProperties().set ("fontsize", 0.65);
    waveButton.getProperties().set ("svglinewidth", 1.0);

    addAndMakeVisible (octave);
    octave.setFontSize (0.9f);
    addAndMakeVisible (master);
    master.setMasterButtonFlag();
}

PlkOscSubPanel::~PlkOscSubPanel()
{
    removeAllChildren();
    attachments.clear();
    bgLayer.removeAllChildren();
    // Drops the shared looks before they can be destroyed; JUCE asserts if a component still uses
    // one then.
    for (auto* c : std::initializer_list<juce::Component*> { &title, &octaveLabel, &masterLabel, &waveButton })
        c->setLookAndFeel (nullptr);
}

void PlkOscSubPanel::setUpLabel (juce::Label& label, const juce::String& text, float fontSize)
{
    OscStripStyle::caption (*this, label, labelLook.get(), text, fontSize, [this] (int r) { return themeColour (r); });
    // Comes after caption so that the accent colour wins over any text colour set there.
    label.setColour (juce::Label::textColourId, themeColour (Theme::accent));
}

void PlkOscSubPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // The old binding must be gone before the next line attaches to the same button, or a rebind
    // would leave two attachments on it.
    while (! attachments.empty())
        attachments.pop_back();
    attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "synth_sub_wave", waveButton));
    waveButton.paramID = "synth_sub_wave";
    octave.setAttachment (state, "synth_sub_oct");
    master.setAttachment (state, "synth_sub_master");
}

void PlkOscSubPanel::initialize()
{
    // Notifies synchronously so that a bound parameter takes the new state too.
    waveButton.setToggleState (false, juce::sendNotificationSync);
    octave.setValue (2.0f);
    master.setValue (0.0f);
}

// `x` moves right while `remaining` shrinks. For a strip of 600 by 60, c is 562 by 58 at (19, 1):
// the title column takes 84, gap1 23, the waveform button 92 and gap2 36, so the octave column
// starts at x 254 with 327 px remaining.
void PlkOscSubPanel::resized()
{
    const auto b = getLocalBounds();
    subFrame = b.toFloat().reduced (1.0f);

    const int g = (int) (sideShare * (float) b.getWidth());
    const auto c = b.reduced (g, 1);
    const int Hc = juce::jmax (0, c.getHeight());
    int x = c.getX();
    int remaining = juce::jmax (0, c.getWidth());

    const int titleW = (int) (titleColumnShare * (float) c.getWidth());
    auto titleArea = juce::Rectangle<int> (x, c.getY(), titleW, Hc).reduced ((int) (titleInsetX * (float) titleW), (int) (titleInsetY * (float) Hc));
    title.setBounds (titleArea.reduced (0, (int) (titleInsetY2 * (float) titleArea.getHeight())));
    x += titleW; remaining = juce::jmax (0, remaining - titleW);

    const int gap1 = (int) (gap1Share * (float) remaining);
    x += gap1; remaining -= gap1;
    // The button's width follows the strip's height to keep its proportions, capped at the space
    // that is left.
    const int waveW = juce::jmin ((int) (waveFactor * (float) Hc), remaining);
    waveButton.setBounds (juce::Rectangle<int> (x, c.getY(), waveW, Hc).reduced (0, (int) (waveInsetY * (float) Hc)));
    x += waveW; remaining -= waveW;
    const int gap2 = (int) (gap2Share * (float) remaining);
    x += gap2; remaining -= gap2;

    const int p = juce::jlimit (1, 10, (int) (bandShare * (float) Hc));
    // Just the vertical span of this rectangle matters; x and width stay 0 because the columns
    // supply their own.
    auto band = juce::Rectangle<int> (0, c.getY() + p, 0, juce::jmax (0, Hc - 2 * p));
    const int extra = juce::jmax (1, (int) (bandTopShare * (float) band.getHeight()));
    // The trim is limited to the band's height, so a very low strip gives an empty band and not a
    // negative one.
    band = band.withTrimmedTop (juce::jmin (extra, band.getHeight()));
    const int labelH = (int) (labelShare * (float) band.getHeight());
    // Both columns share these lines, which keeps captions and selectors level. In the example the
    // band runs from 8 to 54: the label is 16 high, a gap of 5 follows, and the selectors start at
    // 29 with a height of 25.
    const int selectorTop = band.getY() + labelH + (int) (labelGapShare * (float) labelH);
    const int selectorH = juce::jmax (0, band.getBottom() - selectorTop);

    const int octaveW = (int) (octaveColumnShare * (float) remaining);
    octaveLabel.setBounds (x, band.getY(), octaveW, labelH);
    octave.setBounds (x, selectorTop, octaveW, selectorH);
    x += octaveW; remaining -= octaveW;

    const int columnGap = juce::jmin (remaining, (int) (columnGapFactor * (float) Hc));
    x += columnGap; remaining -= columnGap;
    // The master column is 1.2 times the octave column, 128 against 107, but gives way when less
    // width remains.
    const int masterW = juce::jmin (remaining, (int) (masterFactor * (float) octaveW));
    masterLabel.setBounds (x, band.getY(), masterW, labelH);
    master.setBounds (x, selectorTop, masterW, selectorH);

    updateDrawable();
}

void PlkOscSubPanel::updateDrawable()
{
    // Cleared before the size check, so an empty strip shows no leftover box.
    bgLayer.removeAllChildren();
    if (subFrame.isEmpty())
        return;

    OscStripStyle::layerBox (bgLayer, frameFill, frameOutline, subFrame, themeColour (Theme::controlBg));
}

void PlkOscSubPanel::colorMapping()
{
    // The selectors take over the mode before mapping, so that their colours match this panel's
    // skin.
    octave.skinMode = skinMode;
    panelBgColor = themeColour (Theme::sectionBg);
    octave.colorMapping();
    master.skinMode = skinMode;
    master.colorMapping();

    for (auto* l : { &title, &octaveLabel, &masterLabel })
    {
        l->setColour (juce::Label::backgroundColourId, themeColour (Theme::controlBg));
        l->setColour (juce::Label::textColourId, themeColour (Theme::accent));
    }

    waveButton.getProperties().set ("bgcolor", themeColour (Theme::controlBg).toString());
    waveButton.getProperties().set ("outlinecolor", themeColour (Theme::controlBg).brighter (0.1f).toString());
    waveButton.setColour (juce::TextButton::buttonColourId, themeColour (Theme::controlBg));
    // Both toggle states share one fill; the chosen state is told apart by the two text colours
    // below.
    waveButton.setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::controlBg));
    waveButton.setColour (juce::TextButton::textColourOffId, themeColour (Theme::controlBg).brighter (0.15f));
    waveButton.setColour (juce::TextButton::textColourOnId, themeColour (Theme::accent).brighter (0.5f));

    // The box holds the colour it was built with, so it is rebuilt before the repaint.
    updateDrawable();
    repaint();
}
