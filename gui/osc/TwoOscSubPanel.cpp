/*
 * Stacks the sub oscillator's controls in one column: caption, waveform button, octave row and
 * master row, with a box behind them. Binding and colouring are handed to OscStripStyle, which
 * receives the controls bundled by subControls. resized computes the box rectangle and
 * updateDrawable draws it, so a new size and a new scheme both end there. The constructor finishes
 * with colorMapping, so the panel has its colours before it is first laid out.
 */
#include "gui/osc/TwoOscSubPanel.h"

#include "gui/osc/OscStripStyle.h"

TwoOscSubPanel::TwoOscSubPanel()
{
    baseColor = themeColour (2);
    addAndMakeVisible (octaveRow);
    addAndMakeVisible (masterRow);
    masterRow.setMasterButtonFlag();
    masterRow.setFontSize (0.65f);

    for (auto [label, text] : { std::pair { &subLabel, "SUB" }, { &octaveLabel, "Octave" }, { &masterLabel, "Master" } })
    {
        addAndMakeVisible (*label);
        label->setLookAndFeel (&labelLook.get());
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        label->setColour (juce::Label::backgroundColourId, themeColour (3));
        label->setColour (juce::Label::textColourId, label == &subLabel ? themeColour (24) : themeColour (3).brighter (0.4f));
        label->getProperties().set ("fontsize", 0.8);
        label->getProperties().set ("fontface", "Medium");
    }

    addAndMakeVisible (waveButton);
    waveButton.setButtonText ("Waveform");
    waveButton.setLookAndFeel (&choiceLook.get());
    waveButton.setClickingTogglesState (true);
    waveButton.setTooltip ("Sets the waveform of the sub oscillator");
    waveButton.getProperties().set ("choice1", "tri");
    waveButton.getProperties().set ("choice2", "rect");
    colorMapping();
}

TwoOscSubPanel::~TwoOscSubPanel()
{
    // The bindings refer to the controls, so they go before the controls are changed.
    attachments.clear();
    for (juce::Component* c : std::initializer_list<juce::Component*> { &waveButton, &subLabel, &octaveLabel, &masterLabel })
        c->setLookAndFeel (nullptr);
}

void TwoOscSubPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // Old bindings are dropped first. The single empty entry added next is passed on to be filled,
    // so calling this again does not pile up entries.
    attachments.clear();
    attachments.emplace_back();
    OscStripStyle::bindSub (state, subControls(), attachments.back());
}

OscStripStyle::SubControls TwoOscSubPanel::subControls()
{
    // The order has to match the members of SubControls. The controls are passed by reference, as
    // JUCE components cannot be copied.
    return { waveButton, octaveRow, masterRow, subLabel, octaveLabel, masterLabel };
}

void TwoOscSubPanel::initialize()
{
    // Notifies synchronously, so an attached parameter follows before the call returns; nothing is
    // sent if the button is already off.
    waveButton.setToggleState (false, juce::sendNotificationSync);
    octaveRow.setValue (1.0f);
    masterRow.setValue (0.0f);
}

void TwoOscSubPanel::colorMapping()
{
    baseColor = themeColour (2);
    OscStripStyle::subColours (subControls(), skinMode, [this] (int r) { return themeColour (r); });
    updateDrawable();
    repaint();
}

void TwoOscSubPanel::resized()
{
    const auto f = [] (float factor, int v) { return (int) (factor * (float) v); };
    const float W = (float) getWidth(), H = (float) getHeight();
    const float d = boxMargin (W);
    boxRect = { d, d, juce::jmax (W - 2 * d, 0.0f), juce::jmax (H - 2 * d, 0.0f) };

    const int Wi = juce::jmax (getWidth() - 4, 0), Hi = juce::jmax (getHeight() - 4, 0);
    const int x = 2;
    int top = 2, left = Hi;
    // Cuts a slice off the top of the remaining height, so each factor is a share of what is left,
    // not of the whole. With Hi = 250, the caption takes 47 and the next slice is measured against
    // 203.
    const auto take = [&] (float factor) { const int h = juce::jmin (f (factor, left), left); const int t = top; top += h; left -= h; return std::pair { t, h }; };

    auto [subY, subH] = take (0.19f);
    const int sp = f (0.19f, subH);
    subLabel.setBounds (x + f (0.08f, Wi), subY + sp, juce::jmax (Wi - 2 * f (0.08f, Wi), 0), juce::jmax (subH - 2 * sp, 0));
    take (0.048f);
    left -= juce::jmin (f (0.048f, left), left);   // stays free at the bottom

    auto [waveY, waveH] = take (0.2f);
    const int wp = f (0.15f, waveH);
    waveButton.setBounds (x + f (0.05f, Wi), waveY + wp, juce::jmax (Wi - 2 * f (0.05f, Wi), 0), juce::jmax (waveH - 2 * wp, 0));

    // Half of the rest goes to the octave block and half stays for the master block: 74 pixels
    // each when Hi = 250.
    auto [octY, octH] = take (0.5f);
    const int topGap = f (0.12f, octH);
    const int labelH = f (0.4f, octH - topGap);
    const int lm = juce::jmax (f (0.1f, Wi), 2);
    const int lw = juce::jmax (Wi - 2 * lm, 0);
    const int lp = f (0.03f, labelH);
    octaveLabel.setBounds (x + lm, octY + topGap + lp, lw, juce::jmax (labelH - 2 * lp, 0));
    const int rm = juce::jmax (f (0.1f, lw), 2);
    const int rowY = octY + topGap + labelH, rowH = octH - topGap - labelH;
    octaveRow.setBounds (x + rm, rowY + lp, juce::jmax (Wi - 2 * rm, 0), juce::jmax (rowH - 2 * lp, 0));

    // Repeats the gap and the 0.4 caption share of the octave block, so both blocks split alike: 8
    // for the gap, 26 for the caption and 40 for the row.
    const int gap2 = juce::jmin (topGap, left);
    top += gap2;
    left -= gap2;
    auto [mlY, mlH] = take (0.4f);
    masterLabel.setBounds (x + rm, mlY + lp, juce::jmax (Wi - 2 * rm, 0), juce::jmax (mlH - 2 * lp, 0));
    const int mrY = top, mrH = left;
    const int mp = f (0.08f, mrH);
    masterRow.setBounds (x + f (0.02f, Wi), mrY + mp, juce::jmax (Wi - 2 * f (0.02f, Wi), 0), juce::jmax (mrH - 2 * mp, 0));

    updateDrawable();
}

// Relies on boxRect from resized. It is run again after a colour change, because the box takes its
// colour from the scheme.
void TwoOscSubPanel::updateDrawable()
{
    OscStripStyle::headerBox (boxFill, boxOutline, boxRect, themeColour (3));
    OscStripStyle::sendBehind (*this, { &boxOutline, &boxFill });
}
