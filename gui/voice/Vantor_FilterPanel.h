#pragma once

#include "gui/voice/FiltCtrlPanel.h"
#include "gui/voice/FiltEnvSrcButton.h"
#include "gui/voice/FiltInputButton.h"
#include "gui/voice/FiltRoutePanel.h"
#include "gui/voice/FiltTypeButton.h"
#include "gui/voice/FilterDispPanel.h"
#include "gui/foundation/ZuComboBox.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_SvgButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SynthGlobalData; class FilterData;

/** The dual filter: the response display in a frame with the routing row above it and the
    type, slope and input selectors below it, the two control strips, and a bottom row with the
    envelope depths, the envelope sources and the cutoff link. Every control is bound to its
    parameter; the panel adds only which controls matter for the current types and routing. */
class Vantor_FilterPanel : public ZuGuiBase
{
public:
    Vantor_FilterPanel (SynthGlobalData&, FilterData&);
    ~Vantor_FilterPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void panelInit() override;
    void resized() override;

    /** After a preset load or reset: the rules follow the new types 100 ms later. */
    void presetChanged();
    void reset();
    /** Shows the slope box of filter index 0 or 1 only for low- and high-pass types. */
    virtual void updateFiltGraph (int filterIndex);
    /** Enables each filter's own controls while it has a type, the link while either has. */
    virtual void filtTypeChanged();
    /** 1 (parallel) shows the second input selector, anything else hides it. */
    void routeButtonIsChanged (int parallel);

    /** "+50 %", "-25 %", "0 %": the envelope depths and the cutoff link. */
    static juce::String depthText (double value);
    /** The type index of a selector value: -1 for none, else clamped to the last type. */
    static int typeIndexOf (double value) noexcept;

    int headerHeight = 10;   // set by the upper panel before each layout

private:
    void createBgImg();
    void scheduleRuleCheck (int delayMs, bool redrawDisplay);

    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<ZuCLAF_SvgButton> svgLook;

    juce::Rectangle<float> frameArea;
    float separatorY = 0.0f, bottomBandHeight = 0.0f;
    juce::Path decoration;
    float displayScale = 1.0f;
    juce::DrawableImage background;

public:
    FilterDispPanel display;
    FiltRoutePanel routePanel;
    FiltCtrlPanel strip1 { true }, strip2 { false };
    ZuModulatableKnob envDepth1 { 2 }, envDepth2 { 2 };
    FiltTypeButton type1, type2;
    ZuComboBox slope1, slope2;
    FiltEnvSrcButton envSrc1, envSrc2;
    FiltInputButton filterInput1, filterInput2;   // the input selectors of the first and second filter
    ZuModulatableKnob cutoffLink { 2 };
    juce::TextButton menuButton { "Menu" };

private:
    juce::Colour decorationColour { 0xff000000 };
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> slopeAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_FilterPanel)
};
