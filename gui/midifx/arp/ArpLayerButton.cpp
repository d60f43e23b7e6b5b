/*
 * Adds two on/off switches beside the two layer tabs and connects both to the arpeggiator pages.
 * The tabs use the base class's carrier, while each switch has its own button attachment to a
 * fixed parameter ID. A tab change calls layerButtonClicked() and a switch change calls
 * enablementChanged() on that unit's page, through the ZuMidiFX_ArpSeq found among the parents at
 * that moment. With no such parent the callbacks do nothing, but the parameters still follow.
 */
#include "gui/midifx/arp/ArpLayerButton.h"

#include "gui/midifx/MidiFxUnitState.h"
#include "gui/midifx/arp/ArpSelectorColours.h"
#include "gui/midifx/arp/ArpUnitPanel.h"
#include "gui/midifx/ZuMidiFX_ArpSeq.h"

namespace
{
constexpr unsigned int switchTextOff = 0xff606060;
const char* const onoffIds[] = { "fx_arpunit1_onoff", "fx_arpunit2_onoff" };
} // namespace

ArpLayerButton::ArpLayerButton (int unit)
    : ArpChoiceSelector ({ "Unit1", "Unit2" }, true), unitIndex (unit)
{
    const char* tabTips[] = { "Shows the control panel of the Arpeggiator unit1", "Shows the control panel of the Arpeggiator unit2" };
    const char* switchTips[] = { "Toggles the on/off states of the Arpeggiator unit1", "Toggles the on/off states of the Arpeggiator unit2" };
    for (int i = 0; i < 2; ++i)
    {
        choice (i).setLookAndFeel (&look.get());
        choice (i).getProperties().set ("fontsize", 0.9f);
        choice (i).setTooltip (tabTips[i]);
        auto& s = switches[(size_t) i];
        addAndMakeVisible (s);
        s.setLookAndFeel (&look.get());
        s.setClickingTogglesState (true);
        s.getProperties().set ("fontsize", 0.8f);
        s.getProperties().set ("issvg", 1);
        s.getProperties().set ("svgtype", "onoff");
        s.setTooltip (switchTips[i]);
    }
    colorMapping();
}

ArpLayerButton::~ArpLayerButton()
{
    stopTimer (0);
    switchAttachments.clear();
    // The base class owns the tabs and destroys them after look is gone, so they must let go of it
    // here.
    for (int i = 0; i < 2; ++i)
    {
        choice (i).setLookAndFeel (nullptr);
        switches[(size_t) i].setLookAndFeel (nullptr);
    }
}

void ArpLayerButton::setAttachment (juce::AudioProcessorValueTreeState& state, juce::String paramId)
{
    bindCarrier (state, paramId);
    // Dropped first, so a second call leaves each switch with a single attachment.
    switchAttachments.clear();
    for (int i = 0; i < 2; ++i)
    {
        switchAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, onoffIds[i], switches[(size_t) i]));
        switches[(size_t) i].paramID = onoffIds[i];
    }
    // Set after bindCarrier(), so the first binding does not call the owner while the switches are
    // still unattached.
    onChoiceChanged = [this] {
        if (auto* arp = findParentComponentOfClass<ZuMidiFX_ArpSeq>())
            arp->layerButtonClicked();
    };
    // JUCE's button attachment toggles with a notification, so this also runs when automation
    // flips a switch.
    for (int i = 0; i < 2; ++i)
        switches[(size_t) i].onClick = [this, i] {
            if (auto* arp = findParentComponentOfClass<ZuMidiFX_ArpSeq>())
                arp->page (i).enablementChanged();
        };
    // On a first call the attachments set the switches before onClick existed, so the pages are
    // brought up to date here.
    if (auto* arp = findParentComponentOfClass<ZuMidiFX_ArpSeq>())
        for (int i = 0; i < 2; ++i)
            arp->page (i).enablementChanged();
}

void ArpLayerButton::updateFxStateFromVt (const juce::ValueTree& tree)
{
    // A notified change reaches the parameter through the attachment and the page through onClick;
    // a switch already in that state sends nothing.
    for (int i = 0; i < 2; ++i)
        if (tree.hasProperty (onoffIds[i]))
            switches[(size_t) i].setToggleState (MidiFxUnitState::number (tree, onoffIds[i]) > 0.5f, juce::sendNotificationSync);
}

void ArpLayerButton::copyUnitState (const juce::ValueTree& tree, bool firstToSecond)
{
    // With true, key 0 is read and switch 1 written. The value comes from the tree, not from the
    // source switch.
    const auto* key = onoffIds[firstToSecond ? 0 : 1];
    if (tree.hasProperty (key))
        switches[firstToSecond ? 1u : 0u].setToggleState (MidiFxUnitState::number (tree, key) > 0.5f, juce::sendNotificationSync);
}

void ArpLayerButton::enablementChanged()
{
    for (int i = 0; i < 2; ++i)
    {
        choice (i).setEnabled (isEnabled());
        switches[(size_t) i].setEnabled (isEnabled());
    }
}

void ArpLayerButton::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (ArpSelectorColours::roleBody));
}

void ArpLayerButton::resized()
{
    const auto inner = getLocalBounds().reduced (2);
    const auto w = inner.getWidth();
    // A width of 214 gives w = 210, half = 105 and gap = 6: the left group is 99 wide, the right
    // starts 111 in and is also 99 wide. Each switch takes 34, one pixel stays free and the tab
    // gets 64. The jmin and jmax calls keep widths from going negative in a very narrow strip.
    const auto half = juce::jmin ((int) (0.5 * w), w);
    const auto gap = juce::jmax (2, (int) (0.03 * w));
    const auto leftW = half - juce::jmin (gap, half);
    const auto rightX = half + juce::jmin (gap, w - half);
    const auto switchW = (int) (0.35 * leftW);
    const juce::Rectangle<int> groups[] = { { inner.getX(), inner.getY(), leftW, inner.getHeight() },
                                            { inner.getX() + rightX, inner.getY(), juce::jmax (0, w - rightX), inner.getHeight() } };
    for (int i = 0; i < 2; ++i)
    {
        auto group = groups[i];
        switches[(size_t) i].setBounds (group.removeFromLeft (juce::jmin (switchW, group.getWidth())));
        group.removeFromLeft (1);
        choice (i).setBounds (group);
    }
}

void ArpLayerButton::colorMapping()
{
    // Both tabs light in the colour of unitIndex, but each switch in the colour of the unit it
    // controls.
    const auto unit = themeColour (unitIndex == 0 ? ArpSelectorColours::roleUnit1 : ArpSelectorColours::roleUnit2);
    for (int i = 0; i < 2; ++i)
    {
        auto& tab = choice (i);
        tab.getProperties().set ("bgcolor", themeColour (ArpSelectorColours::roleBox).toString());
        tab.setColour (juce::TextButton::buttonOnColourId, unit);
        tab.setColour (juce::TextButton::buttonColourId, themeColour (ArpSelectorColours::roleLane));
        tab.setColour (juce::TextButton::textColourOffId, juce::Colour (ArpSelectorColours::textOff));
        tab.setColour (juce::TextButton::textColourOnId, themeColour (ArpSelectorColours::roleLane));
        auto& s = switches[(size_t) i];
        s.getProperties().set ("bgcolor", themeColour (ArpSelectorColours::roleBody).toString());
        s.setColour (juce::TextButton::buttonOnColourId,
                     themeColour (i == 0 ? ArpSelectorColours::roleUnit1 : ArpSelectorColours::roleUnit2));
        s.setColour (juce::TextButton::buttonColourId, themeColour (ArpSelectorColours::roleLane));
        s.setColour (juce::TextButton::textColourOffId, juce::Colour (switchTextOff));
        s.setColour (juce::TextButton::textColourOnId, themeColour (ArpSelectorColours::roleLane));
    }
    repaint();
}
