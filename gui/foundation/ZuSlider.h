#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A slider that the right mouse button never moves or grabs, so a right click can open a
    window or menu over it instead. Its value is drawn by its look, never in a text box. */
class ZuSlider : public juce::Slider
{
public:
    // Built without the framework's text box: a slider makes its text box again on every look
    // change while it has one, and the editor's knobs got one each only to drop it.
    ZuSlider() : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox) {}
    ~ZuSlider() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuSlider)
};
