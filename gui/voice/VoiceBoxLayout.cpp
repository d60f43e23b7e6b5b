/*
 * Computes the geometry of a two-column captioned box from its outer size, and supplies the
 * drawing and caption styling that go with it; sizes are clamped at zero, so a tiny or empty
 * component yields no negative widths or heights.
 */
#include "gui/voice/VoiceBoxLayout.h"

VoiceBoxLayout VoiceBoxLayout::compute (int w, int h)
{
    VoiceBoxLayout l;
    const auto W = juce::jmax (w - 2, 0), H = juce::jmax (h - 2, 0);
    l.box.addRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (0, W - 2), (float) juce::jmax (0, H - 2), 0.5f);

    // For w = 212 and h = 66, W is 210 and H is 64: g = 16, cw = 178, x0 = 17, ch = 60, u = 30.
    // Captions are 26 high and c = 87, so the left column spans 17 to 104 and the right one 108 to
    // 195.
    const auto g = (int) (0.08 * W);
    const auto cw = juce::jmax (W - 2 * g, 0);
    const auto x0 = 1 + g;
    const auto ch = juce::jmax (H - 4, 0);
    const auto u = juce::jmin ((int) (0.5 * ch), ch);
    const auto labelH = juce::jmax (u - juce::jmin (u, (int) (0.1 * u)) - 1, 0);
    const auto c = juce::jmin ((int) (0.49 * cw), cw);
    // c is at most 49% of cw, so the remainder is never the smaller value and both columns come
    // out equally wide.
    const auto rightW = juce::jmin (cw - c, c);

    l.leftLabel = { x0, 4, c, labelH };
    l.rightLabel = { x0 + cw - rightW, 4, rightW, labelH };

    const auto lower = ch - u;
    const auto controlH = lower - juce::jmin (lower, (int) (0.15 * lower));
    l.leftControl = { x0, u + 3, rightW, controlH };
    l.rightControl = { l.rightLabel.getX(), u + 3, rightW, controlH };
    return l;
}

void VoiceBoxLayout::paintBox (juce::Graphics& g, const juce::Path& box, juce::Colour fill, juce::Colour outline)
{
    // A default-constructed path, as held before the first layout, ends here.
    if (box.isEmpty())
        return;
    g.setColour (fill);
    g.fillPath (box);
    g.setColour (outline);
    g.strokePath (box, juce::PathStrokeType (1.5f));
}

void VoiceBoxLayout::styleLabel (juce::Label& label, juce::LookAndFeel& look, const juce::String& text, juce::Colour bg, juce::Colour textColour)
{
    label.setLookAndFeel (&look);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setColour (juce::Label::backgroundColourId, bg);
    label.setColour (juce::Label::textColourId, textColour);
    label.getProperties().set ("fontsize", 0.69);
    label.getProperties().set ("fontface", "SemiBold");
}
