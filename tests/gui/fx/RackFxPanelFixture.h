#pragma once
// A real processor and editor with the audio-effect rack page shown, and the checks the
// effect-panel tests share: a bound control follows the host and writes its parameter.
#include "gui/EditorFixture.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"

struct RackFxPanelFixture : EditorFixture
{
    /** The rack's page stands as the shown one (enabled and visible) without being placed in
        the editor's tabs, so the units keep the bounds a test gives them. */
    RackFxPanelFixture()
    {
        header().setEnabled (true);
        header().setVisible (true);
    }

    /** Shows the rack's page in the editor, as a user's page choice does. */
    void showRackPage (bool shown) { setAsHost ("bottomwndw_sel", shown ? 2.0f / 3.0f : 0.0f); }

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

    /** Runs the processor over a few blocks of a sine, as a host would. */
    void runAudio (int blocks = 8)
    {
        constexpr int blockSize = 512;
        if (! prepared)
            processor->prepareToPlay (44100.0, blockSize);
        prepared = true;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.3f * std::sin (0.05f * (float) (phase + i)));
            phase += blockSize;
            processor->processBlock (buffer, midi);
        }
    }

    /** Pixels of a snapshot whose colour is close to the given one. */
    static int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 40)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                n += std::abs (c.getRed() - colour.getRed()) + std::abs (c.getGreen() - colour.getGreen())
                         + std::abs (c.getBlue() - colour.getBlue()) < tolerance ? 1 : 0;
            }
        return n;
    }

    /** Pixels brighter than any grid line: a curve, a lit button or a text. */
    static int countBright (const juce::Image& image, juce::Rectangle<int> area, float brightness = 0.5f)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y).getBrightness() > brightness ? 1 : 0;
        return n;
    }

    bool prepared = false;
    int phase = 0;

    /** A rack preset's child of the panel's current state, as a save writes it. */
    static juce::ValueTree savedChild (ZuMidiFxPanelBase& panel)
    {
        juce::ValueTree parent ("AudioFxRack");
        panel.addLocalVtToParentVt (parent);
        return parent.getNumChildren() == 1 ? parent.getChild (0) : juce::ValueTree();
    }
};
