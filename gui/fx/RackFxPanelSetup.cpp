/*
 * Styles the controls of effect panels, copies values between controls and a ValueTree, and paints
 * the backgrounds behind them. The functions keep no state: each acts on the panel, control or
 * tree it is given. Toggle colours are looked up through the panel by role number and stored in
 * the button, so a theme change reaches it only once it is coloured again.
 */
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "model/FxDataModelBase.h"

namespace RackFxPanelSetup
{
namespace
{
constexpr juce::uint32 captionText0 = 0xffaaaaaa, toggleOnTextColour = 0xff101010;
}

void setUpNumberBox (ZuMidiFxPanelBase& panel, ZuModulatableNumbBox2& box, const juce::String& tooltip, bool bipolar,
                     float captionFontFactor)
{
    panel.addAndMakeVisible (box);
    auto& props = box.valueBox.getProperties();
    props.set ("barflag", 1);
    // The flags are set but not cleared here, so a box once made bipolar stays so if this runs
    // again with false.
    if (bipolar)
    {
        props.set ("bipolar", 1);
        props.set ("dispbi", 1);
    }
    box.setBgColor (panel.themeColour (ctrlBox));
    box.setModknobOutlineColor (panel.themeColour (slotOutline));
    box.valueBox.setTooltip (tooltip);
    box.setLabelSetting (captionFontFactor, "Medium", juce::Justification::centredLeft, panel.themeColour (ctrlBox),
                         juce::Colour (captionText0));
}

void setUpToggle (ZuMidiFxPanelBase& panel, juce::Button& button, juce::LookAndFeel& look, const juce::String& text,
                  const juce::String& tooltip)
{
    panel.addAndMakeVisible (button);
    button.setButtonText (text);
    // JUCE keeps a bare pointer to the look, so the look must outlive the button or be cleared
    // with setLookAndFeel (nullptr) first.
    button.setLookAndFeel (&look);
    button.setClickingTogglesState (true);
    button.setTooltip (tooltip);
    button.getProperties().set ("bgcolor", panel.themeColour (ctrlBox).toString());
    button.getProperties().set ("fontsize", (double) 0.8f);
    button.setColour (juce::TextButton::buttonOnColourId, panel.themeColour (title).darker (0.3f));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (toggleOnTextColour));
    button.setColour (juce::TextButton::buttonColourId, panel.themeColour (panelBg).darker (1.5f));
    button.setColour (juce::TextButton::textColourOffId, panel.themeColour (panelBg).brighter (0.2f));
}

void colourToggle (ZuMidiFxPanelBase& panel, juce::Button& button)
{
    button.getProperties().set ("bgcolor", panel.themeColour (ctrlBox).toString());
    button.setColour (juce::TextButton::buttonOnColourId, panel.themeColour (title).darker (0.3f));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (toggleOnTextColour));
    button.setColour (juce::TextButton::buttonColourId, panel.themeColour (toggleOff));
    button.setColour (juce::TextButton::textColourOffId, panel.themeColour (toggleOffText));
    button.repaint();
}

void loadModNumbBoxFromVt (const juce::ValueTree& tree, const juce::String& paramId, ZuModulatableNumbBox2& box)
{
    if (! tree.hasProperty (paramId))
        return;
    // Values are parsed from text, and a missing property reads as 0. For an ID of mix, index 0
    // takes mix, 1 and 2 take mix_moddep1 and mix_moddep2, and 3 and 4 take mix_modsrc1 and
    // mix_modsrc2.
    auto read = [&tree] (const juce::String& id) { return tree[id].toString().getFloatValue(); };
    box.setValue (0, read (paramId));
    for (int j = 1; j <= 2; ++j)
    {
        box.setValue (j, read (paramId + "_moddep" + juce::String (j)));
        box.setValue (j + 2, read (paramId + "_modsrc" + juce::String (j)));
    }
}

void appendModelState (ZuMidiFxPanelBase& panel, FxDataModelBase& model, juce::ValueTree& parent)
{
    // The model writes its values into unitTree first, or the copy could be out of date. A copy is
    // needed because a ValueTree can have just one parent, and it keeps the two button states out
    // of the model's own tree.
    model.updateVtState();
    auto copy = model.unitTree.createCopy();
    copy.setProperty (panel.powerStateKey, panel.powerButton.getToggleState(), nullptr);
    copy.setProperty (panel.minimizedKey, panel.minimizeButton.getToggleState(), nullptr);
    parent.appendChild (copy, nullptr);
}

void fillControlArea (juce::Graphics& g, const juce::Path& area, juce::Colour colour)
{
    if (area.isEmpty())
        return;
    g.setColour (colour);
    g.fillPath (area);
}

void paintHeaderImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, bool enabled,
                       juce::Colour bodyColour, float cornerSize)
{
    if (image.isValid() && enabled)
    {
        g.drawImage (image, area);
        return;
    }
    g.setColour (bodyColour.brighter (0.05f));
    g.fillRoundedRectangle (area, cornerSize);
}
}
