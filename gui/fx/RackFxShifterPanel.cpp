/*
 * Decides when a shifter panel's header is rendered, and places and paints the body around it. A
 * request only starts the timer; its tick reads the current value, renders and repaints. If the
 * panel is hidden at the tick, headerPending remembers the request and the watcher issues it again
 * on showing. layOutBody stores the dispArea and dispScale that the next render uses, so a new
 * size needs a new request as well.
 */
#include "gui/fx/RackFxShifterPanel.h"
#include "gui/fx/RackFxPanelSetup.h"

namespace
{
float primaryDisplayScale()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) display->scale;
    return 1.0f;
}
}

RackFxShifterPanel::RackFxShifterPanel (const juce::String& headerTitle, const juce::String& unitTitle,
                                        double widthFactor)
    : header (headerTitle, titleFontFactor),
      shownWatcher (*this, [this] (bool shown)
                    {
                        if (shown && headerPending)
                            requestHeader (changeMs);
                    })
{
    canDeleteFromRack = true;
    titleLabel.setText (unitTitle, juce::dontSendNotification);
    widthRatio = widthFactor;
}

RackFxShifterPanel::~RackFxShifterPanel()
{
    // A tick calls headerValueText, which the derived class implements, so none may arrive once
    // that part is gone.
    stopTimer (headerTimerId);
}

void RackFxShifterPanel::parentHierarchyChanged()
{
    // A panel just added to the rack draws its header with the current value.
    if (getParentComponent() != nullptr && ShownInPanelWatcher::isShownInPanel (*this) && isEnabled())
        requestHeader (shownMs);
}

void RackFxShifterPanel::timerCallback (int timerId)
{
    if (timerId != headerTimerId)
        return;
    // JUCE timers repeat, so stopping here makes a request fire once; requests made before the
    // tick restart the same timer and share one render.
    stopTimer (headerTimerId);
    // Drawing for a hidden panel is wasted work; the watcher restarts the timer once it shows.
    headerPending = getParentComponent() == nullptr || ! ShownInPanelWatcher::isShownInPanel (*this);
    if (headerPending)
        return;
    createDispImg (headerValueText());
    repaint();
}

void RackFxShifterPanel::createDispImg (juce::String text)
{
    header.render (*this, *baseLook, dispArea, dispScale, powerButton.getToggleState(), text);
}

std::optional<RackFxShifterLayout> RackFxShifterPanel::layOutBody()
{
    // Cleared before the minimised check, so that paint finds an empty path and draws no control
    // box.
    ctrlAreaPath.clear();
    dispScale = primaryDisplayScale();
    if (isMinimised())
        return std::nullopt;

    const auto l = RackFxShifterLayout::make (unitArea);
    dispArea = l.headerImage;
    ctrlAreaPath.addRoundedRectangle (l.controlBox.toFloat(), 2.0f);
    return l;
}

void RackFxShifterPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    if (! isMinimised())
        header.paint (g, dispArea, isEnabled(), themeColour (RackFxPanelSetup::displayBody));
    dDFocusPaint (g);
}
