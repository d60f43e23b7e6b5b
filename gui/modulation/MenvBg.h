#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The grid behind a multi-point envelope editor: quarters and halves in full lines, sixteenths
    and eighths in half-width lines, inside a margin of 5 % of the height. */
class MenvBg : public juce::Component
{
public:
    MenvBg();
    ~MenvBg() override;

    void resized() override;

    /** The grid's outer lines for a component of this size: x from left to right, y from top to bottom. */
    static juce::Rectangle<float> gridArea (juce::Rectangle<float> bounds);
    const juce::Path& getGridPath() const noexcept { return gridPath; }

    static constexpr juce::uint32 gridColour = 0xff404040;

private:
    juce::DrawablePath grid;
    juce::DrawableComposite composite;
    juce::Path gridPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenvBg)
};
