#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

/** The note chance unit's one-octave key selector: twelve toggle keys in piano layout, key n
    (pitch class n - 1) bound to "fx_chance_tarkey<n>". A lit key makes its pitch class a target
    of the effect. The black keys lie above the white ones, so they take the clicks where the
    two overlap. Message thread only. */
class myMidiKeyComp : public juce::Component
{
public:
    class keyButton : public juce::TextButton
    {
    public:
        void paint (juce::Graphics&) override;

        bool isWhite = true;
        juce::Colour offColour { 0xff202020 }, onColour { 0xffdddddd }, bgColour { 0xff000000 };
    };

    myMidiKeyComp();
    ~myMidiKeyComp() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    /** Keys present in the tree take its values (above 0.5 is on), with notification. */
    void loadStateFromVt (const juce::ValueTree& tree);
    void setBgColor (juce::Colour colour);
    void colorMapping (int skinMode);

    /** The key of a pitch class 0..11. */
    keyButton& keyForPitchClass (int pitchClass);
    static juce::String parameterId (int pitchClass) { return "fx_chance_tarkey" + juce::String (pitchClass + 1); }

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr std::array<int, 7> whitePitchClasses { 0, 2, 4, 5, 7, 9, 11 };
    static constexpr std::array<int, 5> blackPitchClasses { 1, 3, 6, 8, 10 };

private:
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    std::array<keyButton, 7> whiteKeys;
    std::array<keyButton, 5> blackKeys;
    juce::Colour bgColour { 0xff606060 };
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (myMidiKeyComp)
};
