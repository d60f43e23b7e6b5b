/*
 * Frames an effect unit with the inherited header and one empty rounded box, and ties its power
 * switch and saved state to the model. The constructor sets title and width, setAttachments()
 * binds the power button, and resized() builds the path that paint() fills.
 */
#include "gui/fx/RackFxStandInPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "model/FxDataModelBase.h"

RackFxStandInPanel::RackFxStandInPanel (FxDataModelBase& model, const juce::String& title, double widthFactor)
    : fxData (model)
{
    canDeleteFromRack = true;
    titleLabel.setText (title, juce::dontSendNotification);
    widthRatio = widthFactor;
}

RackFxStandInPanel::~RackFxStandInPanel() = default;

void RackFxStandInPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    // A model lists its power switch first.
    if (fxData.ids.size() > 0)
        setPowerButtonAttach (state, fxData.ids[0]);
}

void RackFxStandInPanel::resized()
{
    resizeGlobalStuff();
    // Clearing first leaves the path empty while minimised, so paint() then fills nothing.
    ctrlAreaPath.clear();
    if (! isMinimised())
        ctrlAreaPath.addRoundedRectangle (unitArea.reduced (3).toFloat(), 2.0f);
}

void RackFxStandInPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    g.setColour (themeColour (RackFxPanelSetup::ctrlBox));
    g.fillPath (ctrlAreaPath);
    dDFocusPaint (g);
}

void RackFxStandInPanel::colorMapping()
{
    colorMappingGlobalStuff();
    repaint();
}

void RackFxStandInPanel::initialize()
{
    // Synchronous notification runs the buttons' listeners before this returns, so the panel
    // follows the new states at once.
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
}

void RackFxStandInPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

void RackFxStandInPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    // An invalid tree leaves the current state untouched.
    if (tree.isValid())
        loadGlobalState (tree);
}

juce::XmlElement RackFxStandInPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
