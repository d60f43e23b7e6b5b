/*
 * Builds the arpeggiator's rack unit from two pages over one shared data model and turns a layer
 * change into a tab switch. The tab strip has no depth, so the page changes through
 * layerButtonClicked, which starts a one-shot timer or, while the unit is hidden, sets
 * followPending; timerCallback then asks the first page for the active layer. Saving and copying
 * flush both grids before the model is read as a tree, and loading gives the tree's first two
 * children to the pages in order.
 */
#include "gui/midifx/ZuMidiFX_ArpSeq.h"

#include "gui/midifx/MidiFxUnitState.h"
#include "gui/midifx/arp/ArpUnitPanel.h"
#include "midifx/MidiFxArpData.h"

#include <utility>

namespace
{
constexpr int roleBody = 32;
} // namespace

ZuMidiFX_ArpSeq::ZuMidiFX_ArpSeq (MidiFxArpData& model, juce::ValueTree gridTree, juce::UndoManager& undo)
    : data (model)
{
    page1 = std::make_unique<ArpUnitPanel> (*this, data, gridTree, undo, 0);
    page2 = std::make_unique<ArpUnitPanel> (*this, data, gridTree, undo, 1);
    canDeleteFromRack = true;
    setMidiFxFlag();
    presetExtension = ".midifxarp";
    presetFolder = {};
    titleLabel.setText ("Arpeggiator", juce::dontSendNotification);
    widthRatio = widthFactor;
    tabs.setOutline (0);
    tabs.setTabBarDepth (0);
    addAndMakeVisible (tabs);
    // The last argument leaves ownership with the unique_ptrs, so the tabs do not delete the
    // pages.
    tabs.addTab ("Layer1", themeColour (roleBody), page1.get(), false);
    tabs.addTab ("Layer2", themeColour (roleBody), page2.get(), false);
    colorMapping();
}

ZuMidiFX_ArpSeq::~ZuMidiFX_ArpSeq()
{
    stopTimer (layerFollowTimer);
    // The pages are declared after the tabs and are destroyed before them, so the tabs must let go
    // of them here.
    tabs.clearTabs();
}

void ZuMidiFX_ArpSeq::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_arp_onoff");
    page1->setAttachments (state);
    page2->setAttachments (state);
    // Called by hand so that the pages match the power button even if attaching it changed
    // nothing.
    onoffButtonStateChange (powerButton.getToggleState());
    layerButtonClicked();
}

void ZuMidiFX_ArpSeq::presetChanged()
{
    page1->presetChanged();
    page2->presetChanged();
}

void ZuMidiFX_ArpSeq::layerButtonClicked()
{
    // Each call restarts the 100 ms, so several quick changes end in one switch.
    if (shownWatcher.isShown())
        startTimer (layerFollowTimer, layerFollowMs);
    else
        followPending = true;
}

void ZuMidiFX_ArpSeq::shownChanged (bool shown)
{
    if (shown)
    {
        if (std::exchange (followPending, false))
            startTimer (layerFollowTimer, layerFollowMs);
    }
    else if (isTimerRunning (layerFollowTimer))
    {
        // A follow cut short by hiding becomes pending, and the next showing starts its full delay
        // again.
        stopTimer (layerFollowTimer);
        followPending = true;
    }
}

void ZuMidiFX_ArpSeq::timerCallback (int id)
{
    if (id != layerFollowTimer)
        return ZuMidiFxPanelBase::timerCallback (id);
    // The timer would repeat, so it is stopped on its first tick.
    stopTimer (layerFollowTimer);
    const auto index = page1->getCurActiveLayer();
    tabs.setCurrentTabIndex (index, true);
    tabs.resized();
}

void ZuMidiFX_ArpSeq::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (roleBody));
    paintGlobalStuff (g);
    dDFocusPaint (g);
}

void ZuMidiFX_ArpSeq::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuMidiFX_ArpSeq::calcGuiBaseStuff()
{
    tabs.setTabBarDepth (0);
    if (isMinimised())
    {
        tabs.setVisible (false);
        return;
    }
    tabs.setVisible (true);
    // An area of 500 by 200 gives w = 498 and tabs of 496 by 198; the clamps keep a tiny area from
    // giving negative sizes.
    const auto w = juce::jmax (unitArea.getWidth() - 2, 0);
    tabs.setBounds (unitArea.getX() + 1, unitArea.getY() + 1, w - juce::jmin (w, 2), juce::jmax (unitArea.getHeight() - 2, 0));
}

void ZuMidiFX_ArpSeq::minimizedButtonClicked()
{
    ZuMidiFxPanelBase::minimizedButtonClicked();
    calcGuiBaseStuff();
}

void ZuMidiFX_ArpSeq::colorMapping()
{
    for (auto* p : { page1.get(), page2.get() })
    {
        p->skinMode = skinMode;
        p->colorMapping();
    }
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        tabs.setTabBackgroundColour (i, themeColour (roleBody));
    colorMappingGlobalStuff();
    repaint();
}

void ZuMidiFX_ArpSeq::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    page1->initialize();
    page2->initialize();
}

void ZuMidiFX_ArpSeq::addLocalVtToParentVt (juce::ValueTree& parent)
{
    page1->grid.flushColumns();
    page2->grid.flushColumns();
    MidiFxUnitState::append (parent, data.getVtForSaveingPreset(), *this);
}

void ZuMidiFX_ArpSeq::updateFxStateFromVt (const juce::ValueTree& tree)
{
    loadGlobalState (tree);
    // A tree with fewer than two layers leaves the page without a child as it was.
    if (tree.getNumChildren() > 0)
        page1->updateFxStateFromVt (tree.getChild (0), -1);
    if (tree.getNumChildren() > 1)
        page2->updateFxStateFromVt (tree.getChild (1), -1);
}

void ZuMidiFX_ArpSeq::onoffButtonStateChange (bool on)
{
    page1->setEnabled (on);
    page2->setEnabled (on);
}

juce::XmlElement ZuMidiFX_ArpSeq::getXmlStateForSaveingPreset (const juce::String& presetName)
{
    page1->grid.flushColumns();
    page2->grid.flushColumns();
    return MidiFxUnitState::presetXml (data.getVtForSaveingPreset(), *this, presetName);
}

void ZuMidiFX_ArpSeq::copyUnitDataToUnit (bool firstToSecond)
{
    page1->grid.flushColumns();
    page2->grid.flushColumns();
    const auto state = data.getVtForSaveingPreset();
    const auto source = firstToSecond ? 0 : 1;
    // First to second reads child 0 into page2 with argument 1; the other way reads child 1 into
    // page1 with argument 2.
    if (state.getNumChildren() <= source)
        return;
    // The lane page choice stays: each layer keeps the lane it was showing.
    (firstToSecond ? page2 : page1)->updateFxStateFromVt (state.getChild (source), source + 1);
}
