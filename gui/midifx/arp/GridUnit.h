#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** One step column of the note grid: four cells, the top one for the fourth lowest held note,
    the bottom one for the lowest. It writes its cells back to the grid a moment after they
    change, so a drag writes each column once. The grid hands it all mouse input. */
class GridUnit : public juce::Component,
                 private juce::Timer
{
public:
    static constexpr int mouseWriteMs = 40, otherWriteMs = 10;

    GridUnit (int unitIndex, int stepIndex);
    ~GridUnit() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    /** Sets the cell under the point to a given state, as a drag entering from another column. */
    void mouseDown2 (const juce::MouseEvent&, bool state);
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Index 0 = top cell. */
    void setState (const std::array<bool, 4>& cells);
    const std::array<bool, 4>& getState() const noexcept { return cellStates; }
    int getLastCell() const noexcept { return lastCell; }
    void setSkin (int mode, juce::Colour fill);
    /** Writes now what the timer would write later. */
    void flush();

private:
    void timerCallback() override;
    int cellAt (juce::Point<float> p) const;

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    int skinMode = 0;
    const bool beat;
    std::array<juce::Rectangle<float>, 4> cells;
    const int unitIndex, stepIndex;
    juce::Path outline;
    juce::Colour fill { 0xff202020 };
    int lastCell = -1;
    std::array<bool, 4> cellStates {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridUnit)
};
