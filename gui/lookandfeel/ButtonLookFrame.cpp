/*
 * Supplies the shared painting steps for text buttons as static functions without state of their
 * own. A colour is found in three steps: showsOn() turns the button's state into on or off, that
 * picks a colour id, and the button resolves the id. A caption is either text in a font from
 * captionFont() or an icon, chosen through properties stored on the button.
 */
#include "gui/lookandfeel/ButtonLookFrame.h"

#include "gui/lookandfeel/WidgetLookFrame.h"


bool ButtonLookFrame::showsOn (const juce::Button& b, OnWhen rule)
{
    // A toggled but disabled button gives true for toggled and false for toggledAndEnabled; an
    // untoggled one gives false for both.
    return b.getToggleState() && (rule == OnWhen::toggled || b.isEnabled());
}

int ButtonLookFrame::bodyColourId (bool on)
{
    return on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId;
}

int ButtonLookFrame::captionColourId (bool on)
{
    return on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
}

juce::Colour ButtonLookFrame::bodyColour (const juce::Button& b, OnWhen rule)
{
    // Asking the button rather than the look lets a colour set on that one button win over the
    // look's default.
    return b.findColour (bodyColourId (showsOn (b, rule)));
}

juce::Colour ButtonLookFrame::captionColour (const juce::Button& b, OnWhen rule)
{
    return b.findColour (captionColourId (showsOn (b, rule)));
}

// The enabled state is read once and kept, so the destructor ends a layer exactly when one was
// begun, even if the button changes in between.
ButtonLookFrame::DimmedWhenDisabled::DimmedWhenDisabled (juce::Graphics& graphics, const juce::Button& b)
    : g (graphics), dimmed (! b.isEnabled())
{
    // The layer is blended as a whole at 0.4, so overlapping shapes inside it do not show through
    // one another.
    if (dimmed)
        g.beginTransparencyLayer (disabledCaptionAlpha);
}

ButtonLookFrame::DimmedWhenDisabled::~DimmedWhenDisabled()
{
    if (dimmed)
        g.endTransparencyLayer();
}

//==============================================================================
juce::Font ButtonLookFrame::captionFont (juce::LookAndFeel& look, const juce::String& faceName,
                                         float referenceHeight, float factor, HeightIs convention)
{
    const auto height = referenceHeight * factor;

    return convention == HeightIs::pointHeight
             ? WidgetLookFrame::fontWithPointHeight (look, faceName, height)
             : WidgetLookFrame::font (look, faceName, height);
}

void ButtonLookFrame::drawCaption (juce::Graphics& g, const juce::String& text,
                                   juce::Rectangle<int> area, const juce::Font& font,
                                   juce::Colour colour, juce::Justification justification,
                                   float minimumHorizontalScale)
{
    WidgetLookFrame::drawFittedText (g, text, area, font, colour, justification,
                                     minimumHorizontalScale);
}

//==============================================================================
bool ButtonLookFrame::hasIconCaption (const juce::Button& b)
{
    return WidgetLookFrame::readInt (b, "issvg", 0) == 1;
}

// The height sets the inset on both axes: 100 x 40 gives trunc(2.4) = 2 and an area of 96 x 36 at
// offset 2, 2. Below 17 pixels of height the inset is 0.
juce::Rectangle<int> ButtonLookFrame::iconArea (juce::Rectangle<int> bounds)
{
    // reduced() never lets the size go below zero.
    return bounds.reduced ((int) (iconInsetFactor * (float) bounds.getHeight()));
}

void ButtonLookFrame::drawIconCaption (juce::Graphics& g, const juce::Button& b, juce::Colour colour,
                                       std::initializer_list<Icon> icons)
{
    const auto name = WidgetLookFrame::readText (b, "svgtype", {});
    const auto area = iconArea (b.getLocalBounds());

    // An empty area must stop here, because scaleToFit would leave the icon at its raw size and it
    // would still be filled.
    if (name.isEmpty() || area.isEmpty())
        return;

    for (const auto& icon : icons)
    {
        // Compares the text, case included, not the pointers; the first icon that matches ends the
        // loop.
        if (name != icon.name)
            continue;

        juce::Path path;
        path.loadPathFromData (icon.data, icon.size);

        // scaleToFit leaves a path without extent where it is, so nothing divides by zero.
        if (path.getBounds().isEmpty())
            return;

        path.scaleToFit ((float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                         (float) area.getHeight(), true);
        g.setColour (colour);
        g.fillPath (path);
        return;
    }
}
