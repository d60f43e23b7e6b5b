/*
 * Shows the five path points as draggable handles, joins them with a line and copies them to and
 * from the path points in SynthGlobalData. Positions are held as 0..1 factors; resized turns them
 * into pixel bounds, and updateDrawable then draws the line from those bounds. Loading and
 * resetting therefore both end in resized.
 */
#include "gui/vector/VecOsc_PathPanel.h"

#include "model/SynthGlobalData.h"

namespace
{
constexpr juce::uint32 crossColour = 0xff555555;
constexpr float pathThickness = 1.2f, pathBrighten = 0.5f, pathAlpha = 0.6f, markAlpha = 0.6f;
constexpr float pointBrighten = 0.5f, pointLabelDarken = 1.5f;
} // namespace

// The centre, then upper left, upper right, lower left and lower right.
const std::array<juce::Point<float>, VecOsc_PathPanel::numPoints> VecOsc_PathPanel::defaultPoints {
    { { 0.5f, 0.5f }, { 0.0f, 1.0f }, { 1.0f, 1.0f }, { 0.0f, 0.0f }, { 1.0f, 0.0f } }
};

VecOsc_PathPanel::VecOsc_PathPanel (SynthGlobalData& synth, OscData& osc)
    : VecPadPanel (writeDelayMs, osc, markAlpha), synthData (synth)
{
    for (int i = 0; i < numPoints; ++i)
    {
        auto& p = points[(size_t) i];
        addAndMakeVisible (p);
        p.setIndex (i);
        // The defaults hold the places until the delayed read below replaces them.
        p.setPosFactor (defaultPoints[(size_t) i]);
        p.setMouseCursor (juce::MouseCursor::NoCursor);
    }

    // By then a host has normally restored its state, so the points show the stored path.
    juce::Timer::callAfterDelay (firstReadDelayMs, [safe = juce::Component::SafePointer<VecOsc_PathPanel> (this)]
    {
        // Points the user has already moved stay where they were put: their drag writes the model.
        if (safe != nullptr && ! safe->pointsTouched)
            safe->updateControlPointsFromData();
    });
}

void VecOsc_PathPanel::updateControlPointsFromData()
{
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& stored = synthData.vecPathPoints[i];
        // Stored values are limited to the pad: 1.2 becomes 1.
        points[i].setPosFactor ({ juce::jlimit (0.0f, 1.0f, (float) stored[0]), juce::jlimit (0.0f, 1.0f, (float) stored[1]) });
    }
    // Called directly because the panel's size has not changed, so JUCE would not call it; it
    // moves the handles and redraws the line.
    resized();
}

void VecOsc_PathPanel::initialize()
{
    for (size_t i = 0; i < points.size(); ++i)
        points[i].setPosFactor (defaultPoints[i]);
    // The engine and the next save must play and store the path the screen shows.
    writePointsToData();
    resized();
}

void VecOsc_PathPanel::writePointsToData()
{
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto f = points[i].getPosFactor();
        synthData.vecPathPoints[i][0] = f.x;
        synthData.vecPathPoints[i][1] = f.y;
    }
}

void VecOsc_PathPanel::setPathMode (int mode)
{
    pathMode = mode;
    updateDrawable();
}

void VecOsc_PathPanel::resized()
{
    // Must come first: the drag limits and handle bounds below are taken from this geometry.
    geometry.layOut (getLocalBounds(), radiusShare);
    for (auto& p : points)
    {
        p.constrainer.limits = geometry.area.toNearestInt();
        p.setBounds (geometry.handleBounds (p.getPosFactor()));
    }
    // Reads the handles' bounds, so it has to follow the loop that sets them.
    updateDrawable();
    updateXyModPos();
}

void VecOsc_PathPanel::pointPressed (XyControlPoint& p, const juce::MouseEvent& e)
{
    // Set on the press itself, so even a click without movement stops the delayed first read from
    // replacing the points.
    pointsTouched = true;
    VecPadPanel::pointPressed (p, e);
}


void VecOsc_PathPanel::updateDrawable()
{
    // This only detaches the shapes, which are members; they are added again below, the cross
    // first so that the path lies over it.
    layer.removeAllChildren();

    crossShape.setFill (juce::Colour (crossColour));
    crossShape.setPath (VecPadGeometry::outline (geometry.crossPath, VecPadGeometry::crossThickness));

    juce::Path line;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto b = points[i].getBounds();
        // Whole-pixel centre of the handle: x = 10 with width 15 gives 17.
        const juce::Point<float> c ((float) (b.getX() + b.getWidth() / 2), (float) (b.getY() + b.getHeight() / 2));
        if (i == 0)
            line.startNewSubPath (c);
        else
            line.lineTo (c);
    }
    // Mode 1 joins the fifth point back to the first; other modes leave the line open.
    if (pathMode == 1)
        line.closeSubPath();
    pathShape.setFill (themeColour (Theme::accent).brighter (pathBrighten).withAlpha (pathAlpha));
    pathShape.setPath (VecPadGeometry::outline (line, pathThickness));

    layer.addAndMakeVisible (crossShape);
    layer.addAndMakeVisible (pathShape);
    repaint();
}

void VecOsc_PathPanel::colorMapping()
{
    for (auto& p : points)
    {
        p.skinMode = skinMode;
        p.fillColour = themeColour (Theme::accent).brighter (pointBrighten);
        // Derived from the fill just set, so the order of these two lines matters.
        p.outlineColour = p.fillColour.darker (pointLabelDarken);
        p.repaint();
    }
    colourMarks();
    updateDrawable();
}
