/*
 * Shows a column of five choices and tells the enclosing arpeggiator panel when the choice
 * changes. Parameter changes are followed through an async update, so the selection is refreshed
 * on the message thread and not inside the call that reported the change.
 */
#include "gui/midifx/arp/ParamPageButton.h"

#include "gui/midifx/arp/ArpSelectorColours.h"
#include "gui/midifx/arp/ArpUnitPanel.h"

namespace
{
constexpr int roleLit = 36, roleTextOn = 35, greySkin = 11;
constexpr unsigned int greyLit = 0xffc5c5c5;
} // namespace

ParamPageButton::ParamPageButton()
    : ArpChoiceSelector ({ "Velo", "Gate", "Oct", "Prob", "Mod" }, false)
{
    for (int i = 0; i < getNumChoices(); ++i)
        choice (i).setLookAndFeel (&look.get());
    colorMapping();
}

ParamPageButton::~ParamPageButton()
{
    // No update may arrive once destruction has begun, and the base class's choices must drop
    // `look` before it goes.
    cancelPendingUpdate();
    for (int i = 0; i < getNumChoices(); ++i)
        choice (i).setLookAndFeel (nullptr);
}

void ParamPageButton::setAttachment (juce::AudioProcessorValueTreeState& state, juce::String paramId)
{
    bindCarrier (state, paramId);
    onChoiceChanged = [this] {
        // The panel is looked up at the moment of the change, so the selector can be bound before
        // it has a parent; without a panel nothing is told.
        if (auto* page = findParentComponentOfClass<ArpUnitPanel>())
            page->paramButtonClicked();
    };
}

void ParamPageButton::scheduleFollow()
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void ParamPageButton::handleAsyncUpdate()
{
    follow();
}

void ParamPageButton::enablementChanged()
{
    for (int i = 0; i < getNumChoices(); ++i)
        choice (i).setEnabled (isEnabled());
}

void ParamPageButton::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (ArpSelectorColours::roleLane));
}

void ParamPageButton::resized()
{
    const auto n = getNumChoices();
    const auto h = juce::jmax (0, getHeight() - 2);
    const auto c = h / n;
    // Splits the rounding rest above and below: a height of 104 gives h 102, c 20 and y0 1 + 1 =
    // 2.
    const auto y0 = 1 + (int) ((h - n * c) * 0.5);
    for (int i = 0; i < n; ++i)
        choice (i).setBounds (1, y0 + i * c, juce::jmax (0, getWidth() - 2), c);
}

void ParamPageButton::colorMapping()
{
    const auto lit = skinMode == greySkin ? juce::Colour (greyLit) : themeColour (roleLit);
    colourChoices (themeColour (ArpSelectorColours::roleLane), lit, themeColour (ArpSelectorColours::roleLane),
                   themeColour (roleLit).darker (0.2f), themeColour (roleTextOn));
}
