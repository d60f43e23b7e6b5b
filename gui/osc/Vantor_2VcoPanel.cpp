/*
 * Assembles the analogue page from two oscillator strips, a sub panel and the sync toggle, and
 * passes each call for binding, reset, skin and popups on to the children concerned. The sync
 * toggle is the one control the page binds to a parameter itself. The layout gives the strips the
 * two sides and fits the rest into the column between them.
 */
#include "gui/osc/Vantor_2VcoPanel.h"

Vantor_2VcoPanel::Vantor_2VcoPanel()
{
    baseColor = themeColour (2);
    addAndMakeVisible (osc1);
    addAndMakeVisible (osc2);
    addAndMakeVisible (subPanel);

    addAndMakeVisible (syncCaption);
    syncCaption.setLookAndFeel (&labelLook.get());
    syncCaption.setText ("OSC1 > OSC2", juce::dontSendNotification);
    syncCaption.setJustificationType (juce::Justification::centred);
    syncCaption.setEditable (false);
    syncCaption.getProperties().set ("fontsize", 0.82);
    syncCaption.getProperties().set ("fontface", "SemiBold");

    addAndMakeVisible (syncButton);
    syncButton.setButtonText ("Osc Sync");
    syncButton.getProperties().set ("fontsize", 0.51);
    syncButton.setLookAndFeel (&panelButtonLook.get());
    syncButton.setClickingTogglesState (true);
    syncButton.setTooltip ("If on, the waveform of the osc2 is sync to the waveform of the osc1");
    // Runs last because it also recolours the children. Nothing has a size yet, so the strips skip
    // their drawables until they are laid out.
    colorMapping();
}

Vantor_2VcoPanel::~Vantor_2VcoPanel()
{
    // The attachment lets go of the button before the looks are cleared.
    syncAttachment.reset();
    syncButton.setLookAndFeel (nullptr);
    syncCaption.setLookAndFeel (nullptr);
}

void Vantor_2VcoPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    osc1.setAttachment (state);
    osc2.setAttachment (state);
    subPanel.setAttachment (state);
    syncAttachment.reset();
    syncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "synth_oscsync", syncButton);
    syncButton.paramID = "synth_oscsync";
}

void Vantor_2VcoPanel::initialize()
{
    osc1.initialize();
    osc2.initialize();
    subPanel.initialize();
    // Sent synchronously so that the attachment writes the parameter at once.
    syncButton.setToggleState (false, juce::sendNotificationSync);
}

void Vantor_2VcoPanel::setPopupValDispState (bool on)
{
    osc1.setPopupValDispState (on);
    osc2.setPopupValDispState (on);
}

void Vantor_2VcoPanel::colorMapping()
{
    baseColor = themeColour (2);
    for (ZuGuiBase* child : std::initializer_list<ZuGuiBase*> { &osc1, &osc2, &subPanel })
    {
        // Has to come before the child's colorMapping(), which would otherwise use its previous
        // skin.
        child->skinMode = skinMode;
        child->colorMapping();
    }
    syncButton.setColour (juce::TextButton::buttonOnColourId, themeColour (11));
    syncButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
    syncButton.setColour (juce::TextButton::buttonColourId, themeColour (12));
    syncButton.setColour (juce::TextButton::textColourOffId, themeColour (14));
    syncCaption.setColour (juce::Label::backgroundColourId, themeColour (2));
    syncCaption.setColour (juce::Label::textColourId, themeColour (10));
    repaint();
}

void Vantor_2VcoPanel::resized()
{
    const auto f = [] (float factor, int v) { return (int) (factor * (float) v); };
    const int x = 0, y = 0, W = getWidth(), H = getHeight();
    const int Wi = juce::jmax (W - 4, 0), Hi = juce::jmax (H - 2, 0);

    const int UH = f (0.975f, Hi), UW = f (0.4f, Wi);
    // The second strip never takes more than the first one leaves. For a page of 600 by 420, both
    // are 238 wide and the middle gets 120.
    const int UW2 = juce::jmax (juce::jmin (UW, Wi - UW), 0);
    osc1.setBounds (x + 2, y + 1, UW, UH);
    osc2.setBounds (x + 2 + Wi - UW2, y + 1, UW2, UH);

    const int S = juce::jmax (Wi - UW - UW2, 0);
    const int colLeft = x + 2 + UW + f (0.1f, S);
    const int MW = juce::jmax (S - 2 * f (0.1f, S), 0);
    const int T = f (0.3f, UH);

    const int m = f (0.08f, MW);
    const int bw = juce::jmax (MW - 2 * m, 0), bh = juce::jmax (T - f (0.72f, T), 0);
    // The button's top depends on the page height alone, but its height comes from the strips: 420
    // gives a top of 68 and a height of 35.
    const int by = f (syncTopFactor, H);
    syncButton.setBounds (colLeft + m, by, bw, bh);

    const int lh = f (0.6f, bh);
    const int gap = juce::jmax (f (0.25f, lh), 1);
    // The caption is placed upwards from the button, here from 43 to 62.
    syncCaption.setBounds (syncButton.getX() + f (0.05f, bw), by - lh - gap + 1, juce::jmax (bw - 2 * f (0.05f, bw), 0),
                           juce::jmax (lh - 2, 0));

    const int SH = f (0.9f, juce::jmax (UH - T, 0));
    const int pad = f (0.05f, SH);
    // The sub panel is aligned to the bottom of the strips and then inset by the padding: 408 less
    // 12 puts its lower edge at 396.
    subPanel.setBounds (colLeft + 2, y + 1 + UH - SH + pad, juce::jmax (MW - 4, 0), juce::jmax (SH - 2 * pad, 0));
}
