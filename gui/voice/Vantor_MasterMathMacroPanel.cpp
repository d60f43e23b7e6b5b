/*
 * Holds the master, math and macro pages on top of one another in the same area and shows one at a
 * time. Binding and colour changes go to all three pages, while a preset change goes to the macro
 * page alone. Switching a page only changes visible and enabled states, so it needs no new layout.
 */
#include "gui/voice/Vantor_MasterMathMacroPanel.h"

namespace
{
constexpr int inset = 1;
} // namespace

Vantor_MasterMathMacroPanel::Vantor_MasterMathMacroPanel (juce::ValueTree macroTree)
    : macroPage (macroTree)
{
    panelBgColor = themeColour (Theme::sectionBg);
    addAndMakeVisible (mathPage);
    addAndMakeVisible (macroPage);
    // Added last and therefore in front, so the master page covers the others until
    // panelButtonIsChanged picks a page.
    addAndMakeVisible (masterPage);
}

Vantor_MasterMathMacroPanel::~Vantor_MasterMathMacroPanel() = default;

void Vantor_MasterMathMacroPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    macroPage.setAttachment (state);
    mathPage.setAttachment (state);
    masterPage.setAttachment (state);
}

void Vantor_MasterMathMacroPanel::presetChanged()
{
    macroPage.presetChanged();
}

void Vantor_MasterMathMacroPanel::panelButtonIsChanged (int page)
{
    // Page 1 shows the math page and hides and disables the other two; a number outside 0 to 2
    // matches no entry and hides all three.
    const std::pair<juce::Component*, int> pages[] = { { &masterPage, 0 }, { &mathPage, 1 }, { &macroPage, 2 } };
    for (auto [component, value] : pages)
    {
        component->setVisible (page == value);
        component->setEnabled (page == value);
    }
}

void Vantor_MasterMathMacroPanel::setPopupValDispState (bool on)
{
    masterPage.setPopupValDispState (on);
    macroPage.setPopupValDispState (on);
}

void Vantor_MasterMathMacroPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    for (auto* page : std::initializer_list<ZuGuiBase*> { &mathPage, &macroPage, &masterPage })
    {
        page->skinMode = skinMode;
        page->colorMapping();
    }
    repaint();
}

void Vantor_MasterMathMacroPanel::resized()
{
    const auto bounds = juce::Rectangle<int> (inset, inset, juce::jmax (0, getWidth() - 2 * inset), juce::jmax (0, getHeight() - 2 * inset));
    for (auto* page : std::initializer_list<juce::Component*> { &mathPage, &macroPage, &masterPage })
        page->setBounds (bounds);
}
