#pragma once

#include "gui/shell/BottomWndwButton.h"
#include "gui/shell/KeyboardPbPortPanel.h"
#include "gui/voice/Vantor_SettingPanel.h"
#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/lookandfeel/ZuCLAF_LockButton2.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

class Vantor_MainPanel;
class FxChainData;
class TriggeredScope;
class ZuMidiFX_MainPanel;
class ZuRackFx_MainPanel;

/** The bottom area: one of four pages at a time (0 keyboard, 1 MIDI-effect rack, 2 audio-effect
    rack, 3 settings), chosen by the selector column at the left, which stands for the host
    parameter `bottomwndw_sel`. The "Lock" toggle under it keeps the page when a preset or state
    is loaded (the processor reads "bottompanel_lock"). The panel also hands preset changes,
    initialisation, reset, colour schemes and the value-display options on to its pages.

    While another page shows, the keyboard page and the audio rack are disabled, so their
    controls take no input behind the page; the MIDI rack and the settings never are. */
class Vantor_BottomPanel : public ZuGuiBase
{
public:
    Vantor_BottomPanel (Vantor_MainPanel&, juce::AudioProcessorValueTreeState&, VantorKeyboardState&,
                        juce::UndoManager&, juce::ValueTree midiFxTree, juce::ValueTree veloCurveTree,
                        juce::ValueTree scaleTree, const ZuMidiFxModels& midiFxModels, FxChainData&,
                        const ZuRackFxModels& fxModels, TriggeredScope&, juce::ValueTree fxRackTree,
                        juce::ValueTree arpMasterTree, juce::ValueTree uiStateTree, juce::Value defaultAuthor);
    ~Vantor_BottomPanel() override;

    /** Base colour = role 1 of the skin mode, then the pages. */
    void colorMapping() override;
    void setPopupValDispState (bool on) override;
    void setTopBarValDispState (bool on);
    void presetChanged();
    void initAllTriggered();
    void reset();

    void resized() override;

    /** Shows the page of the selector's value: below 0 page 0, above 3 page 3. */
    void wndwButtonClicked();
    void updateDrawable();

    ZuMidiFX_MainPanel* getMidiFxRack() noexcept   { return &midiFxRack; }
    ZuRackFx_MainPanel* getAudioFxRack() noexcept  { return &audioFxRack; }
    juce::Slider* getPitchWheel() noexcept         { return &keyboardPage.keyboardPanel.pitchWheel; }   // 0..1
    juce::Slider* getModWheel() noexcept           { return &keyboardPage.keyboardPanel.modWheel; }     // 0..1

    static constexpr int numPages = 4;
    static constexpr int refreshDelayMs = 100;
    /** The page a selector value shows. */
    static int pageForValue (int value) noexcept   { return juce::jlimit (0, numPages - 1, value); }

    //== children, for the panels and tests that reach them
    juce::TabbedComponent pageTabs { juce::TabbedButtonBar::TabsAtTop };
    BottomWndwButton selector;
    juce::TextButton lockButton { "Lock" };
    KeyboardPbPortPanel keyboardPage;
    ZuMidiFX_MainPanel midiFxRack;
    ZuRackFx_MainPanel audioFxRack;
    std::unique_ptr<Vantor_SettingPanel> settingPanel;
    juce::Viewport settingsViewport { {} };

private:
    /** Shows the page of the selector's value again, 100 ms later, if the panel still exists. */
    void refreshPageLater();
    void showPage (int page);

    juce::SharedResourcePointer<ZuCLAF_LockButton2> lockLook;
    ZuBgComp background;
    juce::Path frame;
    juce::ValueTree uiState;
    const juce::Identifier lockKey { "bottompanel_lock" };
    juce::DrawablePath frameFill, frameLine;
    juce::DrawableComposite frameDrawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_BottomPanel)
};
