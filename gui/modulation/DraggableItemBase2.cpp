/*
 * Draws a drag handle and turns mouse movement into calls to ModSrcDrag: entering sets the
 * highlight to the source's code, leaving sets it to "off", and dragging starts a drag with that
 * code. The geometry is prepared on resize, so painting only fills finished shapes.
 */
#include "gui/modulation/DraggableItemBase2.h"

#include "gui/modulation/ModSrcDrag.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr auto dragHint = "Drag and drop this modulator to a crossed circle next to a parameter for assignment";
constexpr float corner = 3.0f, faceAlpha = 0.85f, frameDarker = 0.3f;
constexpr float dragImageScale = 1.7f;
constexpr int iconRole = 29;
}

DraggableItemBase2::DraggableItemBase2 (juce::String id, juce::Colour c)
    : sourceId (id), colour (c)
{
    setTooltip (dragHint);
}

DraggableItemBase2::~DraggableItemBase2() = default;

void DraggableItemBase2::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float w = b.getWidth(), h = std::max (0.0f, b.getHeight());
    frame = b;
    // Narrower than the frame by 1 px on each side and at the bottom, where the darker frame shows
    // through as an edge.
    face = { b.getX() + 1.0f, b.getY(), std::max (0.0f, w - 2.0f), h > 0.0f ? h - 1.0f : 0.0f };

    // The icon sits in the upper half.
    const float a = h / 2.0f;
    // The outer min keeps the offset within the half height, so `inner` cannot go negative. At
    // height 40, a is 20, o is 1, inner is 19 and r is 2.09, which puts the icon at y 3.09 with at
    // most 14.82 of height.
    const float o = std::min (std::max (0.05f * a, 1.0f), a);
    const float inner = a - o;
    const float r = 0.11f * inner;
    // The scaling below changes the path itself, so each resize starts again from the unscaled
    // data.
    icon.clear();
    icon.loadPathFromData (ZuIconData::dragIconSvgData, sizeof (ZuIconData::dragIconSvgData));
    icon.applyTransform (icon.getTransformToScaleToFit (b.getX() + r, b.getY() + o + r, std::max (0.0f, w - 2.0f * r),
                                                        std::max (0.0f, inner - 2.0f * r), true));
}

void DraggableItemBase2::paint (juce::Graphics& g)
{
    g.fillAll (bgColor);
    g.setColour (colour.darker (frameDarker));
    g.fillRoundedRectangle (frame, corner);
    g.setColour (colour.withAlpha (faceAlpha));
    g.fillRoundedRectangle (face, corner);
    g.setColour (theme->getColour (iconRole, skinMode));
    g.fillPath (icon);
}

void DraggableItemBase2::mouseEnter (const juce::MouseEvent&)
{
    ModSrcDrag::setHighlight (*this, sourceId);
    repaint();
}

void DraggableItemBase2::mouseExit (const juce::MouseEvent&)
{
    ModSrcDrag::setHighlight (*this, "off");
    repaint();
}

void DraggableItemBase2::mouseDrag (const juce::MouseEvent& e)
{
    // Drag events keep coming while the mouse moves; the check lets only the first of them start a
    // drag.
    if (e.mods.isRightButtonDown() || isDragAndDropActive())
        return;
    ModSrcDrag::start (*this, *this, sourceId, colour, dragImageScale);
}
