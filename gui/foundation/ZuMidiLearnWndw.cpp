/*
 * Builds a small form with two buttons that start or remove a parameter's MIDI assignment, above
 * two labels showing the assigned controller. Each click looks up the enclosing editor, passes it
 * the parameter's id and then closes the window. The destructor repaints the target widget if it
 * still exists. layOutLearnPart() is kept apart from resized() so that a derived window can give
 * it a smaller area.
 */
#include "gui/foundation/ZuMidiLearnWndw.h"

#include "gui/foundation/ZuEditorHost.h"

namespace
{
constexpr float sideMarginFactor = 0.07f, topMarginFactor = 0.1f;
constexpr float buttonFactor = 0.2f, firstGapFactor = 0.15f, secondGapFactor = 0.2f, captionFactor = 0.43f;
constexpr juce::uint32 captionColour = 0xff777777, controllerColour = 0xffcccccc;
} // namespace

ZuMidiLearnWndw::ZuMidiLearnWndw (juce::Component* targetComponent, juce::String paramId, juce::Colour c1,
                                  juce::Colour c2, juce::Colour c3, juce::Colour c4, juce::Colour c5, juce::Colour c6,
                                  juce::String ccText)
    : colours { c1, c2, c3, c4, c5, c6 }, target (targetComponent)
{
    PresetFormWidgets::setUpButton (*this, buttons[learnButton], "Start Midi Learn", buttonLook.get(), colours);
    PresetFormWidgets::setUpButton (*this, buttons[unlearnButton], "Delete Midi Assign", buttonLook.get(), colours);

    // MIDI learn is reached through the editor at click time: the window holds no pointer to it.
    buttons[learnButton].onClick = [this, paramId]
    {
        // The editor is looked up before exitWndw(), while the window still sits inside it;
        // without an editor the click only closes the window.
        if (auto* host = findParentComponentOfClass<ZuEditorHost>())
            host->startMidiLearn (paramId);
        exitWndw();
    };
    buttons[unlearnButton].onClick = [this, paramId]
    {
        if (auto* host = findParentComponentOfClass<ZuEditorHost>())
            host->midiUnLearn (paramId);
        exitWndw();
    };

    PresetFormWidgets::setUpLabel (*this, captionLabel, "Assigned CC", labelLook.get(), colours, juce::Justification::centred);
    PresetFormWidgets::setUpLabel (*this, controllerLabel, ccText, labelLook.get(), colours, juce::Justification::centred);
    // Set after setUpLabel(), so that these greys win over any text colour it applies.
    captionLabel.setColour (juce::Label::textColourId, juce::Colour (captionColour));
    controllerLabel.setColour (juce::Label::textColourId, juce::Colour (controllerColour));
}

ZuMidiLearnWndw::~ZuMidiLearnWndw()
{
    // The safe pointer reads null once the target has been deleted, and the repaint is then
    // skipped.
    if (auto* t = target.getComponent())
        t->repaint();

    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
    captionLabel.setLookAndFeel (nullptr);
    controllerLabel.setLookAndFeel (nullptr);
}

void ZuMidiLearnWndw::paint (juce::Graphics& g)
{
    g.fillAll (colours.background);
}

void ZuMidiLearnWndw::resized()
{
    const auto bounds = getLocalBounds();
    layOutLearnPart (bounds.reduced ((int) (sideMarginFactor * (float) bounds.getWidth()),
                                     (int) (topMarginFactor * (float) bounds.getHeight())));
}

void ZuMidiLearnWndw::layOutLearnPart (juce::Rectangle<int> area)
{
    const auto cut = [&area] (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); };
    // Reads the height still left in the area, so each factor applies to what the earlier cuts
    // have left over.
    const auto share = [&area] (float factor) { return (int) (factor * (float) area.getHeight()); };

    // Computed once so both buttons match. An area 200 high gives buttons of 40, gaps of 24 and
    // 19, and labels of 33.
    const int buttonHeight = share (buttonFactor);
    buttons[learnButton].setBounds (cut (buttonHeight));
    cut (share (firstGapFactor));
    buttons[unlearnButton].setBounds (cut (buttonHeight));
    cut (share (secondGapFactor));
    const int labelHeight = juce::jmin (share (captionFactor), area.getHeight());
    captionLabel.setBounds (cut (labelHeight));
    // Taken from the bottom, so spare height ends up between the two labels: 11 in the example of
    // 200.
    controllerLabel.setBounds (area.removeFromBottom (juce::jmin (labelHeight, area.getHeight())));
}

void ZuMidiLearnWndw::exitWndw()
{
    PresetFormWidgets::dismissCallOut (*this);
}
