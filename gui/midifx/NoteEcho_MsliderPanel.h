#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/foundation/ZuSlider.h"
#include "gui/lookandfeel/ZuCLAF_MSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

/** The note echo's eight velocity bars. The lane takes every mouse event itself and hands it
    to the bar under the pointer, so a press and a sideways sweep draw a velocity profile across
    the steps; a sweep past either end keeps drawing into the outermost bar. */
class NoteEcho_MsliderPanel : public ZuGuiBase
{
public:
    NoteEcho_MsliderPanel();
    ~NoteEcho_MsliderPanel() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void loadStateFromVt (const juce::ValueTree& tree);
    void initialize();
    void setStepSize (int count);
    void setBaseBoundsList (const juce::RectangleList<int>& columns);
    void calcGuiBaseStuff();
    /** The first bar whose bounds hold the point, enabled or not. */
    ZuSlider* getSliderAtLocation (juce::Point<int> p);
    void handleDoubleClick (const juce::MouseEvent&);

    static constexpr int numSteps = 8;

    juce::SharedResourcePointer<ZuCLAF_MSlider> barLook;
    juce::RectangleList<int> columns;
    std::array<ZuSlider, numSteps> bars;

private:
    void release();
    static void send (ZuSlider& bar, const juce::MouseEvent& e, void (juce::Component::*handler) (const juce::MouseEvent&));

    ZuSlider* captured = nullptr;
    int dragLeft = 1, dragRight = -1;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEcho_MsliderPanel)
};
