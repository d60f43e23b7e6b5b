/*
 * Declares a panel whose rack and wheel getters all give null, so a caller must test each result
 * before using it. The data types are only named here, which is enough for references and
 * pointers; code that calls into one of them needs its full definition. Colour mapping and the
 * popup display state can be driven through the base class, while the remaining notifications need
 * this concrete type.
 */
#pragma once

#include "gui/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

class Vantor_MainPanel;
class MidiFxOctData; class MidiFxHarmonizerData; class MidiFxNoteChanceData; class MidiFxNoteEchoData;
class MidiFxScaleData; class MidiFxTranspData; class MidiFxVeloData; class MidiFxArpData;
class FxChainData;
class FxCompData; class FxSvfData; class EqData; class FxFormantData; class FxFshiftData; class FxGshiftData;
class FxLofiData; class FxClipData; class FxPhaserData; class FxChorusData; class FxFlangerData; class FxTrePanData;
class FxCombData; class FxDualCombData; class FxEnvShaperData; class FxDelayData; class FxRevDelayData;
class FxModDelayData; class FxReverbData; class FxLofiDelayData; class FxOdDistData; class FxGrainDelayData;
class FxUtilData; class FxGateData;
class TriggeredScope;
class ZuMidiFX_MainPanel;
class ZuRackFx_MainPanel;

/** The bottom area: its page selector, the keyboard page with the wheels, the two effect racks
    and the settings page. A stand-in with its final shape: it shows nothing yet, and has no
    racks or wheels for the editor to reach. */
class Vantor_BottomPanel : public ZuGuiBase
{
public:
    // The trees and the Value are shared handles, so passing them by value copies the handle and
    // not the data behind it. The six trees have one type: swapping two of them still compiles, so
    // check their order against the definition.
    Vantor_BottomPanel (Vantor_MainPanel&, juce::AudioProcessorValueTreeState&, juce::MidiKeyboardState&,
                        juce::UndoManager&, juce::ValueTree midiFxTree, juce::ValueTree veloCurveTree,
                        juce::ValueTree scaleTree,
                        MidiFxOctData&, MidiFxHarmonizerData&, MidiFxNoteChanceData&, MidiFxNoteEchoData&,
                        MidiFxScaleData&, MidiFxTranspData&, MidiFxVeloData&, MidiFxArpData&,
                        FxChainData&,
                        FxCompData&, FxSvfData&, EqData&, FxFormantData&, FxFshiftData&, FxGshiftData&,
                        FxLofiData&, FxClipData&, FxPhaserData&, FxChorusData&, FxFlangerData&, FxTrePanData&,
                        FxCombData&, FxDualCombData&, FxEnvShaperData&, FxDelayData&, FxRevDelayData&,
                        FxModDelayData&, FxReverbData&, FxLofiDelayData&, FxOdDistData&, FxGrainDelayData&,
                        FxUtilData&, FxGateData&,
                        TriggeredScope&, juce::ValueTree fxRackTree, juce::ValueTree arpMasterTree,
                        juce::ValueTree uiStateTree, juce::Value defaultAuthor);
    ~Vantor_BottomPanel() override;

    /** Base colour = role 1 of the skin mode, then the pages. */
    void colorMapping() override;
    void setPopupValDispState (bool on) override;
    void setTopBarValDispState (bool on);
    void presetChanged();
    void initAllTriggered();
    void reset();

    // Null stands for "no such child" in all four getters, and they are noexcept, so they can be
    // polled without further setup.
    ZuMidiFX_MainPanel* getMidiFxRack() noexcept   { return nullptr; }
    ZuRackFx_MainPanel* getAudioFxRack() noexcept  { return nullptr; }
    juce::Slider* getPitchWheel() noexcept         { return nullptr; }   // 0..1
    juce::Slider* getModWheel() noexcept           { return nullptr; }   // 0..1

private:
    // Disables copying, and in debug builds lets JUCE report instances still alive at shutdown.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_BottomPanel)
};
