#pragma once

#include "gui/modulation/MpenvConstrainer.h"
#include "gui/modulation/MpenvPointState.h"
#include "gui/foundation/Vantor_ColorTheme.h"

class Vantor_MenvEnvDrawPanel;

/** One point of a drawn envelope: a small child of the editor that paints itself as a ring
    (break point) or a cross (curve point) and hands every mouse event to the editor, which owns
    the add, convert, delete and drag rules. */
class EnvControlPoint : public juce::Component
{
public:
    EnvControlPoint (Vantor_MenvEnvDrawPanel& editor, const MpenvPointState& state);
    ~EnvControlPoint() override;

    MpenvPointState state;          // stored position, kind and role
    MpenvConstrainer constrainer;   // where the centre may go while dragged

    bool isMiddle() const noexcept { return state.ptype == MpenvPointState::middlePoint; }
    /** Centre x as the ordering uses it (integer half width). */
    int orderX() const noexcept { return getX() + getWidth() / 2; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    Vantor_MenvEnvDrawPanel& editor;
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::Rectangle<float> area;
    juce::Path cross;
    juce::Colour ink, outline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvControlPoint)
};
