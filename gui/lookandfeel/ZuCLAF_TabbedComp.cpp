/*
 * Paints the tabs of a juce::TabbedButtonBar as flat rectangles and tells the bar how long each
 * tab should be. Sizing goes from getTabButtonBestWidth, which measures the caption, to bestWidth,
 * which does the arithmetic without needing a button. Painting works in a horizontal frame:
 * lengthAndDepth swaps the sides of the text area for vertical bars, the caption is laid out from
 * the origin, and textTransform turns it into place. drawTabButton paints its own caption through
 * createTabTextLayout and does not go through drawTabButtonText, so a change to text drawing may
 * be needed in both.
 */
#include "gui/lookandfeel/ZuCLAF_TabbedComp.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
// These three are multiples of the tab depth, not pixels, so tab lengths scale with the bar.
constexpr int minimumDepths = 4;
constexpr int lowerLimitDepths = 2;
constexpr int upperLimitDepths = 30;
constexpr float disabledTextAlpha = 0.3f;
constexpr float idleTextAlpha = 0.8f;
constexpr float textMinimumScale = 0.5f;

float textAlpha (const juce::TabBarButton& button, bool isMouseOver, bool isMouseDown)
{
    // Disabled is tested first, so a disabled tab stays at 0.3 even with the mouse over it.
    if (! button.isEnabled())
        return disabledTextAlpha;
    return (isMouseOver || isMouseDown) ? 1.0f : idleTextAlpha;
}

juce::TabbedButtonBar::ColourIds textColourId (const juce::TabBarButton& button)
{
    return button.isFrontTab() ? juce::TabbedButtonBar::frontTextColourId
                               : juce::TabbedButtonBar::tabTextColourId;
}

// Length along the bar first, depth across it second.
std::pair<float, float> lengthAndDepth (const juce::TabBarButton& button, juce::Rectangle<float> area)
{
    // A vertical bar's text area of 24 x 100 gives length 100 and depth 24, the same as a
    // horizontal one of 100 x 24.
    if (button.getTabbedButtonBar().isVertical())
        return { area.getHeight(), area.getWidth() };
    return { area.getWidth(), area.getHeight() };
}
} // namespace

int ZuCLAF_TabbedComp::getTabButtonSpaceAroundImage()
{
    // JUCE adds twice this space to the overlap and trims it from a tab's active area, so 0 leaves
    // the gap at exactly getTabButtonOverlap and lets the fill reach the button's edges.
    return 0;
}

int ZuCLAF_TabbedComp::getTabButtonOverlap (int)
{
    // A negative overlap pushes neighbouring tabs apart instead of laying them over each other.
    return -gap;
}

int ZuCLAF_TabbedComp::bestWidth (int textWidth, int tabDepth, int overlap, int extraComponentLength)
{
    // A negative depth would turn the limits below upside down (2 x depth above 30 x depth), which
    // jlimit does not allow; at 0 the result is 0.
    const auto depth = juce::jmax (0, tabDepth);
    // The overlap is negative, so adding it twice shortens the tab. With depth 20 and overlap -1,
    // a text of 100 gives 98, a text of 30 gives 28 and is raised to 80, and the result is capped
    // at 600. The extra component is added after the minimum but before the cap.
    const auto width = juce::jmax (textWidth + 2 * overlap, minimumDepths * depth) + extraComponentLength;
    return juce::jlimit (lowerLimitDepths * depth, upperLimitDepths * depth, width);
}

int ZuCLAF_TabbedComp::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    // Measured in the plain sans face, a little larger than the text is drawn, so every tab keeps
    // some room around its caption.
    const auto measure = WidgetLookFrame::font (*this, juce::Font::getDefaultSansSerifFontName(),
                                                measureFontFactor * (float) tabDepth);
    auto extra = 0;

    // The extra component counts by its size along the bar, which is its height when the bar is
    // vertical.
    if (auto* comp = button.getExtraComponent())
        extra = button.getTabbedButtonBar().isVertical() ? comp->getHeight() : comp->getWidth();

    // Trimmed as in the drawing methods, so outer spaces in a tab's name do not widen it.
    return bestWidth (measure.getStringWidth (button.getButtonText().trim()), tabDepth,
                      getTabButtonOverlap (tabDepth), extra);
}

juce::AffineTransform ZuCLAF_TabbedComp::textTransform (juce::TabbedButtonBar::Orientation orientation,
                                                        juce::Rectangle<float> area)
{
    // The rotation is about the origin, so each turned case then moves the text's start to the
    // corner where it begins. For a left bar with a 20 x 100 area at the origin, the far corner
    // (100, 20) turns to (20, -100) and moves to (20, 0): the text reads upwards. For a right bar
    // the same corner ends at (0, 100), reading downwards.
    switch (orientation)
    {
        case juce::TabbedButtonBar::TabsAtLeft:
            return juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                .translated (area.getX(), area.getBottom());
        case juce::TabbedButtonBar::TabsAtRight:
            return juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                .translated (area.getRight(), area.getY());
        case juce::TabbedButtonBar::TabsAtTop:
        case juce::TabbedButtonBar::TabsAtBottom:
        default:
            return juce::AffineTransform::translation (area.getX(), area.getY());
    }
}

void ZuCLAF_TabbedComp::createTabTextLayout (const juce::TabBarButton& button, float length,
                                             float depth, juce::Colour colour,
                                             juce::TextLayout& layout)
{
    // Being static, the method takes its font from the look the button itself uses.
    auto font = WidgetLookFrame::font (const_cast<juce::TabBarButton&> (button).getLookAndFeel(),
                                       "Medium", layoutFontFactor * depth);
    font.setUnderline (button.hasKeyboardFocus (false));

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (button.getButtonText().trim(), font, colour);

    // The layout wraps at this width; a negative length is treated as 0.
    layout.createLayout (text, juce::jmax (0.0f, length));
}

void ZuCLAF_TabbedComp::drawTabButton (juce::TabBarButton& button, juce::Graphics& g,
                                       bool isMouseOver, bool isMouseDown)
{
    const auto tabColour = button.getTabBackgroundColour();
    const auto front = button.isFrontTab();

    g.setColour (front ? tabColour : tabColour.brighter (backTabBrightness));
    g.fillRect (button.getActiveArea());

    // The contrasting colour is the fallback. A colour found below replaces it whole, alpha
    // included, so the dimming applies to the fallback alone.
    auto colour = tabColour.contrasting (1.0f).withMultipliedAlpha (
        textAlpha (button, isMouseOver, isMouseDown));

    if (auto* bar = button.findParentComponentOfClass<juce::TabbedButtonBar>())
    {
        const auto id = textColourId (button);

        // The bar's own setting wins over this look's, so one bar can differ from others without a
        // new look.
        if (bar->isColourSpecified (id))
            colour = bar->findColour (id);
        else if (isColourSpecified (id))
            colour = findColour (id);
    }

    const auto area = button.getTextArea().toFloat();
    const auto [length, depth] = lengthAndDepth (button, area);

    // The background is already painted here; an area without length or depth just gets no
    // caption.
    if (length <= 0.0f || depth <= 0.0f)
        return;

    juce::TextLayout layout;
    createTabTextLayout (button, length, depth, colour, layout);

    // Restores the graphics context on leaving, so the rotation does not reach later drawing.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (textTransform (button.getTabbedButtonBar().getOrientation(), area));
    layout.draw (g, { 0.0f, 0.0f, length, depth });
}

void ZuCLAF_TabbedComp::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g,
                                           bool isMouseOver, bool isMouseDown)
{
    const auto area = button.getTextArea().toFloat();
    const auto [length, depth] = lengthAndDepth (button, area);

    auto font = WidgetLookFrame::font (*this, "Medium", textOnlyFontFactor * area.getHeight());
    font.setUnderline (button.hasKeyboardFocus (false));

    juce::Colour colour;

    // A front tab without a specified front colour falls through to tabTextColourId, and only then
    // to the contrasting colour.
    if (button.isFrontTab() && (button.isColourSpecified (juce::TabbedButtonBar::frontTextColourId)
                                || isColourSpecified (juce::TabbedButtonBar::frontTextColourId)))
        colour = findColour (juce::TabbedButtonBar::frontTextColourId);
    else if (button.isColourSpecified (juce::TabbedButtonBar::tabTextColourId)
             || isColourSpecified (juce::TabbedButtonBar::tabTextColourId))
        colour = findColour (juce::TabbedButtonBar::tabTextColourId);
    else
        colour = button.getTabBackgroundColour().contrasting (1.0f);

    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (textTransform (button.getTabbedButtonBar().getOrientation(), area));
    // Here the dimming is applied to whichever colour was chosen, unlike in drawTabButton.
    WidgetLookFrame::drawFittedText (g, button.getButtonText().trim(),
                                     { 0, 0, (int) length, (int) depth }, font,
                                     colour.withMultipliedAlpha (textAlpha (button, isMouseOver, isMouseDown)),
                                     juce::Justification::centred, textMinimumScale);
}

juce::Rectangle<int> ZuCLAF_TabbedComp::innerEdgeLine (juce::TabbedButtonBar::Orientation orientation,
                                                       int w, int h)
{
    // The inner edge is opposite the side the bar sits on: a top bar of 200 x 24 gets the row at y
    // = 23, a left bar of 24 x 200 the column at x = 23.
    switch (orientation)
    {
        case juce::TabbedButtonBar::TabsAtBottom: return { 0, 0, w, 1 };
        case juce::TabbedButtonBar::TabsAtRight:  return { 0, 0, 1, h };
        case juce::TabbedButtonBar::TabsAtLeft:   return { w - 1, 0, 1, h };
        case juce::TabbedButtonBar::TabsAtTop:
        default:                                  return { 0, h - 1, w, 1 };
    }
}

void ZuCLAF_TabbedComp::drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g,
                                                      int w, int h)
{
    // JUCE paints this layer between the back tabs and the front one, so an opaque front tab
    // covers its own stretch of the line.
    g.setColour (bar.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    g.fillRect (innerEdgeLine (bar.getOrientation(), w, h));
}
