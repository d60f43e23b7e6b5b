/*
 * Gathers the layout, painting and state changes of a panel with a stereo meter and six boxes. The
 * derived class supplies the boxes through boxes(), which is pure virtual and so must not be
 * called while this base is being constructed. Power and colour changes go to the boxes and the
 * meter first, then ask for a new header after a short delay.
 */
#include "gui/fx/RackFxSpreadPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxResponseGrid.h"

RackFxSpreadPanel::RackFxSpreadPanel (const juce::String& imageTitle, const juce::String& unitTitle, double widthFactor,
                                      Shares unitShares)
    : RackFxModHeaderPanel (imageTitle, unitTitle, widthFactor), shares (unitShares)
{
}

RackFxSpreadPanel::~RackFxSpreadPanel() = default;

void RackFxSpreadPanel::showSpreadOf (ZuModulatableNumbBox2& spreadBox)
{
    // The callback only reports later changes, so the line after it shows the current value once.
    // Assigning it replaces any handler the box had.
    spreadBox.valueBox.onValueChange = [this, &spreadBox] { meter.setStereoVal ((float) spreadBox.valueBox.getValue()); };
    meter.setStereoVal ((float) spreadBox.valueBox.getValue());
}

void RackFxSpreadPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    meter.setEnabled (on);
    requestHeader (powerChangeMs);
}

void RackFxSpreadPanel::calcGuiBaseStuff()
{
    // Cleared before the minimised check, so a folded unit keeps no old control area to fill.
    ctrlAreaPath.clear();
    displayScale = RackFxResponseGrid::displayScale();
    if (isMinimised())
        return;

    const auto body = ModFxLayout::body (unitArea, shares.padX, shares.padY, shares.ctrl, ctrlAreaPath);
    const auto band = ModFxLayout::meterBand (body, shares.meter, shares.meterInset, shares.imgGap);
    meterArea = band.meter;
    meter.setBounds (meterArea);
    dispArea = band.picture.toFloat();
    ModFxLayout::grid (body.controls, 3, shares.col).place (boxes());
}

void RackFxSpreadPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    paintHeader (g);
    dDFocusPaint (g);
}

void RackFxSpreadPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    meter.setColorMode (skinMode);
    colorMappingGlobalStuff();
    requestHeader (colourChangeMs);
}
