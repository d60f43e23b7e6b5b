#include "gui/shell/AreasTestHelpers.h"

// Each control of these areas against its host parameter, both ways: a control change reaches
// the parameter as one undo step; a host change moves the control without writing back.
namespace
{
struct Binding
{
    const char* paramId;
    std::function<void (Vantor_MainPanel&, float)> move;   // the control to a plain value, as a user does
    std::function<float (Vantor_MainPanel&)> shown;          // the plain value the control shows
    float from, to;                                          // plain values
    int settleMs;                                            // how long the control may take to follow (unloaded)
};

float plainOf (EditorFixture& f, const char* id)
{
    auto& p = f.parameter (id);
    return p.convertFrom0to1 (p.getValue());
}

/** Counts what reaches the host from a parameter: value changes and gesture edges. */
struct HostCounter : juce::AudioProcessorParameter::Listener
{
    explicit HostCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override  { ++values; }
    void parameterGestureChanged (int, bool) override { ++gestures; }

    juce::AudioProcessorParameter& parameter;
    int values = 0, gestures = 0;
};

/** Waits until the parameter tree has copied the parameter's value into the state, which is what
    the undo history records; the tree's timer slows down to 2 Hz when nothing changes. */
void settle (EditorFixture& f, const char* id)
{
    auto& p = f.parameter (id);
    const auto tree = f.processor->parameters.state.getChildWithProperty ("id", id);
    ASSERT_TRUE (tree.isValid()) << id;
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return (float) tree["value"] == p.convertFrom0to1 (p.getValue()); }))
        << "the parameter tree never took over " << id;
}
} // namespace

TEST (EditorAreasBinding, EveryControlFollowsItsParameterBothWays)
{
    using M = Vantor_MainPanel;
    const auto tileDoubleClick = [] (M& m, float)
    {
        auto& tile = *m.getModSrcPanel().getTile (9);   // LFO2
        tile.mouseDoubleClick (areas::mouseAt (tile.label, { 5.0f, 5.0f }, 2));
    };

    const Binding bindings[] {
        { "bottomwndw_sel",
          [] (M& m, float v) { m.getBottomPanel().selector.buttons[(size_t) v].triggerClick(); },
          [] (M& m) { return (float) m.getBottomPanel().selector.getCurrentIndex(); }, 0.0f, 2.0f, 150 },
        { "settings_modsrc1",
          [] (M& m, float v) { EditorFixture::moveControl (m.getModSrcPanel().selectors[0], v > 0.5f); },
          [] (M& m) { return m.getModSrcPanel().selectors[0].getToggleState() ? 1.0f : 0.0f; }, 0.0f, 1.0f, 20 },
        { "settings_modsrc2",
          [] (M& m, float v) { EditorFixture::moveControl (m.getModSrcPanel().selectors[1], v > 0.5f); },
          [] (M& m) { return m.getModSrcPanel().selectors[1].getToggleState() ? 1.0f : 0.0f; }, 0.0f, 1.0f, 20 },
        { "lfo2_onoff", tileDoubleClick,
          [] (M& m) { return m.getModSrcPanel().floatContent.getPowerButton (1)->getToggleState() ? 1.0f : 0.0f; },
          1.0f, 0.0f, 20 },
        { "pbrange_lo",
          [] (M& m, float v) { EditorFixture::moveControl (m.getBottomPanel().keyboardPage.rangePortPanel.rangePanel.lowerBox, (int) v); },
          [] (M& m) { return (float) m.getBottomPanel().keyboardPage.rangePortPanel.rangePanel.lowerBox.getSelectedItemIndex(); },
          2.0f, 7.0f, 20 },
        { "pbrange_hi",
          [] (M& m, float v) { EditorFixture::moveControl (m.getBottomPanel().keyboardPage.rangePortPanel.rangePanel.upperBox, (int) v); },
          [] (M& m) { return (float) m.getBottomPanel().keyboardPage.rangePortPanel.rangePanel.upperBox.getSelectedItemIndex(); },
          2.0f, 12.0f, 20 },
        { "synth_port",
          [] (M& m, float v) { EditorFixture::moveControl (m.getBottomPanel().keyboardPage.rangePortPanel.portPanel.knob.slider, v); },
          [] (M& m) { return (float) m.getBottomPanel().keyboardPage.rangePortPanel.portPanel.knob.slider.getValue(); },
          0.0f, 0.25f, 20 },
        { "synth_portmode",
          [] (M& m, float v) { EditorFixture::moveControl (m.getBottomPanel().keyboardPage.rangePortPanel.portPanel.modeToggle, v > 0.5f); },
          [] (M& m) { return m.getBottomPanel().keyboardPage.rangePortPanel.portPanel.modeToggle.getToggleState() ? 1.0f : 0.0f; },
          1.0f, 0.0f, 20 },
    };

    EditorFixture f;
    auto& m = areas::mainPanel (f);
    auto& undo = f.processor->undoManager;

    for (const auto& b : bindings)
    {
        SCOPED_TRACE (b.paramId);
        ASSERT_FLOAT_EQ (plainOf (f, b.paramId), b.from) << "a new patch";
        EXPECT_FLOAT_EQ (b.shown (m), b.from);

        // Control to host, one undo step.
        settle (f, b.paramId);
        undo.clearUndoHistory();
        b.move (m, b.to);
        EditorFixture::pumpUntil ([&] { return plainOf (f, b.paramId) == b.to; }, b.settleMs + 3000);
        EXPECT_FLOAT_EQ (plainOf (f, b.paramId), b.to);
        settle (f, b.paramId);
        EXPECT_TRUE (undo.undo());
        settle (f, b.paramId);
        EXPECT_FLOAT_EQ (plainOf (f, b.paramId), b.from) << "one undo step takes the change back";
        EditorFixture::pumpUntil ([&] { return b.shown (m) == b.from; }, b.settleMs + 3000);
        EXPECT_FLOAT_EQ (b.shown (m), b.from);

        // Host to control, without writing back.
        auto& p = f.parameter (b.paramId);
        {
            HostCounter counter (p);
            f.setAsHost (b.paramId, p.convertTo0to1 (b.to));
            EditorFixture::pumpUntil ([&] { return b.shown (m) == b.to; }, b.settleMs + 3000);
            EXPECT_TRUE (EditorFixture::pumpPastTimers (b.settleMs));   // past a write-back, should there be one
            EXPECT_FLOAT_EQ (b.shown (m), b.to) << "the control follows the host";
            EXPECT_EQ (counter.values, 1) << "the control writes nothing back";
            EXPECT_EQ (counter.gestures, 0);
        }
        f.setAsHost (b.paramId, p.convertTo0to1 (b.from));
        EditorFixture::pumpUntil ([&] { return b.shown (m) == b.from; }, b.settleMs + 3000);
    }
}
