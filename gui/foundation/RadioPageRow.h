#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the page selectors (the bottom panel's column and the generator editor's row) share: a
    row of radio buttons over a hidden whole-step slider that holds the page. A change of the
    held value lights its button later, on the owner's one-shot timer, so a burst of changes
    redraws once. */
namespace RadioPageRow
{
    /** The hidden slider: whole steps 0..numPages - 1, reporting to the listener. */
    void setUpValueHolder (juce::Slider& holder, int numPages, juce::Slider::Listener& listener);

    /** One page button, shown in the owner: a toggling member of the row's radio group that
        knows its index (the "index" property) and reports to the listener. */
    void setUpButton (juce::Component& owner, juce::TextButton& button, int index, const juce::String& text,
                      juce::LookAndFeel& look, juce::Button::Listener& listener);

    /** Lets go of the listener and the look the button's set-up gave. */
    void releaseButton (juce::TextButton& button, juce::Button::Listener& listener);

    /** Switches on the page's button, without notification, and remembers it as current. */
    template <typename Buttons>
    void lightPage (Buttons& buttons, int page, int& currentIndex)
    {
        currentIndex = page;
        buttons[(size_t) page].setToggleState (true, juce::dontSendNotification);
    }

    /** The timer's step: lights the held page if it is a valid page other than the current one. */
    template <typename Buttons>
    void lightHeldPage (const juce::Slider& holder, Buttons& buttons, int& currentIndex)
    {
        const int held = (int) holder.getValue();
        if (held != currentIndex && held >= 0 && held < (int) buttons.size())
            lightPage (buttons, held, currentIndex);
    }
}
