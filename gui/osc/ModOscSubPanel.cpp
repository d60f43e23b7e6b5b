/*
 * Builds, binds, colours and lays out the sub oscillator's controls. Binding and colouring are
 * delegated to OscStripStyle, which receives the controls bundled by subControls. Layout cuts
 * bands off the panel from the top down and ends by rebuilding the background box; a theme change
 * rebuilds it too, because the box takes its colour when it is built.
 */
#include "gui/osc/ModOscSubPanel.h"

#include "gui/osc/OscStripStyle.h"

ModOscSubPanel::ModOscSubPanel()
{
    baseColor = themeColour (2);
    for (auto [label, text, size] : { std::tuple { &subLabel, "SUB OSC", 1.0 }, { &octaveLabel, "Octave", 1.05 }, { &masterLabel, "Master", 1.05 } })
    {
        addAndMakeVisible (*label);
        label->setLookAndFeel (&labelLook.get());
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        label->setColour (juce::Label::backgroundColourId, themeColour (2));
        label->setColour (juce::Label::textColourId, juce::Colour (0xff303030));
        label->getProperties().set ("fontface", "Medium");
        label->getProperties().set ("fontsize", size);
    }

    addAndMakeVisible (waveButton);
    waveButton.setButtonText ("Waveform");
    waveButton.setLookAndFeel (&choiceLook.get());
    waveButton.setClickingTogglesState (true);
    waveButton.setTooltip ("Sets the waveform of sub oscillator");
    for (auto [name, value] : { std::pair<const char*, juce::var> { "choice1", "tri" }, { "choice2", "rect" }, { "outlineflag", 1 },
                                { "outlinecolor", "ff606060" }, { "fontsize", 0.65 }, { "svglinewidth", 1.0 } })
        waveButton.getProperties().set (name, value);

    for (auto* row : { &octaveRow, &masterRow })
        addAndMakeVisible (*row);
    masterRow.setMasterButtonFlag();
    masterRow.getProperties().set ("choice1", "Osc1");
    masterRow.getProperties().set ("choice2", "Osc2");
    masterRow.setFontSize (0.6f);
    // boxRect is still empty at this point; the first resized gives the box its size.
    colorMapping();
}

ModOscSubPanel::~ModOscSubPanel()
{
    // A ButtonAttachment unregisters from its button when destroyed, so it has to go while the
    // button exists.
    attachments.clear();
    // The controls only borrow the shared look-and-feels, so they let go of them before those can
    // be released.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &waveButton, &subLabel, &octaveLabel, &masterLabel })
        c->setLookAndFeel (nullptr);
}

void ModOscSubPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // Old bindings go first, so that rebinding never leaves two attachments on one button. The new
    // empty entry is the slot handed to bindSub.
    attachments.clear();
    attachments.emplace_back();
    OscStripStyle::bindSub (state, subControls(), attachments.back());
}

OscStripStyle::SubControls ModOscSubPanel::subControls()
{
    // The order has to match the fields of SubControls.
    return { waveButton, octaveRow, masterRow, subLabel, octaveLabel, masterLabel };
}

void ModOscSubPanel::initialize()
{
    // A synchronous notification reaches listeners, a bound attachment included, before the call
    // returns.
    waveButton.setToggleState (false, juce::sendNotificationSync);
    octaveRow.setValue (2.0f);
    masterRow.setValue (0.0f);
}

void ModOscSubPanel::colorMapping()
{
    baseColor = themeColour (2);
    OscStripStyle::subColours (subControls(), skinMode, [this] (int r) { return themeColour (r); });
    updateDrawable();
    repaint();
}

void ModOscSubPanel::resized()
{
    const auto f = [] (float factor, int v) { return (int) (factor * (float) v); };
    const auto nn = [] (int v) { return juce::jmax (v, 0); };
    boxRect = getLocalBounds().toFloat().reduced (1.0f);

    const int x = 2, w4 = nn (getWidth() - 4);
    int top = 1, left = nn (getHeight() - 2);
    // Cuts a band off the remaining height and returns its top and height, limited to what is
    // left. Fractions therefore refer to the rest, not to the panel: with 192 left, 0.16 gives 30
    // (30.72 truncated) and leaves 162.
    const auto take = [&] (int h) { h = juce::jlimit (0, left, h); const int t = top; top += h; left -= h; return std::pair { t, h }; };

    take (juce::jmax (f (0.04f, left), 1));
    auto [sY, sH] = take (f (0.16f, left));
    subLabel.setBounds (x + f (0.1f, w4), sY + f (0.11f, sH), nn (w4 - 2 * f (0.1f, w4)), nn (sH - 2 * f (0.11f, sH)));
    take (f (0.03f, left));
    // Lowers left without moving top, so this share stays free at the bottom edge instead of
    // forming a gap here.
    left -= juce::jmin (f (0.04f, left), left);
    auto [wY, wH] = take (f (0.23f, left));
    waveButton.setBounds (x + f (0.2f, w4), wY + f (0.05f, wH), nn (w4 - 2 * f (0.2f, w4)), nn (wH - 2 * f (0.05f, wH)));

    auto [bY, B] = take (f (0.5f, left));
    // For B = 100 the gap is 10, the caption gets 40% of the other 90, which is 36, and the row
    // area the remaining 54.
    const int skip = f (0.1f, B);
    const int labelH = f (0.4f, B - skip);
    octaveLabel.setBounds (x, bY + skip, w4, labelH);
    const int rowH = nn (B - skip - labelH);
    octaveRow.setBounds (x + f (0.05f, w4), bY + skip + labelH + f (0.05f, rowH), nn (w4 - 2 * f (0.05f, w4)), nn (rowH - 2 * f (0.05f, rowH)));
    take (juce::jmin (f (0.1f, B), left));
    auto [mY, mH] = take (f (0.4f, left));
    masterLabel.setBounds (x, mY, w4, mH);
    // Uses top and left directly, so the row takes whatever height remains below its caption.
    masterRow.setBounds (x + f (0.05f, w4), top + f (0.05f, left), nn (w4 - 2 * f (0.05f, w4)), nn (left - 2 * f (0.05f, left)));
    updateDrawable();
}

void ModOscSubPanel::updateDrawable()
{
    OscStripStyle::headerBox (boxFill, boxOutline, boxRect, themeColour (3));
    OscStripStyle::sendBehind (*this, { &boxOutline, &boxFill });
}
