/*
 * Turns size, header height and skin mode into filled paths, which paint draws in array order. A
 * resize rebuilds them by itself. After a change of headerHeight or skinMode, createBgPath must be
 * called.
 */
#include "gui/osc/OscBgComp.h"

#include "gui/foundation/ZuCLAF_Base.h"

OscBgComp::OscBgComp (juce::Colour colour) : bgColor (colour)
{
    setOpaque (true);
    setBufferedToImage (true);
}

OscBgComp::~OscBgComp() = default;

void OscBgComp::createBgPath()
{
    const auto area = getLocalBounds().toFloat();
    const auto colour = [this] (int role) { return theme->getColour (role, skinMode); };
    // Adding to a path appends, so without this each rebuild would pile onto the old outlines.
    for (auto& shape : shapes)
        shape.path.clear();

    shapes[0].path.addRoundedRectangle (area, cornerSize);
    shapes[0].fill = colour (2);

    const float t = (float) juce::jmax (headerHeight, 0);
    shapes[1].path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), t, cornerSize, cornerSize,
                                        true, true, false, false);
    shapes[1].fill = colour (4);

    juce::SharedResourcePointer<ZuCLAF_Base> look;
    look->createTextPath (shapes[2].path, "OSCILLATOR", "SemiBold", area.withHeight (t), titleHeightFactor,
                          juce::Justification::centred);
    shapes[2].fill = colour (7);
    // The buffered image is drawn afresh only once a repaint invalidates it.
    repaint();
}

void OscBgComp::resized()
{
    createBgPath();
}

void OscBgComp::paint (juce::Graphics& g)
{
    g.fillAll (bgColor);
    for (const auto& shape : shapes)
    {
        g.setColour (shape.fill);
        g.fillPath (shape.path);
    }
}
