#include "gui/foundation/ZuMessageWindow.h"

#include "gui/foundation/ZuEditorHost.h"

namespace
{
constexpr float frameMarginFactor = 0.35f, innerMarginFactor = 0.15f;
constexpr float titleCutFactor = 0.1f, messageShareFactor = 0.5f;
constexpr int maxTitleLines = 10;
constexpr float minTextScale = 0.1f;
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
    g.drawFittedText (title, titleBox, juce::Justification::centred, maxTitleLines, minTextScale);

    if (message.isNotEmpty())
        g.drawFittedText (message, messageBox, juce::Justification::centred, maxTitleLines, minTextScale);
}

void ZuMessageWindow::mouseDown (const juce::MouseEvent&)
{
    // The editor deletes this window; nothing here may run after the call.
    if (auto* host = findParentComponentOfClass<ZuEditorHost>())
        host->closeMessageWndw();
}
