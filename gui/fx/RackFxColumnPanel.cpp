/*
 * Lays out and paints a panel with three stacked boxes supplied by the derived class through
 * boxes(). setUpBoxes() prepares them, resized() leads to calcGuiBaseStuff(), which places them
 * and builds ctrlAreaPath, and paint() fills that path. The model is held by reference and must
 * outlive the panel.
 */
#include "gui/fx/RackFxColumnPanel.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxPanelSetup.h"

RackFxColumnPanel::RackFxColumnPanel (const juce::String& unitTitle, double widthFactor, FxDataModelBase& model)
    : fxData (model)
{
    canDeleteFromRack = true;
    titleLabel.setText (unitTitle, juce::dontSendNotification);
    widthRatio = widthFactor;
}

RackFxColumnPanel::~RackFxColumnPanel() = default;

// Call this from the derived class once its boxes exist: boxes() is pure virtual here, so the base
// constructor cannot do it.
void RackFxColumnPanel::setUpBoxes (const std::array<const char*, 3>& tooltips)
{
    const auto b = boxes();
    for (size_t i = 0; i < b.size(); ++i)
        RackFxPanelSetup::setUpNumberBox (*this, *b[i], tooltips[i], true);
    for (auto* box : b)
        box->valueBox.getProperties().set ("fontsize", boxFontSize);
}

void RackFxColumnPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
}

void RackFxColumnPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void RackFxColumnPanel::calcGuiBaseStuff()
{
    // Cleared before the early return, so a minimised panel keeps no old control box and repeated
    // layouts do not pile up.
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const auto in = RackFxBodyLayout::inner (unitArea, padXShare, padYShare);
    const int x0 = in.getX(), Wi = in.getWidth(), y0 = in.getY(), Hi = in.getHeight();
    RackFxBodyLayout::addControlBox (ctrlAreaPath, in);

    const int a = (int) (colInset * (float) Wi);
    const int boxX = x0 + a, boxW = juce::jmax (0, Wi - 2 * a);
    const int b = (int) (rowMargin * (float) Hi);
    // With Hi 210, b is 10 and the length 190, giving boxes of 60 and gaps of 7. These need 194,
    // so the column starts at 8, two pixels into the margin on either side.
    const auto rows = RackFxBodyLayout::threeSpans (y0 + b, Hi - 2 * b, rowShare, gapShare);
    const auto stacked = boxes();
    for (size_t i = 0; i < 3; ++i)
        stacked[i]->setBounds (boxX, rows.start[i], boxW, rows.size);
}

void RackFxColumnPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    dDFocusPaint (g);
}

void RackFxColumnPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    colorMappingGlobalStuff();
    repaint();
}

void RackFxColumnPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

// Carries no settings; the model's state goes out through addLocalVtToParentVt().
juce::XmlElement RackFxColumnPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
