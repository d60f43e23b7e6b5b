/*
 * Turns drags of the handle into breakpoint factors and redraws the curve through them. A press
 * starts a drag only if selectedPoint is already set; each drag step then moves the handle, reads
 * its centre back as factors and rebuilds the paths from those factors, in that order. Two
 * one-shot timers defer the rest: one redraws after setXyFactor, the other hands the factors to
 * the enclosing editor. The handle keeps its factors through a resize, and its pixel position is
 * worked out from them again.
 */
#include "gui/vector/XyPanel.h"

#include "gui/vector/XyControlPanel.h"

namespace
{
constexpr float crossThickness = 0.5f, curveThickness = 1.0f, curveAlpha = 0.4f;
constexpr juce::uint32 crossColour = 0xff555555;
// A collapsed pad still yields finite factors.
constexpr float minPadSize = 10.0f;
} // namespace

XyPanel::XyPanel()
{
    addAndMakeVisible (layer);
    layer.toBack();
    layer.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (point);
    point.setMouseCursor (juce::MouseCursor::NoCursor);
}

XyPanel::~XyPanel()
{
    stopTimer (redrawTimer);
    stopTimer (writeTimer);
    // The shapes are members, so they must leave the layer before its destructor, which deletes
    // any children it still holds.
    layer.removeAllChildren();
}

void XyPanel::resized()
{
    const auto b = getLocalBounds();
    area = graphArea = b.toFloat();

    const float x = (float) b.getX(), y = (float) b.getY(), w = (float) b.getWidth(), h = (float) b.getHeight();
    crossPath.clear();
    crossPath.addLineSegment ({ x, y + h / 2, x + w, y + h / 2 }, crossThickness);
    crossPath.addLineSegment ({ x + w / 2, y, x + w / 2, y + h }, crossThickness);

    const int W = juce::roundToInt (area.getWidth()), H = juce::roundToInt (area.getHeight());
    const int s = handleSize (W);
    const auto f = point.getPosFactor();
    // Screen y runs downwards but the factor runs upwards, hence 1 - f.y. On a 200 by 200 pad the
    // side is 34, so factors (0.25, 0.75) give a centre of (50, 50) and a top-left corner of (33,
    // 33).
    point.setBounds ((int) ((float) W * f.x) - s / 2, (int) ((float) H * (1.0f - f.y)) - s / 2, s, s);
    point.constrainer.limits = area.toNearestInt();

    updatePhasePath();
    updateDrawable();
}

void XyPanel::mouseDown (const juce::MouseEvent& e)
{
    if (selectedPoint != nullptr)
        dragger.startDraggingComponent (selectedPoint, e);
}

void XyPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (selectedPoint == nullptr)
        return;

    dragger.dragComponent (selectedPoint, e, &selectedPoint->constrainer);
    updateControlPointAtLocation();
    updatePhasePath();
    updateDrawable();
}

void XyPanel::mouseUp (const juce::MouseEvent&)
{
    if (selectedPoint == nullptr)
        return;

    // Must come before the selection is cleared, as it does nothing without one.
    updateControlPointAtLocation();
    selectedPoint = nullptr;
}

void XyPanel::updateControlPointAtLocation()
{
    if (selectedPoint == nullptr)
        return;

    const auto b = selectedPoint->getBounds();
    const float cx = (float) b.getX() + (float) b.getWidth() / 2.0f;
    const float cy = (float) b.getY() + (float) b.getHeight() / 2.0f;
    const float fx = juce::jlimit (0.0f, 1.0f, cx / juce::jmax (area.getWidth(), minPadSize));
    const float fy = juce::jlimit (0.0f, 1.0f, 1.0f - cy / juce::jmax (area.getHeight(), minPadSize));
    selectedPoint->setPosFactor ({ fx, fy });
    startTimer (writeTimer, writeDelayMs);
}

void XyPanel::setXyFactor (juce::Point<float> f)
{
    const auto centre = juce::Point<int> ((int) (area.getWidth() * f.x), (int) ((1.0f - f.y) * area.getHeight()));
    point.setCentrePosition (centre);
    point.setPosFactor (f);
    // During a drag the pixel centre wins: the factors just stored are replaced by those read back
    // from the handle, limited to 0..1, and a write is scheduled.
    if (selectedPoint != nullptr)
        updateControlPointAtLocation();
    startTimer (redrawTimer, redrawDelayMs);
}

void XyPanel::timerCallback (int timerID)
{
    stopTimer (timerID);
    if (timerID == redrawTimer)
    {
        updatePhasePath();
        updateDrawable();
    }
    else if (timerID == writeTimer)
    {
        // Reads point rather than selectedPoint, which mouseUp may have cleared by now. Without an
        // editor above the pad nothing is written.
        if (auto* editor = findParentComponentOfClass<XyControlPanel>())
            editor->setXyKnobValues (point.getPosFactor());
    }
}

void XyPanel::updatePhasePath()
{
    const auto f = point.getPosFactor();
    const auto g = graphArea;
    const juce::Point<float> corner { g.getWidth() * f.x, (1.0f - f.y) * g.getHeight() };
    phasePath.clear();
    phasePath.addLineSegment ({ { g.getX(), g.getY() + g.getHeight() }, corner }, curveThickness);
    phasePath.addLineSegment ({ corner, { g.getX() + g.getWidth(), g.getY() } }, curveThickness);
}

void XyPanel::updateDrawable()
{
    layer.removeAllChildren();
    if (! crossPath.isEmpty())
    {
        juce::Path outline;
        juce::PathStrokeType (crossThickness).createStrokedPath (outline, crossPath);
        crossShape.setFill (juce::Colour (crossColour));
        crossShape.setPath (outline);
    }
    if (! phasePath.isEmpty())
    {
        juce::Path outline;
        juce::PathStrokeType (curveThickness).createStrokedPath (outline, phasePath);
        curveShape.setFill (themeColour (Theme::accent).withAlpha (curveAlpha));
        curveShape.setPath (outline);
    }
    // Added in this order, the curve lies over the cross.
    layer.addAndMakeVisible (crossShape);
    layer.addAndMakeVisible (curveShape);
    repaint();
}

void XyPanel::colorMapping()
{
    point.setSkinMode (skinMode);
    point.repaint();
    updateDrawable();
}
