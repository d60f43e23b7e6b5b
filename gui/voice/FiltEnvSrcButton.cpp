/*
 * Sets up the column of four radio buttons that picks a filter's source envelope, and derives its
 * colours from the filter it belongs to. The stored filter index selects the accent colour, which
 * colorMapping turns into lit fill and outline before it rebuilds the background shapes.
 */
#include "gui/voice/FiltEnvSrcButton.h"

#include "gui/foundation/ReadableText.h"
#include "gui/voice/FiltTypeButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"

namespace
{
constexpr float cellDarken = 0.2f;
constexpr float cellDarkenSkin11 = 0.05f;
constexpr juce::uint32 frameColour = 0xff202020;

juce::Colour unlitText (int skin)
{
    switch (skin)
    {
        case 1: case 2: case 3: return juce::Colour (0xff7c7c7c);
        case 5: return juce::Colour (0xff959595);
        case 9: return juce::Colour (0xff707070);
        case 11: return juce::Colour (0xff202020);
        default: return juce::Colour (0xff505050);
    }
}
} // namespace

FiltEnvSrcButton::FiltEnvSrcButton()
    : SelectorButtonStrip (shared<ZuCLAF_FlatButton>(), { "Env1", "Env2", "Env3", "Env4" }, Kind::radio, { Arrangement::column, 2, 0.25f })
{
    setButtonProperty ("fontsize", 0.89);
    setTooltips ({ "Sets the source envelope" });
    colorMapping();
}

FiltEnvSrcButton::~FiltEnvSrcButton() = default;

// The index is stored before the base class binds, so any callback during binding already sees the
// right filter.
void FiltEnvSrcButton::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, int index)
{
    filterIndex = index;
    SelectorButtonStrip::setAttachment (state, paramId);
}

// darker (a) divides each colour channel by 1 + a, so a channel of 255 becomes 145 at 0.75 and 115
// at 1.2. The other schemes keep the hue and thin it by opacity instead.
juce::Colour FiltEnvSrcButton::outlineColour (juce::Colour f, int skin)
{
    switch (skin)
    {
        case 0: case 6: return f.darker (0.75f);
        case 1: case 2: case 3: return f.withAlpha (0.2f);
        case 4: case 5: return f.darker (1.2f);
        case 7: case 8: return f.darker (0.33f);
        case 12: return f.darker (0.4f);
        default: return f.withAlpha (0.17f);
    }
}

void FiltEnvSrcButton::colorMapping()
{
    const auto f = FiltTypeButton::filterColour (*this, filterIndex);
    const auto section = themeColour (Theme::sectionBg);
    panelBgColor = section;
    // This is the fill the unlit text sits on, so it must be settled before ReadableText::on
    // checks the grey against it.
    const auto off = section.darker (skinMode == 11 ? cellDarkenSkin11 : cellDarken);
    setButtonColours ({ section.darker (cellDarken), off, f, ReadableText::on (off, unlitText (skinMode)), themeColour (Theme::controlBg) });
    setButtonProperty ("outlinecolor", outlineColour (f, skinMode).toString());
    updateDrawable();
    repaint();
}

void FiltEnvSrcButton::updateDrawable()
{
    const auto w = (float) juce::jmax (0, getWidth() - 2), h = (float) juce::jmax (0, getHeight() - 2);
    juce::Path fill, frame;
    // A strip with no room inside its one-pixel margin gets empty paths.
    if (w > 0.0f && h > 0.0f)
    {
        fill.addRectangle (1.0f, 1.0f, w, h);
        frame.addRoundedRectangle (1.0f, 1.0f, w, h, 1.0f);
    }
    background = { { fill, themeColour (Theme::sectionBg).darker (cellDarken) },
                   { frame, juce::Colour (frameColour), 1.0f } };
}
