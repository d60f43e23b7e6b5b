/*
 * Configures a page row's hidden slider and radio buttons and registers the caller's listeners; a
 * button set up here must be released before its listener or look goes away.
 */
#include "gui/foundation/RadioPageRow.h"

namespace RadioPageRow
{
namespace
{
constexpr int radioGroup = 1000;
} // namespace

void setUpValueHolder (juce::Slider& holder, int numPages, juce::Slider::Listener& listener)
{
    holder.setSliderStyle (juce::Slider::LinearHorizontal);
    holder.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Four pages give the values 0 to 3.
    holder.setRange (0.0, (double) (numPages - 1), 1.0);
    holder.addListener (&listener);
}

void setUpButton (juce::Component& owner, juce::TextButton& button, int index, const juce::String& text,
                  juce::LookAndFeel& look, juce::Button::Listener& listener)
{
    owner.addAndMakeVisible (button);
    // A radio group works among siblings, so two rows with this id need different parents, or they
    // would switch each other off.
    button.setRadioGroupId (radioGroup);
    button.setLookAndFeel (&look);
    button.setClickingTogglesState (true);
    button.getProperties().set ("index", index);
    button.setButtonText (text);
    button.addListener (&listener);
}

void releaseButton (juce::TextButton& button, juce::Button::Listener& listener)
{
    button.removeListener (&listener);
    button.setLookAndFeel (nullptr);
}
} // namespace RadioPageRow
