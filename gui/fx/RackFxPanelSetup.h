#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZuMidiFxPanelBase;
class ZuModulatableNumbBox2;
class FxDataModelBase;

/** The routines every audio-effect unit panel shares: setting up its number boxes and toggles,
    and exchanging its state with a rack preset's unit tree. */
namespace RackFxPanelSetup
{
/** Colour roles of the effect panels. */
enum Role : int
{
    boxTextHighlight = 24, rackBody = 29, title = 31, panelBg = 43, ctrlBox = 44, boxText = 46,
    toggleOff = 47, toggleOffText = 49, boxTextBg = 50, displayBody = 51, captionText = 53, slotOutline = 54
};

/** Adds the box, gives its value bar ("bipolar" grows it from the middle), colours, tooltip and
    caption style. */
void setUpNumberBox (ZuMidiFxPanelBase& panel, ZuModulatableNumbBox2& box, const juce::String& tooltip,
                     bool bipolar, float captionFontFactor = 0.95f);

/** Adds a text toggle drawn by the type-button look. */
void setUpToggle (ZuMidiFxPanelBase& panel, juce::Button& button, juce::LookAndFeel& look,
                  const juce::String& text, const juce::String& tooltip);

/** The toggles' colours for the panel's colour scheme. */
void colourToggle (ZuMidiFxPanelBase& panel, juce::Button& button);

/** Restores a box and its two slots when the tree holds its ID; a missing companion clears
    its slot. Without the ID nothing changes. */
void loadModNumbBoxFromVt (const juce::ValueTree& tree, const juce::String& paramId, ZuModulatableNumbBox2& box);

/** Fills the background path of the control boxes, when there are any. */
void fillControlArea (juce::Graphics&, const juce::Path& area, juce::Colour);

/** Draws a header image into its area, or the empty display body while there is no image or
    the unit is switched off. */
void paintHeaderImage (juce::Graphics&, const juce::Image&, juce::Rectangle<float> area, bool enabled,
                       juce::Colour bodyColour, float cornerSize);

/** Appends a copy of the model's freshly written tree with the power and minimised states. */
void appendModelState (ZuMidiFxPanelBase& panel, FxDataModelBase& model, juce::ValueTree& parent);
}
