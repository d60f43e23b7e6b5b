#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

/** A strip of adjoining buttons that shows one whole-number parameter: exactly one button is
    lit and a click on another writes its index. The parameter is bound to a hidden slider; a
    change from elsewhere (automation, preset, undo) lights the matching button on the next
    100 ms tick without writing back. The tick runs only while the strip is showing, and a
    strip that is shown again catches up at once. The selectors of the voice panels are its
    shapes; each sets its look, texts, layout and colours and may react to every value change
    through selectedValueChanged(). Message thread only. */
class SelectorButtonStrip : public ZuGuiBase
{
public:
    ~SelectorButtonStrip() override;

    /** Binds the hidden slider to the parameter (replacing an earlier binding), makes the
        buttons learnable for it and lights the button of its value without notification. */
    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);
    /** Lights button trunc(v), clamped to the strip, with notification, as a click does. */
    void setValue (float v);

    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button*) override;
    void visibilityChanged() override;
    void resized() override;
    void parentHierarchyChanged() override;

    int getNumButtons() const noexcept { return (int) buttons.size(); }
    juce::TextButton& getButton (int index) { return *buttons[(size_t) index]; }
    juce::Slider& getValueSlider() noexcept { return valueSlider; }
    int getCurrentIndex() const noexcept { return currentIndex; }
    /** The lit button's index, or -1 when none is lit. */
    int getLitIndex() const;

    static constexpr int pollTimer = 0, pollMs = 100;

protected:
    /** Holds one shared look for as long as the strip lives. */
    struct LookHolder
    {
        virtual ~LookHolder() = default;
        virtual juce::LookAndFeel& get() = 0;
    };

    template <typename Look>
    struct SharedLook final : LookHolder
    {
        juce::LookAndFeel& get() override { return look.get(); }
        juce::SharedResourcePointer<Look> look;
    };

    enum class Arrangement { row, column };

    /** Where the buttons go: `inset` on every side, each cell `cellFactor` of the inner length,
        the cells centred along it. */
    struct Layout
    {
        Arrangement arrangement = Arrangement::row;
        int inset = 3;
        float cellFactor = 0.25f;
    };

    enum class Kind
    {
        radio,        // one lit button over a hidden slider
        radioPlain,   // the same with plain buttons that offer no MIDI learn
        independent   // separate on/off buttons, each bound on its own
    };

    SelectorButtonStrip (std::unique_ptr<LookHolder> look, const juce::StringArray& texts, Kind kind, Layout layout);

    template <typename Look>
    static std::unique_ptr<LookHolder> shared() { return std::make_unique<SharedLook<Look>>(); }

    /** Runs on every change of the hidden slider's value, whatever caused it. */
    virtual void selectedValueChanged (int /*value*/) {}

    /** Fills the background drawing behind the buttons; the strips without one do nothing. */
    virtual void updateDrawable() {}

    /** The drawing behind the buttons, rebuilt by updateDrawable(): filled shapes, then
        outlines, painted under the buttons. */
    struct BackgroundShape
    {
        juce::Path path;
        juce::Colour colour;
        float strokeWidth = 0.0f;   // 0 fills the path
    };
    std::vector<BackgroundShape> background;
    void paint (juce::Graphics&) override;

    struct ButtonColours
    {
        juce::Colour bg, off, on, textOff, textOn;
    };
    void setButtonColours (const ButtonColours& c);
    void setButtonProperty (const juce::Identifier& name, const juce::var& value);
    void setTooltips (const juce::StringArray& tips);

    const Kind kind;
    const Layout layout;
    int currentIndex = 0;
    juce::Slider valueSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

private:
    /** Tells the strip when it or any ancestor is shown or hidden. It listens to the
        ancestors themselves, so it also works in an editor rendered off screen, which has no
        window and so never counts as showing to the framework. */
    struct AncestorWatcher : juce::ComponentListener
    {
        explicit AncestorWatcher (SelectorButtonStrip& s) : strip (s) {}
        ~AncestorWatcher() override { detach(); }
        void attach();
        void detach();
        void componentVisibilityChanged (juce::Component&) override { strip.showingChanged(); }
        void componentParentHierarchyChanged (juce::Component&) override { attach(); strip.showingChanged(); }
        void componentBeingDeleted (juce::Component&) override { detach(); }

        SelectorButtonStrip& strip;
        std::vector<juce::Component::SafePointer<juce::Component>> watched;
    };

    void showingChanged();
    bool isShownInPanel() const;
    int clampToStrip (double value) const noexcept;
    void syncFromSlider();

    std::unique_ptr<LookHolder> lookHolder;   // first: outlives every button that uses it
    AncestorWatcher ancestorWatcher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectorButtonStrip)
};
