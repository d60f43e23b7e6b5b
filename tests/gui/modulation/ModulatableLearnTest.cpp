// MIDI learn on the modulatable controls: a right click on the main knob of every modulatable
// knob and on the value box of every modulatable number box opens the learn window for the
// parameter that control moves, and a learn started there binds a controller that then moves
// the parameter.
#include "gui/EditorFixture.h"
#include "gui/foundation/ZuMidiLearnWndw.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/modulation/ZuModulatableNumbBox.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/foundation/WidgetTestKit.h"

#include <functional>

namespace
{
/** The main control of every modulatable knob and number box inside `root`, shown or not. */
std::vector<FxKnob*> modulatableMainControls (juce::Component& root)
{
    std::vector<FxKnob*> found;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        if (auto* k = dynamic_cast<ZuModulatableKnob*> (&c))
            found.push_back (&k->slider);
        else if (auto* b = dynamic_cast<ZuModulatableNumbBox*> (&c))
            found.push_back (&b->valueBox);
        else if (auto* b2 = dynamic_cast<ZuModulatableNumbBox2*> (&c))
            found.push_back (&b2->valueBox);
        for (auto* child : c.getChildren())
            walk (*child);
    };
    walk (root);
    return found;
}

ZuMidiLearnWndw* openLearnWindow (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            for (auto* inner : box->getChildren())
                if (auto* window = dynamic_cast<ZuMidiLearnWndw*> (inner))
                    return window;
    return nullptr;
}

void closeLearnWindows()
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EXPECT_TRUE (EditorFixture::pumpPosted());   // the dismissed windows are deleted
}

void rightClick (juce::Component& c)
{
    c.mouseDown (widgettest::mouseEvent (c, { 3.0f, 3.0f }, widgettest::rightButton));
    c.mouseUp (widgettest::mouseEvent (c, { 3.0f, 3.0f }, widgettest::rightButton));
}

/** The IDs of the host parameters that `move` changes, found by comparing every one. */
juce::StringArray parametersMovedBy (VantorAudioProcessor& p, const std::function<void()>& move)
{
    const auto& all = p.getParameters();
    std::vector<float> before;
    for (auto* param : all)
        before.push_back (param->getValue());
    move();
    juce::StringArray moved;
    for (size_t i = 0; i < before.size(); ++i)
        if (all[(int) i]->getValue() != before[i])
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (all[(int) i]))
                moved.add (withId->paramID);
    return moved;
}
} // namespace

TEST (ModulatableLearn, ARightClickOnEveryMainControlOpensLearnForItsParameter)
{
    EditorFixture f;
    const auto controls = modulatableMainControls (*f.editor);
    ASSERT_GT (controls.size(), 40u) << "the voice, oscillator and effect panels' modulatable controls";

    for (auto* control : controls)
    {
        SCOPED_TRACE (control->paramID + " (" + control->getName() + ")");
        ASSERT_TRUE (control->paramID.isNotEmpty()) << "every modulatable control is bound";
        const double before = control->getValue();

        // The parameter the control moves, whatever it says it is bound to.
        const double far = std::abs (control->getMaximum() - before) > std::abs (before - control->getMinimum())
                               ? control->getMaximum() : control->getMinimum();
        const auto moved = parametersMovedBy (*f.processor, [&] { EditorFixture::moveControl (*control, far); });
        EditorFixture::moveControl (*control, before);
        ASSERT_EQ (moved.size(), 1) << "moved: " << moved.joinIntoString (", ");

        rightClick (*control);
        auto* window = openLearnWindow (*f.editor);
        ASSERT_NE (window, nullptr) << "the learn window opens";
        EXPECT_EQ (control->getValue(), before) << "the right click moves nothing";

        f.processor->midiLearnArmed = false;
        window->getLearnButton().onClick();
        EXPECT_TRUE (f.processor->midiLearnArmed);
        EXPECT_EQ (f.processor->midiLearnTarget, moved[0]) << "the window learns the parameter the control moves";
        f.processor->midiLearnArmed = false;
        closeLearnWindows();
    }
}

TEST (ModulatableLearn, ALearnStartedFromAKnobBindsAControllerThatMovesItsParameter)
{
    EditorFixture f;
    const auto controls = modulatableMainControls (*f.editor);
    ASSERT_FALSE (controls.empty());
    auto* cutoff = controls.front();
    for (auto* c : controls)
        if (c->paramID == "synth_filter1_cf")
            cutoff = c;
    ASSERT_EQ (cutoff->paramID, "synth_filter1_cf");

    f.processor->midiMap.fill ({});
    rightClick (*cutoff);
    auto* window = openLearnWindow (*f.editor);
    ASSERT_NE (window, nullptr);
    window->getLearnButton().onClick();
    closeLearnWindows();

    f.processor->prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> audio (2, 256);
    const auto play = [&] (int controller, int value)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, value), 0);
        audio.clear();
        f.processor->processBlock (audio, midi);
    };
    play (74, 10);     // the first controller after "Start Midi Learn" is the one learned
    EXPECT_EQ (f.processor->midiMap[74], "synth_filter1_cf");

    auto& p = f.parameter ("synth_filter1_cf");
    const auto range = p.getNormalisableRange();
    for (int value : { 100, 0 })
    {
        play (74, value);
        const float plain = range.start + (range.end - range.start) * juce::jmin ((float) value * 0.0078741f, 1.0f);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (p.convertFrom0to1 (p.getValue()) - plain) < 1.0e-3f; }))
            << "controller value " << value;
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (cutoff->getValue() - plain) < 1.0e-3; }))
            << "the knob follows, controller value " << value;
    }
    f.processor->releaseResources();
}
