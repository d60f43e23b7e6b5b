/*
 * Draws the velocity curve's background grid and lays the curve editor over its inner area. A
 * resize works out the inner rectangle and both grid paths in image pixels, then renders them to
 * an image; paint() merely stretches that image over the panel. A colour change renders again from
 * the stored paths, without new geometry. Preset loads and undo steps are passed to the editor,
 * which shares the curve tree with this panel.
 */
#include "gui/midifx/VeloShapePanel.h"

namespace
{
constexpr float marginXOfWidth = 0.035f, marginYOfHeight = 0.03f, coarseOfArea = 0.25f, fineOfCoarse = 0.25f;
constexpr float segmentThickness = 0.5f, lineOfScale = 0.5f;
constexpr int roleBody = 32;
constexpr float areaDarken = 0.8f, inkBrighten = 3.5f, fineAlpha = 0.1f, coarseAlpha = 0.2f;
constexpr int gridDivisions = 4;

void addSegment (juce::Path& path, float x1, float y1, float x2, float y2)
{
    // This adds a thin outlined rectangle, not a bare line; createImage() then strokes that
    // outline.
    path.addLineSegment ({ x1, y1, x2, y2 }, segmentThickness);
}
} // namespace

VeloShapePanel::VeloShapePanel (juce::ValueTree& curveTree, juce::UndoManager& undoManager)
    : curveEditor (curveTree, undoManager), tree (curveTree)
{
    addAndMakeVisible (curveEditor);
}

VeloShapePanel::~VeloShapePanel() = default;

void VeloShapePanel::enablementChanged()
{
    // Hiding the editor also triggers its visibilityChanged(), which hands over a table still
    // waiting on the timer.
    curveEditor.setVisible (isEnabled());
}

void VeloShapePanel::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (imageLock);
    g.fillAll (themeColour (roleBody));
    if (gridImage.isValid())
        g.drawImage (gridImage, getLocalBounds().toFloat());
}

void VeloShapePanel::resized()
{
    resize_guiBounds();
    curveEditor.setBounds (innerRect);
}

void VeloShapePanel::resize_guiBounds()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    // Without a known display, one image pixel stands for one logical pixel.
    gridScale = display != nullptr ? (float) display->scale : 1.0f;
    lineWidth = lineOfScale * gridScale;

    const auto b = getLocalBounds().toFloat();
    const auto mx = marginXOfWidth * b.getWidth(), my = marginYOfHeight * b.getHeight();
    innerRect = { juce::roundToInt (b.getX() + mx), juce::roundToInt (b.getY() + my),
                  juce::roundToInt (juce::jmax (b.getWidth() - 2 * mx, 0.0f)), juce::roundToInt (juce::jmax (b.getHeight() - 2 * my, 0.0f)) };

    // From here on everything is in image pixels. A 400 by 200 panel at scale 2 has an inner
    // rectangle of 372 by 188 at (14, 6), which becomes 744 by 376 at (28, 12); coarse lines then
    // stand 186 apart and fine ones 46.5.
    const auto R = innerRect.transformedBy (juce::AffineTransform::scale (gridScale));
    const auto L = (float) R.getX(), T = (float) R.getY(), RW = (float) R.getWidth(), RH = (float) R.getHeight();
    // Truncating to whole pixels leaves any remainder in the last cell: a width of 750 gives three
    // cells of 187 and one of 189.
    const auto cw = juce::jmax ((int) (coarseOfArea * RW), 0), ch = juce::jmax ((int) (coarseOfArea * RH), 0);

    coarseGridPath.clear();
    coarseGridPath.addRectangle (R.toFloat());
    for (int k = 1; k < gridDivisions; ++k)
    {
        addSegment (coarseGridPath, L + (float) (k * cw), T, L + (float) (k * cw), T + RH);
        addSegment (coarseGridPath, L, T + (float) (k * ch), L + RW, T + (float) (k * ch));
    }

    fineGridPath.clear();
    fineGridPath.addRectangle (R.toFloat());
    const auto fw = fineOfCoarse * (float) cw, fh = fineOfCoarse * (float) ch;
    for (int k = 0; k < gridDivisions; ++k)
        for (int j = 1; j < gridDivisions; ++j)
        {
            const auto x = L + (float) (k * cw) + (float) j * fw;
            const auto y = T + (float) (k * ch) + (float) j * fh;
            addSegment (fineGridPath, x, T, x, T + RH);
            addSegment (fineGridPath, L, y, L + RW, y);
        }
    createImage();
}

void VeloShapePanel::createImage()
{
    const juce::ScopedLock sl (imageLock);
    // The size is held to at least one pixel each way, since the panel may be rendered before it
    // has any bounds.
    juce::Image image (juce::Image::RGB, juce::jmax (juce::roundToInt (gridScale * (float) getWidth()), 1),
                       juce::jmax (juce::roundToInt (gridScale * (float) getHeight()), 1), true);
    juce::Graphics g (image);
    const auto body = themeColour (roleBody);
    g.fillAll (body);
    g.setColour (body.darker (areaDarken));
    g.fillRect (innerRect.transformedBy (juce::AffineTransform::scale (gridScale)));

    const auto ink = body.brighter (inkBrighten);
    const juce::PathStrokeType stroke (lineWidth, juce::PathStrokeType::beveled, juce::PathStrokeType::butt);
    g.setColour (ink.withAlpha (fineAlpha));
    g.strokePath (fineGridPath, stroke);
    g.setColour (ink.withAlpha (coarseAlpha));
    g.strokePath (coarseGridPath, stroke);
    // The image is swapped in only when finished, under the lock that paint() also takes, so a
    // half-drawn grid is never shown.
    std::swap (gridImage, image);
}

void VeloShapePanel::colorMapping()
{
    curveEditor.skinMode = skinMode;
    curveEditor.colorMapping();
    curveEditor.repaint();
    // The colours are baked into the image, so a repaint alone would show the old ones.
    createImage();
    repaint();
}

void VeloShapePanel::presetChanged()
{
    if (tree.isValid())
        curveEditor.showLoadedTree();
}

void VeloShapePanel::undoRedo (bool redo)
{
    curveEditor.undoRedo (redo);
}
