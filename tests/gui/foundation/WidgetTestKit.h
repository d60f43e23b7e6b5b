#pragma once
// Shared pieces of the rack-unit and small-widget tests: synthetic mouse events, racks that
// record what their units ask of them, and a unit with state to save and restore.
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "plugin/PluginProcessor.h"

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace widgettest
{
/** A mouse event on `c` at `pos`, with the press begun `pressMs` before now. */
inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods,
                                    int clicks = 1, int pressMs = 0)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, pos,
                             now - juce::RelativeTime::milliseconds (pressMs), clicks, pressMs > 0);
}

inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

/** The processor whose models and trees a rack is built over; a base so it is made first. */
struct AudioRackProcessor
{
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
};

struct RecordingMidiRack : AudioRackProcessor, ZuMidiFX_RackContentPanel
{
    RecordingMidiRack()
        : ZuMidiFX_RackContentPanel (processor->parameters, processor->undoManager, processor->midiFxTree,
                                     processor->veloCurveTree, processor->scaleTree, processor->midiFxEngine.models,
                                     processor->arpMasterTree)
    {
    }

    void deleteFxItem (int id) override { deleted.push_back (id); }
    void fxOrderChanged (int dragged, int target) override { moves.emplace_back (dragged, target); }
    void fxUnitPanelStateChanged() override { ++relayouts; }
    void scaleChanged (juce::String name) override { scaleNames.add (name); }

    std::vector<int> deleted;
    std::vector<std::pair<int, int>> moves;
    int relayouts = 0;
    juce::StringArray scaleNames;
};

struct RecordingAudioRack : AudioRackProcessor, ZuRackFX_RackContentPanel
{
    // The processor base is made first, so its models are there when the rack binds to them.
    RecordingAudioRack()
        : ZuRackFX_RackContentPanel (processor->parameters, processor->undoManager, processor->fxChainData,
                                     processor->fxRackEngine.models, processor->scope, processor->fxRackTree)
    {
    }

    void deleteFxItem (MenuItems id) override { deleted.push_back (id); }
    void fxOrderChanged (MenuItems dragged, MenuItems target) override { moves.emplace_back (dragged, target); }
    void fxUnitPanelStateChanged() override { ++relayouts; }

    std::vector<int> deleted;
    std::vector<std::pair<int, int>> moves;
    int relayouts = 0;
};

/** A unit with one value that its presets carry, drawn the way every unit draws its frame. */
struct TestUnit : ZuMidiFxPanelBase
{
    TestUnit (bool midi, int type, juce::String extension = {})
    {
        canDeleteFromRack = true;
        if (midi)
        {
            setMidiFxFlag();
            midiTypeId = type;
        }
        else
        {
            audioTypeId = type;
        }
        presetExtension = std::move (extension);
    }

    void resized() override { resizeGlobalStuff(); }
    void paint (juce::Graphics& g) override
    {
        paintGlobalStuff (g);
        dDFocusPaint (g);
    }

    void initialize() override { ++inits; }
    void copyUnitDataToUnit (bool firstToSecond) override { copies.push_back (firstToSecond); }

    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override
    {
        juce::XmlElement xml ("UNIT");
        xml.setAttribute ("value", value);
        xml.setAttribute ("presetname", name);
        return xml;
    }

    void updateFxStateFromVt (const juce::ValueTree& tree) override
    {
        loadGlobalState (tree);
        if (tree.hasProperty ("value"))
            value = tree.getProperty ("value");
        ++restores;
    }

    int value = 0, inits = 0, restores = 0;
    std::vector<bool> copies;
};
} // namespace widgettest
