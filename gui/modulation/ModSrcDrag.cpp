/*
 * Publishes a source code to the nearest enclosing ZuEditorHost and starts drags that carry such a
 * code as their description. For a drag, the item's size gives a drawing size and an output size,
 * and the crosshair is drawn at display resolution before it is rescaled.
 */
#include "gui/modulation/ModSrcDrag.h"

#include "gui/foundation/ZuEditorHost.h"
#include "resources/icons/ZuIconData.h"

namespace ModSrcDrag
{
void setHighlight (juce::Component& item, const juce::String& codeOrOff)
{
    if (auto* host = item.findParentComponentOfClass<ZuEditorHost>())
        host->getModSrcHighlightValue() = codeOrOff;
}

juce::Image dragImage (int w, int h, juce::Colour colour, juce::Point<int> outSize)
{
    w = std::max (0, w);
    h = std::max (0, h);
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const double scale = display != nullptr ? display->scale : 1.0;

    // At least one pixel each way, since an image of zero size is not valid. On a display scale of
    // 2, 20 x 30 is drawn at 40 x 60.
    juce::Image image (juce::Image::ARGB, std::max (1, juce::roundToInt (w * scale)),
                       std::max (1, juce::roundToInt (h * scale)), true);
    {
        juce::Graphics g (image);
        juce::Path crosshair;
        crosshair.loadPathFromData (ZuIconData::ddSvg, sizeof (ZuIconData::ddSvg));
        crosshair.applyTransform (crosshair.getTransformToScaleToFit (
            0.0f, 0.0f, (float) std::max (0.0, w * scale), (float) std::max (0.0, h * scale), true));
        g.setColour (colour);
        g.fillPath (crosshair);
    }
    return image.rescaled (std::max (1, outSize.x), std::max (1, outSize.y), juce::Graphics::mediumResamplingQuality);
}

void start (juce::DragAndDropContainer& container, juce::Component& item, const juce::String& code,
            juce::Colour colour, float imageScale)
{
    const int w = std::max (0, item.getWidth());
    // Half as tall again as the item: 20 x 20 with an imageScale of 1.5 is drawn as 20 x 30 and
    // comes out at 30 x 45.
    const int h = (int) (1.5 * std::max (0, item.getHeight()));
    const auto out = juce::Point<int> ((int) (imageScale * w), (int) (imageScale * h));
    // The image floats as its own window, so it can leave the small item for the slot knobs.
    container.startDragging (code, &item, juce::ScaledImage (dragImage (w, h, colour, out), 1.0), true);
}
}
