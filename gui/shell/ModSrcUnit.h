#pragma once

#include "gui/modulation/DraggableItemBase3.h"
#include "gui/foundation/Vantor_ColorTheme.h"
#include "gui/lookandfeel/ZuCLAF_PopupButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One tile of the modulation-source strip: the draggable name, a thin level bar under it and,
    for the six generators, a button that opens the generator's editor. A double click on a
    generator tile switches the generator on or off; a switched-off generator's name is dimmed
    and its bar stays empty.

    The bar grows from the left for a unipolar source and from the centre for a bipolar one; a
    generator's polarity follows its bipolar switch, polled once a second while the tile shows.
    The bar is rebuilt on the message thread, 50 ms after the value last changed. */
class ModSrcUnit : public juce::Component,
                   public juce::MultiTimer
{
public:
    enum Polarity { unipolar = 0, bipolar = 1, switchable = 2 };

    ModSrcUnit (juce::String sourceId, juce::Colour colour, juce::String displayName, bool editorButton,
                int editorPage, int polarityMode, int onOffIndex);
    ~ModSrcUnit() override;

    /** A new display value; non-finite values and repeats change nothing. */
    void setSigVal (float v);
    /** Dims or undims the name; the bar is emptied either way. */
    void setActiveState (bool on);
    void setSkinMode (int scheme);
    /** Rebuilds the bar from the current value. */
    void createPath();
    void updateDrawable();

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;
    void timerCallback (int timerID) override;

    /** The bar of value v in the meter frame: from the left (unipolar), or from the centre of
        the frame split into left and right halves (bipolar); v is held within -1..1. */
    static juce::Rectangle<float> barBounds (float v, bool bipolarBar, juce::Rectangle<float> frame);

    bool isActive() const noexcept           { return active; }
    float getValue() const noexcept          { return currentValue; }
    int getPolarity() const noexcept         { return polarity; }
    int getEditorPage() const noexcept       { return editorPage; }
    int getOnOffIndex() const noexcept       { return onOffIndex; }
    juce::Rectangle<float> getMeterFrame() const noexcept { return meterFrame; }
    juce::Rectangle<float> getBar() const    { return barPath.getBounds(); }

    enum TimerId { polarityTimer = 1, firstBarTimer = 2, valueTimer = 3 };
    static constexpr int polarityTimerMs = 1000, firstBarTimerMs = 55, valueTimerMs = 50;
    static constexpr float dimmedAlpha = 0.39f;

    DraggableItemBase3 label;
    juce::TextButton editorButton;

private:
    bool isBipolarBar() const noexcept;
    void editorButtonClicked();

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::SharedResourcePointer<ZuCLAF_PopupButton> buttonLook;
    juce::Colour colour;
    bool active = true;
    bool hasEditorButton;
    int onOffIndex, editorPage;
    bool firstBarPending = true, valueChanged = false;
    float currentValue = -1.0f;
    int polarityMode, polarity = 0;
    int skinMode = 0;
    juce::Rectangle<float> meterFrame;
    juce::String sourceId;
    juce::Path barPath;
    juce::DrawablePath frameDrawable, barDrawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSrcUnit)
};
