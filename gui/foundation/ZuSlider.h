#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A slider that the right mouse button never moves or grabs, so a right click can open a
    window or menu over it instead. */
class ZuSlider : public juce::Slider
{
public:
    ZuSlider() = default;
    ~ZuSlider() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuSlider)
};
