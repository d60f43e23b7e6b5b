/*
 * Joins two drag boxes and their captions into one panel. The owner calls setAttachment to bind
 * them and may reach the boxes directly, for example to set them back to 0.
 */
#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_LabelNoBg.h"
#include "gui/lookandfeel/ZuCLAF_NumbBoxNoBg.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Global transpose (semitones) and fine tune (cents) as two drag number boxes. */
class Vantor_MasterTranspFinePanel : public ZuGuiBase
{
public:
    Vantor_MasterTranspFinePanel();
    ~Vantor_MasterTranspFinePanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    /** A whole number with its sign: "+12", "0", "-7". */
    static juce::String signedText (double value);

    FxKnob transpBox, fineBox;

private:
    juce::SharedResourcePointer<ZuCLAF_LabelNoBg> labelLook;
    /* Declared after the boxes and so released before them, which is why the destructor takes the
       look off first. */
    juce::SharedResourcePointer<ZuCLAF_NumbBoxNoBg> boxLook;
    juce::Label transpLabel, fineLabel;
    /* Computed by resized and read by paint; empty until the first layout. */
    juce::Path boxPath;
    juce::Colour boxColour, outlineColour { juce::Colours::black };
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MasterTranspFinePanel)
};
