/*
 * Shows two math units above a thin strip in which a bar follows each unit's output. resized fixes
 * the bar areas in panel coordinates and draws their backgrounds; each timer tick then reads the
 * two display values, turns them into rectangles with barFor and replaces the visible path only if
 * it changed. levelPath remembers what is on screen for that comparison. The model is held by
 * reference and read on every tick while showing, so it must outlive the panel.
 */
#include "gui/modulation/Vantor_MathPanel2.h"

#include "model/MathData.h"

namespace
{
constexpr int areaInset = 2;
constexpr float labelColumnFactor = 0.14f, unitWidthFactor = 0.485f, rowFactor = 0.48f, restMarginFactor = 0.02f;
constexpr float stripFactor = 0.03f, stripGapFactor = 0.9f, barInsetFactor = 0.02f, handleShareFactor = 0.195f;
} // namespace

Vantor_MathPanel2::Vantor_MathPanel2 (MathData& model)
    : data (model)
{
    addAndMakeVisible (unit1);
    addAndMakeVisible (unit2);
    for (auto [label, text] : { std::pair { &row1, "SRC1" }, std::pair { &row2, "SRC2" } })
    {
        addAndMakeVisible (*label);
        label->setLookAndFeel (&labelLook.getObject());
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        label->getProperties().set ("fontsize", 0.47);
        label->getProperties().set ("fontface", "Medium");
    }
    addAndMakeVisible (levelBars);
    addAndMakeVisible (barBackgrounds);
    // Added last, the backgrounds would cover the level bars; at the back they lie beneath them.
    barBackgrounds.toBack();
    for (auto* d : { &levelBars, &barBackgrounds })
        d->setInterceptsMouseClicks (false, false);
    colorMapping();
    startTimer (barTimer, barMs);
}

Vantor_MathPanel2::~Vantor_MathPanel2()
{
    stopTimer (barTimer);
    row1.setLookAndFeel (nullptr);
    row2.setLookAndFeel (nullptr);
}

void Vantor_MathPanel2::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    unit1.setAttachment (state);
    unit2.setAttachment (state);
}

void Vantor_MathPanel2::colorMapping()
{
    for (auto* unit : { &unit1, &unit2 })
    {
        unit->skinMode = skinMode;
        unit->colorMapping();
    }
    const auto math = theme->getEntry (Theme::mathColour);
    // Bars and backgrounds share one hue, lighter and darker, so the level stands out in any
    // theme.
    levelBars.setFill (math.brighter (0.2f));
    barBackgrounds.setFill (math.darker (1.5f));
    for (auto* label : { &row1, &row2 })
    {
        label->setColour (juce::Label::backgroundColourId, themeColour (Theme::controlBg));
        label->setColour (juce::Label::textColourId, math);
    }
    repaint();
}

juce::Rectangle<float> Vantor_MathPanel2::barFor (juce::Rectangle<float> area, float value)
{
    // NaN would pass through jlimit unchanged and spoil the rectangle, so non-finite values count
    // as 0.
    const float v = std::isfinite (value) ? juce::jlimit (-1.0f, 1.0f, value) : 0.0f;
    // With an area at x = 10 and 100 wide, half is 50 and the centre 60: -0.5 gives a bar from 35
    // to 60, 0.5 one from 60 to 85, and 0 an empty one.
    const float half = juce::jmin (0.5f * area.getWidth(), area.getWidth());
    if (v < 0.0f)
        return { area.getX() + (1.0f + v) * half, area.getY(), juce::jmax (-v * half, 0.0f), area.getHeight() };
    return { area.getRight() - half, area.getY(), juce::jmax (v * half, 0.0f), area.getHeight() };
}

void Vantor_MathPanel2::timerCallback (int timerID)
{
    // The timer keeps running while the panel is hidden, so the bars catch up at the first tick
    // after it shows again.
    if (timerID != barTimer || ! isShowing())
        return;

    juce::Path path;
    for (size_t u = 0; u < barAreas.size(); ++u)
    {
        const auto bar = barFor (barAreas[u], data.mathUnits[u].displayValue.load());
        if (! bar.isEmpty())
            path.addRectangle (bar);
    }
    // A steady output costs no repaint.
    if (path != levelPath)
    {
        levelPath = path;
        levelBars.setPath (path);
    }
}

void Vantor_MathPanel2::resized()
{
    const auto area = getLocalBounds().reduced (areaInset);
    const int labelW = (int) (labelColumnFactor * (float) area.getWidth());
    const int strip = juce::jmax ((int) (stripFactor * (float) area.getHeight()), 1);
    // The units end above the strip and its gap: a panel 210 high has an area from 2 to 208, a
    // strip of 6 and a gap of 5, so the units end at 197 and the bars fill 202 to 208.
    const int unitsBottom = area.getBottom() - strip - (int) (stripGapFactor * (float) strip);
    const int unitsH = juce::jmax (0, unitsBottom - area.getY());
    const int rowH = (int) (rowFactor * (float) unitsH);
    row1.setBounds (area.getX(), area.getY(), labelW, rowH);
    row2.setBounds (area.getX(), unitsBottom - rowH, labelW, rowH);

    const int restX = area.getX() + labelW;
    const int restW = area.getWidth() - labelW - (int) (restMarginFactor * (float) area.getWidth());
    const int unitW = (int) (unitWidthFactor * (float) restW);
    unit1.setBounds (restX, area.getY(), juce::jmax (0, unitW - 2), unitsH);
    unit2.setBounds (restX + restW - unitW, area.getY(), juce::jmax (0, unitW - 2), unitsH);

    juce::Path backgrounds;
    for (size_t u = 0; u < barAreas.size(); ++u)
    {
        const auto b = (u == 0 ? unit1 : unit2).getBounds().toFloat();
        const float inset = barInsetFactor * b.getWidth();
        // The bar stops short of the unit's right end: a unit 100 wide gets an inset of 2 and a
        // bar of 100 - 4 - 19.5 = 76.5.
        barAreas[u] = { b.getX() + inset, (float) (area.getBottom() - strip),
                        juce::jmax (0.0f, b.getWidth() - 2 * inset - handleShareFactor * b.getWidth()), (float) strip };
        backgrounds.addRectangle (barAreas[u]);
    }
    barBackgrounds.setPath (backgrounds);
    // Bars drawn for the old areas go at once; the next tick while showing draws them in the new
    // ones.
    levelPath.clear();
    levelBars.setPath (levelPath);
}
