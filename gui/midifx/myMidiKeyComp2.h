#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The transposer's two-octave keyboard, C to C (25 keys): key step k stands for a transposition
    of k - 12 semitones, middle C for 0. Exactly one key is lit once any is; a click lights it and
    reports its step through `onKeyStep`. */
class myMidiKeyComp2 : public juce::Component
{
public:
    class keyButton : public juce::TextButton
    {
    public:
        void paint (juce::Graphics&) override;

        bool isWhite = true;
        int step = 0;
        juce::Colour offColour { 0xff151515 }, onColour { 0xffcccccc }, frameColour { 0xff000000 };
    };

    myMidiKeyComp2();

    /** Lights the key of a step 0..24 (clamped) without reporting it. */
    void showStep (int step);
    /** The key that shows a step 0..24 (clamped). */
    keyButton& keyForStep (int step);

    void colorMapping (int skinMode);
    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (int step)> onKeyStep;
    juce::Colour bgColour { 0xff606060 };

    static constexpr std::array<int, 15> whiteKeySteps { 0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24 };
    static constexpr std::array<int, 10> blackKeySteps { 1, 3, 6, 8, 10, 13, 15, 18, 20, 22 };

private:
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    std::array<keyButton, 15> whiteKeys;
    std::array<keyButton, 10> blackKeys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (myMidiKeyComp2)
};
