/*
 * Declares a rack unit whose controls are public members, bound to parameters by setAttachments
 * after construction and laid out by calcGuiBaseStuff on each resize.
 */
#pragma once

#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/OdDistModeButton.h"

#include <array>

class FxOdDistData;

/** The overdrive/distortion's unit panel (type 28): the shaper selector, pre filter and output
    gain on the left, drive, post filter and dry/wet balance on the right. */
class ZuRackFx_OdDistPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_OdDistPanel (FxOdDistData& model);
    ~ZuRackFx_OdDistPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

    ZuModulatableNumbBox2 driveBox { "Drive", true, 0.25f }, preFilterBox { "Pre Filter", true, 0.25f },
                          postFilterBox { "Post Filter", true, 0.25f }, gainBox { "Out Gain", true, 0.25f },
                          mixBox { "Dry/Wet", true, 0.25f };
    OdDistModeButton modeSelector;
    juce::Path ctrlAreaPath;

private:
    /* Held by reference, so the model has to outlive the panel. */
    FxOdDistData& fxData;

    /* Font size, enabling and colour mapping all loop over this list, so a new box has to be added
       here and the array size raised. The mode selector is handled separately each time. */
    std::array<ZuModulatableNumbBox2*, 5> boxes() { return { &driveBox, &preFilterBox, &postFilterBox, &gainBox, &mixBox }; }

    static constexpr double widthFactor = (double) 0.853333f;
    /* Fractions, not pixels: columnShare applies to the width left inside the side margins, so two
       columns of 0.475 leave about a twentieth of it between them. */
    static constexpr float padXShare = 0.035f, padYShare = 0.022f, sideShare = 0.055f, endShare = 0.05f, rowShare = 0.32f,
                           gapShare = 0.75f, columnShare = 0.475f, selectorSide = 0.055f, selectorEnd = 0.05f;
    static constexpr double boxFontSize = 0.65;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_OdDistPanel)
};
