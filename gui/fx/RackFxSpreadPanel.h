#pragma once

#include "gui/fx/StereoMeter.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/ModFxLayout.h"
#include "gui/fx/RackFxModHeaderPanel.h"

#include <array>

/** The common part of the flanger and phaser panels: the header image with the stereo spread as
    a bar under it, over two rows of three boxes. It lays them out from the unit's shares, paints
    the control area, follows power and colour, and keeps the bar on the spread box's value. */
class RackFxSpreadPanel : public RackFxModHeaderPanel
{
public:
    /** The unit's layout, as shares of its area. */
    struct Shares
    {
        float padX, padY, ctrl, meter, meterInset, imgGap, col;
    };

    ~RackFxSpreadPanel() override;

    void calcGuiBaseStuff();

    void paint (juce::Graphics&) override;
    void colorMapping() override;
    void onoffButtonStateChange (bool on) override;

    juce::Rectangle<int> meterArea;
    juce::Path ctrlAreaPath;
    StereoMeter meter;

protected:
    RackFxSpreadPanel (const juce::String& headerTitle, const juce::String& unitTitle, double widthFactor, Shares);

    /** The boxes, row by row. */
    virtual std::array<ZuModulatableNumbBox2*, 6> boxes() = 0;
    /** Keeps the bar on `spreadBox`'s value, whether it moves by a drag, the host or a preset. */
    void showSpreadOf (ZuModulatableNumbBox2& spreadBox);

private:
    Shares shares;

    static constexpr int powerChangeMs = 10, colourChangeMs = 30;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackFxSpreadPanel)
};
