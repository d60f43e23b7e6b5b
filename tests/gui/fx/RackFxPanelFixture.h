#pragma once
// A real processor and editor with the audio-effect rack page shown, and the checks the
// effect-panel tests share: a bound control follows the host and writes its parameter.
#include "gui/EditorFixture.h"
#include "gui/ZuModulatableNumbBox2.h"
#include "gui/ZuRackFX_RackContentPanel.h"
#include "gui/ZuRackFx_MainPanel.h"

struct RackFxPanelFixture : EditorFixture
{
    RackFxPanelFixture() { header().setEnabled (true); }

    ZuRackFx_MainPanel& header() { return *editor->getMainPanel()->getAudioFxRack(); }
    ZuRackFX_RackContentPanel& rack() { return *header().getContentPanel(); }

    static juce::String text (ZuModulatableNumbBox2& box, double value)
    {
        return box.valueBox.getTextFromValue (value);
    }

    /** The box writes its parameter, follows the host, and so do both its depth slots. */
    void expectBoxBound (ZuModulatableNumbBox2& box, const juce::String& id)
    {
        auto& p = parameter (id);
        moveControl (box.valueBox, p.convertFrom0to1 (0.25f));
        EXPECT_NEAR (hostValue (id), 0.25f, 1e-3f) << id;
        setAsHost (id, 0.75f);
        EXPECT_NEAR (box.valueBox.getValue(), p.convertFrom0to1 (0.75f), 1e-3) << id;
        int slot = 1;
        for (auto* knob : { &box.modKnob1.modKnob, &box.modKnob2.modKnob })
        {
            const auto depthId = id + "_moddep" + juce::String (slot++);
            moveControl (*knob, 0.5);
            EXPECT_NEAR (parameter (depthId).convertFrom0to1 (hostValue (depthId)), 0.5f, 1e-3f) << depthId;
            setAsHost (depthId, 0.25f);
            EXPECT_NEAR (knob->getValue(), parameter (depthId).convertFrom0to1 (0.25f), 1e-3) << depthId;
        }
    }

    void expectToggleBound (juce::Button& button, const juce::String& id)
    {
        setAsHost (id, 1.0f);
        EXPECT_TRUE (button.getToggleState()) << id;
        button.setToggleState (false, juce::sendNotificationSync);
        EXPECT_LT (hostValue (id), 0.5f) << id;
    }

    void expectComboBound (juce::ComboBox& combo, const juce::String& id, int items)
    {
        moveControl (combo, items - 1);
        EXPECT_NEAR (hostValue (id), 1.0f, 1e-4f) << id;
        setAsHost (id, 0.0f);
        EXPECT_EQ (combo.getSelectedItemIndex(), 0) << id;
    }

    /** A rack preset's child of the panel's current state, as a save writes it. */
    static juce::ValueTree savedChild (ZuMidiFxPanelBase& panel)
    {
        juce::ValueTree parent ("AudioFxRack");
        panel.addLocalVtToParentVt (parent);
        return parent.getNumChildren() == 1 ? parent.getChild (0) : juce::ValueTree();
    }
};
