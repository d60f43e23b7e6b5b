#include "gui/foundation/ZuMessageWindow.h"

#include "gui/foundation/ZuEditorHost.h"

namespace
{
constexpr float frameMarginFactor = 0.35f, innerMarginFactor = 0.15f;
constexpr float titleCutFactor = 0.1f, messageShareFactor = 0.5f;
constexpr int maxTitleLines = 10;
constexpr float minTextScale = 0.1f;
// Text longer than its box's line gets smaller by this step, down to this share of its height,
// until its lines fit the box.
constexpr float wrappedShrinkStep = 0.9f, minWrappedHeightShare = 0.4f;
} // namespace

ZuMessageWindow::ZuMessageWindow (juce::String titleText, juce::String messageText, float textSizeFactor,
                                  juce::Colour c1, juce::Colour c2, juce::Colour, juce::Colour, juce::Colour,
                                  juce::Colour)
    : fontSizeFactor (textSizeFactor), title (std::move (titleText)), message (std::move (messageText)),
      frameColour (c1), textColour (c2)
{
}

ZuMessageWindow::~ZuMessageWindow() = default;

void ZuMessageWindow::calcGuiBaseStuff()
{
    const int w = getWidth(), h = getHeight();

    // The side margins are a share of the height as well: the frame keeps the editor's shape.
    const int d = (int) (frameMarginFactor * (float) h);
    frameBox = { d, d, juce::jmax (0, w - 2 * d), juce::jmax (0, h - 2 * d) };

    const int e = (int) (innerMarginFactor * (float) frameBox.getHeight());
    innerBox = { frameBox.getX() + e, frameBox.getY() + e, juce::jmax (0, frameBox.getWidth() - 2 * e),
                 juce::jmax (0, frameBox.getHeight() - 2 * e) };

    titleBox = innerBox.withTrimmedBottom (juce::jmin ((int) (titleCutFactor * (float) innerBox.getHeight()),
                                                       innerBox.getHeight()));
    messageBox = {};

    if (message.isNotEmpty())
    {
        fontSizeFactor = messageTextSizeFactor;
        messageBox = titleBox.removeFromBottom (juce::jmin ((int) (messageShareFactor * (float) titleBox.getHeight()),
                                                            titleBox.getHeight()));
    }
}

void ZuMessageWindow::resized()
{
    calcGuiBaseStuff();
}

void ZuMessageWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (frameColour);
    g.drawRect (frameBox, 1);

    g.setColour (textColour);
    g.setFont (juce::Font ("Medium", 12.0f, juce::Font::bold).withPointHeight (getFontPointHeight()));
    const auto font = g.getCurrentFont();
    layoutText (title, font, titleBox).draw (g);

    if (message.isNotEmpty())
        layoutText (message, font, messageBox).draw (g);
}

juce::GlyphArrangement ZuMessageWindow::layoutText (const juce::String& text, const juce::Font& font,
                                                    juce::Rectangle<int> box)
{
    juce::GlyphArrangement glyphs;
    if (text.isEmpty() || box.isEmpty())
        return glyphs;

    const auto area = box.toFloat();
    if (font.getStringWidthFloat (text.trim()) <= area.getWidth())
    {
        glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                              juce::Justification::centred, maxTitleLines, minTextScale);
        return glyphs;
    }

    // The framework's fitting squeezes text sideways once it needs more lines than the box
    // holds at its font, down to a sliver for a message that names a file's path. The text is
    // broken into lines at its spaces instead, a word wider than the box (the path) where the
    // line ends, and gets smaller until its lines fit the box's height.
    auto f = font;
    juce::Rectangle<float> bounds;
    for (;;)
    {
        glyphs.clear();
        glyphs.addJustifiedText (f, text, area.getX(), area.getY() + f.getAscent(), area.getWidth(),
                                 juce::Justification::horizontallyCentred);
        bounds = glyphs.getBoundingBox (0, -1, true);
        if (bounds.getHeight() <= area.getHeight() || f.getHeight() <= font.getHeight() * minWrappedHeightShare)
            break;
        f = f.withHeight (f.getHeight() * wrappedShrinkStep);
    }
    glyphs.moveRangeOfGlyphs (0, -1, 0.0f, area.getCentreY() - bounds.getCentreY());
    return glyphs;
}

void ZuMessageWindow::mouseDown (const juce::MouseEvent&)
{
    // The editor deletes this window; nothing here may run after the call.
    if (auto* host = findParentComponentOfClass<ZuEditorHost>())
        host->closeMessageWndw();
}
