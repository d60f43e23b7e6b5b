/*
 * Builds a modulation panel's header image on a timer and shows it in paint. The timer callback
 * checks that the panel is showing, fetches the current text, has createDispImg() draw it and asks
 * for a repaint; a hidden panel marks the work as pending, and shownWatcher requests it again
 * later. dispImage is shared between drawing and painting, so dispImageLock guards both the swap
 * and the paint.
 */
#include "gui/fx/RackFxModHeaderPanel.h"
#include "gui/fx/RackFxPanelSetup.h"

RackFxModHeaderPanel::RackFxModHeaderPanel (const juce::String& imageTitle, const juce::String& unitTitle,
                                            double widthFactor)
    : headerTitle (imageTitle),
      shownWatcher (*this, [this] (bool shown)
                    {
                        if (shown && headerPending)
                            requestHeader (shownDelayMs);
                    })
{
    canDeleteFromRack = true;
    titleLabel.setText (unitTitle, juce::dontSendNotification);
    widthRatio = widthFactor;
}

RackFxModHeaderPanel::~RackFxModHeaderPanel()
{
    // Stopped while the members the callback uses still exist.
    stopTimer (headerTimerId);
}

void RackFxModHeaderPanel::timerCallback (int timerId)
{
    if (timerId != headerTimerId)
        return;
    // Makes the timer one-shot: requests made before it fires end in one drawing.
    stopTimer (headerTimerId);
    // Drawing for a hidden panel is wasted work; the watcher asks again once it shows.
    headerPending = ! ShownInPanelWatcher::isShownInPanel (*this);
    if (headerPending)
        return;
    // The text is fetched now, not at the request, so the image shows the latest value.
    createDispImg (headerValueText());
    repaint();
}

void RackFxModHeaderPanel::createDispImg (juce::String text)
{
    const bool on = powerButton.getToggleState();
    // A scale that is zero or negative counts as 1, which keeps the image from shrinking to a
    // single pixel.
    const float s = displayScale > 0.0f ? displayScale : 1.0f;
    const int line = (int) s;
    const float W = juce::jmax (0.0f, dispArea.getWidth() * s), H = juce::jmax (0.0f, dispArea.getHeight() * s);
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (W)), juce::jmax (1, juce::roundToInt (H)), true);
    {
        // The inner scope ends the Graphics before the image is swapped in, so drawing is complete
        // by then.
        juce::Graphics g (image);
        g.fillAll (themeColour (RackFxPanelSetup::panelBg));
        g.setColour (themeColour (RackFxPanelSetup::displayBody).brighter (0.05f));
        g.fillRoundedRectangle (0.0f, 0.0f, W, H, imgCorner);

        if (on)
        {
            const int m = juce::roundToInt (imgPad * W);
            const int U = juce::jmax (0, juce::roundToInt (W - 2.0f * imgPad * W));
            const int T = juce::roundToInt (H);
            // The title band A takes the rest of T: with T 41 and L 20 it is 21 high.
            const int L = juce::jmin (T, (int) (imgValueShare * (float) T)), A = T - L;

            const int inset = juce::jmin (U, (int) (imgTitleInset * (float) U));
            const int ty = juce::jmin (A, line);
            baseLook->drawText (g, headerTitle, "Medium",
                                { (float) (m + inset), (float) ty, (float) (U - inset), (float) (A - ty) }, imgTitleFont,
                                themeColour (RackFxPanelSetup::title).withAlpha (titleAlpha), juce::Justification::centredLeft);

            // The value cell ends at the right pad: m 5, U 90 and V 30 put it at 65 to 95.
            const int V = juce::jmin (U, (int) (imgValueWidth * (float) U));
            const float vH = (float) juce::jmax (0, L - 2 * line);
            baseLook->drawText (g, text, "Medium", { (float) (m + U - V), (float) (A + line), (float) V, vH },
                                imgValueFont, juce::Colour (valueTextColour), juce::Justification::centred);

            g.setColour (juce::Colours::black);
            g.drawRoundedRectangle (0.0f, 0.0f, W, H, imgCorner, s);
        }
    }
    // Drawing was done without the lock, so a paint waits for little more than the swap. The old
    // image ends up in the local, which is destroyed after the lock is released.
    const juce::ScopedLock sl (dispImageLock);
    std::swap (dispImage, image);
    dispText = text;
    ++dispImageBuilds;
}

void RackFxModHeaderPanel::paintHeader (juce::Graphics& g)
{
    if (isMinimised())
        return;
    // Held for the whole drawing, so the image cannot be exchanged halfway through.
    const juce::ScopedLock sl (dispImageLock);
    RackFxPanelSetup::paintHeaderImage (g, dispImage, dispArea, isEnabled(),
                                        themeColour (RackFxPanelSetup::displayBody), 4.0f);
}

juce::XmlElement RackFxModHeaderPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    // An element without a name or settings; no header state is saved here.
    return juce::XmlElement (juce::Identifier());
}
