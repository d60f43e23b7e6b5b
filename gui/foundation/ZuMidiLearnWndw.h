#pragma once

#include "gui/foundation/PresetFormWidgets.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_AlertWndwButton.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The MIDI-learn window of one parameter, in a call-out box that owns it: "Start Midi Learn"
    arms the processor's learn for the parameter, "Delete Midi Assign" removes its controller,
    and below "Assigned CC" the controller it is bound to ("--" for none). Either button closes
    the window. The widget behind it is held through a safe pointer and repainted when the
    window goes, so closing the editor first leaves nothing dangling. */
class ZuMidiLearnWndw : public ZuGuiBase
{
public:
    /** target: the component to repaint when the window closes. Colours: background, text,
        button, button on, button text, button text on. ccText: the bound controller's number. */
    ZuMidiLearnWndw (juce::Component* target, juce::String paramId, juce::Colour, juce::Colour, juce::Colour,
                     juce::Colour, juce::Colour, juce::Colour, juce::String ccText);
    ~ZuMidiLearnWndw() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Clicks on the background do nothing. */
    void mouseDown (const juce::MouseEvent&) override {}

    /** Closes the call-out box that holds the window. */
    void exitWndw();

    juce::TextButton& getLearnButton() noexcept       { return buttons[learnButton]; }
    juce::TextButton& getUnlearnButton() noexcept     { return buttons[unlearnButton]; }
    juce::Label& getCaptionLabel() noexcept           { return captionLabel; }
    juce::Label& getControllerLabel() noexcept        { return controllerLabel; }

    static constexpr int learnButton = 0, unlearnButton = 1;

protected:
    /** Places the two buttons and the two controller labels in the area, from its top. */
    void layOutLearnPart (juce::Rectangle<int> area);
    const PresetFormWidgets::Colours& getColours() const noexcept { return colours; }
    juce::Component* getTarget() const noexcept                    { return target.getComponent(); }

private:
    juce::SharedResourcePointer<ZuCLAF_AlertWndwButton> buttonLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    PresetFormWidgets::Colours colours;
    std::array<juce::TextButton, 2> buttons;
    juce::Label captionLabel, controllerLabel;
    juce::Component::SafePointer<juce::Component> target;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiLearnWndw)
};
