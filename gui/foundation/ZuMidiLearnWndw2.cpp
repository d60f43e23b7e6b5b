/*
 * Extends the MIDI-learn form with a switch between momentary and toggle behaviour for one macro
 * button. The constructor shows the current flag on the switch; a click then writes the new mode
 * to the caller's flag, while the target lives, and to the state tree. resized() reserves the top
 * for this section and passes the rest to the base's layOutLearnPart().
 */
#include "gui/foundation/ZuMidiLearnWndw2.h"

namespace
{
constexpr float sideMarginFactor = 0.07f, topMarginFactor = 0.04f;
constexpr float modeSectionFactor = 0.28f, modeLabelFactor = 0.4f, sectionGapFactor = 0.08f;
constexpr float modeFontSize = 0.57f, modeButtonDarkening = 0.9f;
constexpr juce::uint32 modeLabelColour = 0xffcccccc, choiceOn = 0xffdddddd, choiceOffText = 0xff707070;
} // namespace

ZuMidiLearnWndw2::ZuMidiLearnWndw2 (juce::ValueTree macroState, int buttonIndex, juce::Component* repaintTarget,
                                    bool& momentary, juce::String paramId, juce::Colour c1, juce::Colour c2,
                                    juce::Colour c3, juce::Colour c4, juce::Colour c5, juce::Colour c6,
                                    juce::String ccText)
    : ZuMidiLearnWndw (repaintTarget, paramId, c1, c2, c3, c4, c5, c6, ccText),
      index (buttonIndex), momentaryFlag (momentary), state (macroState)
{
    PresetFormWidgets::setUpLabel (*this, modeLabel, "Button Mode", labelLook.get(), getColours(),
                                   juce::Justification::centred);
    modeLabel.setColour (juce::Label::textColourId, juce::Colour (modeLabelColour));

    addAndMakeVisible (modeButton);
    modeButton.setButtonText ("ButtonMode");
    modeButton.setLookAndFeel (&choiceLook.get());
    modeButton.setClickingTogglesState (true);
    modeButton.setTooltip ("Selects the button mode");
    modeButton.getProperties().set ("bgcolor", getColours().background.toString());
    modeButton.getProperties().set ("choice1", "Momentary");
    modeButton.getProperties().set ("choice2", "Toggle");
    modeButton.getProperties().set ("fontsize", modeFontSize);
    modeButton.setColour (juce::TextButton::buttonColourId, getColours().background.darker (modeButtonDarkening));
    modeButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (choiceOn));
    modeButton.setColour (juce::TextButton::textColourOffId, juce::Colour (choiceOffText));
    modeButton.setColour (juce::TextButton::textColourOnId, getColours().background);
    // The switch is on for toggle mode, the inverse of the flag. No notification is sent, so
    // opening the window does not write the mode back.
    modeButton.setToggleState (! momentaryFlag, juce::dontSendNotification);
    modeButton.onClick = [this] { modeChanged(); };
}

ZuMidiLearnWndw2::~ZuMidiLearnWndw2()
{
    // This body runs before the base destructor, which detaches only the widgets the base created.
    modeLabel.setLookAndFeel (nullptr);
    modeButton.setLookAndFeel (nullptr);
}

void ZuMidiLearnWndw2::resized()
{
    const auto bounds = getLocalBounds();
    auto area = bounds.reduced ((int) (sideMarginFactor * (float) bounds.getWidth()),
                                (int) (topMarginFactor * (float) bounds.getHeight()));

    // With 300 left, the section takes 84: the label part is 33 and the separator 1, so the label
    // is 31 high and the button 48, each inset by one pixel.
    auto section = area.removeFromTop (juce::jmin ((int) (modeSectionFactor * (float) area.getHeight()), area.getHeight()));
    const int t = section.getHeight();
    const int g = juce::jmin ((int) (modeLabelFactor * (float) t), t);
    const int s = juce::jmin (1, t - g);
    modeLabel.setBounds (section.getX() + 1, section.getY() + 1, juce::jmax (0, section.getWidth() - 2), juce::jmax (0, g - 2));
    modeButton.setBounds (section.getX() + 1, section.getY() + g + s + 1, juce::jmax (0, section.getWidth() - 2),
                          juce::jmax (0, t - g - s - 2));

    // The second gap is a share of what the first one left: 216 loses 17, then 15, and 184 remain
    // for the learn part.
    for (int gap = 0; gap < 2; ++gap)
        area.removeFromTop (juce::jmin ((int) (sectionGapFactor * (float) area.getHeight()), area.getHeight()));

    layOutLearnPart (area);
}

void ZuMidiLearnWndw2::modeChanged()
{
    const bool toggle = modeButton.getToggleState();

    // The flag lives in the macro button, a child of the target: once the target is gone the
    // flag may be too.
    if (getTarget() != nullptr)
        momentaryFlag = ! toggle;

    // Names count from 1, so index 0 writes "macrobutton_mode1", with 1 for toggle and 0 for
    // momentary. It is written even when the target is gone, as the tree handle keeps its data
    // alive; the null undo manager leaves the change out of any undo history.
    state.setProperty ("macrobutton_mode" + juce::String (index + 1), toggle ? 1 : 0, nullptr);
}
