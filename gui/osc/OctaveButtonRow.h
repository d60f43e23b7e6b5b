#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/lookandfeel/ZuCLAF_DispFlatButton.h"
#include "gui/foundation/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A row of radio text buttons that edits one integer parameter through a hidden slider: a
    click on a button writes its index; a change of the parameter from elsewhere lights the
    matching button on the next 100 ms tick. The row polls only while it is showing and
    catches up at once when it is shown again. Every button offers MIDI learn for the row's
    parameter. The octave rows are its two shapes. */
class OctaveButtonRow : public ZuGuiBase
{
public:
    ~OctaveButtonRow() override;

    /** Binds the row to the parameter (replacing an earlier binding), makes every button
        learnable for it and lights the button of its value without writing anything. */
    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);
    /** Lights the button of index v (clamped to the row) with notification, so a change is
        written to the parameter; a button already lit writes nothing. */
    void setValue (float v);

    void timerCallback (int timerID) override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void colorMapping() override;
    void visibilityChanged() override;

    int getNumButtons() const noexcept { return numButtons; }
    MappableButton& getButton (int index) { return *buttons[(size_t) index]; }
    juce::Slider& getValueSlider() noexcept { return valueSlider; }
    int getCurrentIndex() const noexcept { return currentIndex; }

    static constexpr int pollTimer = 0, pollMs = 100;

protected:
    /** sliderName: the hidden slider's name; onTextBrighten: how far the lit text is brightened. */
    OctaveButtonRow (int numButtons, const juce::StringArray& texts, const juce::String& sliderName, float onTextBrighten);

    /** Places the buttons side by side, each `widthFactor` of the inner width, centred in the
        bounds inset by `inset`. */
    void layOutButtons (int inset, float widthFactor);
    void applyButtonColours();
    /** Lights the button of the slider's value without notification. */
    void syncFromSlider();

    const int numButtons;
    int currentIndex = 0;
    juce::Slider valueSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    std::vector<std::unique_ptr<MappableButton>> buttons;
    juce::StringArray buttonTexts;
    const float onTextBrighten;

private:
    /** Tells the row when it starts or stops showing, whichever ancestor's visibility changed. */
    struct ShowingWatcher : juce::ComponentMovementWatcher
    {
        explicit ShowingWatcher (OctaveButtonRow& r) : juce::ComponentMovementWatcher (&r), row (r) {}
        using juce::ComponentMovementWatcher::componentMovedOrResized;
        using juce::ComponentMovementWatcher::componentVisibilityChanged;
        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override {}
        void componentVisibilityChanged() override { row.showingChanged(); }
        OctaveButtonRow& row;
    };

    void showingChanged();
    bool isShownInEditor() const;
    int clampToRow (double value) const noexcept;

    juce::SharedResourcePointer<ZuCLAF_DispFlatButton> buttonLook;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    ShowingWatcher showingWatcher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctaveButtonRow)
};
