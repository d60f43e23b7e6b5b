/*
 * Runs the formant unit's controls and shows the current vowel as a letter. The vowel comes from
 * the model: updatePolling starts or stops a timer, pollVowel stores a new index in shownVowel,
 * and the repaint turns that index into a letter through createDispImg. Parameters take another
 * path, as setAttachments ties the boxes, selector and power button to the parameter state by ID.
 * Layout runs from resized through calcGuiBaseStuff, which fills vowelArea and ctrlAreaPath for
 * paint to use.
 */
#include "gui/fx/ZuRackFx_FormantPanel.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxFormantData.h"

namespace
{
// Indexed by shownVowel, so the order is part of the contract with the model: 0 is A and 4 is U.
// Adding a name means widening the 0 to 4 limits in pollVowel and paint too.
const char* const vowelNames[] { "A", "E", "I", "O", "U" };

// Body layout proportions.
constexpr float padXShare = 0.031f, padYShare = 0.022f, lowShare = 0.7f, selectorShare = 0.25f, selectorGap = 0.09f,
                boxGapShare = 0.05f, boxEndShare = 0.02f, lowInset = 0.027f, lowTrim = 0.007f, rowMargin = 0.055f,
                rowGapShare = 0.05f, colShare = 0.43f, colGapShare = 0.333333f;
}

ZuRackFx_FormantPanel::ZuRackFx_FormantPanel (FxFormantData& model)
    : fxData (model), shownWatcher (*this, [this] (bool) { updatePolling(); })
{
    canDeleteFromRack = true;
    titleLabel.setText ("Formant", juce::dontSendNotification);
    widthRatio = widthFactor;

    RackFxPanelSetup::setUpNumberBox (*this, vowelBox, "Sets the vowel", false);
    RackFxPanelSetup::setUpNumberBox (*this, smoothBox, "Sets the smoothness of vowel change", false);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Adjusts the dry/wet balance", true);
    RackFxPanelSetup::setUpNumberBox (*this, gainBox, "Sets the output gain", false);
    // Gain runs from -12 to +12 dB: its bar grows from the centre.
    gainBox.valueBox.getProperties().set ("bipolar", 1);
    addAndMakeVisible (charSelector);
    // If the panel is not showing yet, this leaves the timer stopped, and the watcher's callback
    // starts it later.
    updatePolling();
}

ZuRackFx_FormantPanel::~ZuRackFx_FormantPanel()
{
    // Ends the callbacks while the members that pollVowel touches still exist.
    stopTimer (vowelTimerId);
}

// Can be called at any time and as often as needed: it compares the wanted state with the timer
// and acts only on a difference. The constructor, the visibility watcher and resized all call it.
void ZuRackFx_FormantPanel::updatePolling()
{
    // Nobody sees the vowel of a hidden or minimised panel, so it is not polled meanwhile.
    if (shownWatcher.isShown() && ! isMinimised())
    {
        // Restarting a running JUCE timer begins its interval anew, so without this test a stream
        // of resizes could keep pushing the next poll back.
        if (! isTimerRunning (vowelTimerId))
        {
            // Polls once straight away, so a reopened panel need not wait 50 ms to catch up with
            // the model.
            pollVowel();
            startTimer (vowelTimerId, pollMs);
        }
    }
    else
    {
        stopTimer (vowelTimerId);
    }
}

void ZuRackFx_FormantPanel::pollVowel()
{
    // A negative result means there is nothing new: the last letter stays and no repaint is spent
    // on it.
    const int v = fxData.takeNewVowel();
    if (v < 0)
        return;
    shownVowel = juce::jlimit (0, 4, v);
    repaint();
}

void ZuRackFx_FormantPanel::timerCallback (int)
{
    pollVowel();
}

// Each text function is set after its box is attached. A JUCE slider attachment installs a text
// function of its own, so with the order reversed such an attachment would replace the one given
// here.
void ZuRackFx_FormantPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_formant_onoff");
    charSelector.setAttachment (state, "fx_formant_char");
    vowelBox.setAttachments (state, "fx_formant_vowel");
    vowelBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::vowel (v); };
    smoothBox.setAttachments (state, "fx_formant_smth");
    smoothBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::flooredPercent (v); };
    mixBox.setAttachments (state, "fx_formant_dw");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::mix (v); };
    gainBox.setAttachments (state, "fx_formant_gain");
    gainBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::formantGain (v); };
    // Applies the power state once by hand, so boxes and selector start out matching the button
    // even if attaching it caused no change.
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_FormantPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    charSelector.setEnabled (on);
    repaint();
}

// Polling is checked again here because updatePolling depends on isMinimised, and folding or
// unfolding the panel changes its size.
void ZuRackFx_FormantPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
    updatePolling();
}

// Splits the body into an upper strip, with selector and vowel box, and a lower area with two rows
// of two boxes. Sizes are cut to whole pixels and limited to the space left, so a tiny panel gives
// empty rather than negative sizes. When minimised it leaves the path empty and the children where
// they were.
void ZuRackFx_FormantPanel::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const auto in = RackFxBodyLayout::inner (unitArea, padXShare, padYShare);
    const int x0 = in.getX(), Wi = in.getWidth(), y0 = in.getY(), Hi = in.getHeight();

    // For an inner area of 200 by 100, the lower part gets 70 and the strip 29, one pixel being
    // kept as a gap. Of the 199 pixels left across, the selector's share is 49, of which 4 are
    // gap, so it is 45 wide. The vowel box starts 7.5 pixels after that share and is 139.65 wide.
    const int Hl = juce::jmin ((int) (lowShare * (float) Hi), Hi);
    const int upH = (Hi - Hl) - juce::jmin (Hi - Hl, 1);
    const int Wu = Wi - juce::jmin (Wi, 1), x1 = x0 + juce::jmin (Wi, 1);
    const int t = juce::jmin ((int) (selectorShare * (float) Wu), Wu);
    charSelector.setBounds (x1, y0, t - juce::jmin (juce::jmax ((int) (selectorGap * (float) t), 1), t), upH);
    const float r = (float) (Wu - t), lead = juce::jmin (boxGapShare * r, r), r2 = r - lead;
    vowelArea = { (float) (x1 + t) + lead, (float) y0, r2 - juce::jmin (boxEndShare * r2, r2), (float) upH };

    const int a = juce::jmin ((int) (lowInset * (float) Hl), Hl);
    const int yl = y0 + (Hi - Hl) + a;
    const int Hb = (Hl - a) - juce::jmin ((int) (lowTrim * (float) (Hl - a)), Hl - a);
    RackFxBodyLayout::addControlBox (ctrlAreaPath, x0, yl, Wi, Hb);

    // Continuing with 200 by 100, Hb is 69: the margin p is 3, the rows are 32 and 31 high and
    // each box is 31. Across, two boxes of 86 leave 28, of which 9 go between them, so they start
    // at 9 and 104 from the left edge.
    const int p = (int) (rowMargin * (float) Hb), ih = juce::jmax (Hb - 2 * p, 0);
    const int s2 = juce::jmin ((int) (0.5f * (float) ih), ih), s1 = ih - s2;
    const int q = juce::jmax ((int) (rowGapShare * (float) s1), 1), bh = s1 - juce::jmin (q, s1);
    const int bw = juce::jmax ((int) (colShare * (float) Wi), 0);
    const int gx = (int) ((float) (Wi - 2 * bw) * colGapShare);
    const int xl = x0 + (int) ((float) (Wi - 2 * bw - gx) / 2.0f), xr = xl + bw + gx;
    vowelBox.setBounds (xl, yl + p, bw, bh);
    smoothBox.setBounds (xr, yl + p, bw, bh);
    const int areaTop = yl + p + s1 + juce::jmin (q, s2), areaH = s2 - juce::jmin (q, s2);
    // Centres the lower boxes in what remains of the second row after its gap.
    const int y2 = areaTop + areaH / 2 - bh / 2;
    gainBox.setBounds (xl, y2, bw, bh);
    mixBox.setBounds (xr, y2, bw, bh);
}

// Works on the Graphics of the running paint call and keeps no image, so it needs vowelArea from
// the last layout.
void ZuRackFx_FormantPanel::createDispImg (juce::Graphics& g, juce::String text)
{
    g.setColour (themeColour (RackFxPanelSetup::displayBody).brighter (0.05f));
    g.fillRoundedRectangle (vowelArea, boxCorner);
    // With the power off only the plain box remains, without letter or outline.
    if (! powerButton.getToggleState())
        return;
    baseLook->drawText (g, text, "Medium", vowelArea, vowelFont, themeColour (RackFxPanelSetup::title).darker (0.35f),
                                          juce::Justification::centred);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (vowelArea, boxCorner, 1.0f);
}

// Painting goes from back to front, with the focus mark last so that nothing drawn here covers it.
void ZuRackFx_FormantPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    if (! isMinimised())
    {
        if (isEnabled())
        {
            // shownVowel is a public field, so it is limited again before it indexes the name
            // table.
            createDispImg (g, vowelNames[juce::jlimit (0, 4, shownVowel)]);
        }
        else
        {
            g.setColour (themeColour (RackFxPanelSetup::displayBody).brighter (0.05f));
            g.fillRoundedRectangle (vowelArea, boxCorner);
        }
    }
    dDFocusPaint (g);
}

void ZuRackFx_FormantPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    charSelector.setColorMode (skinMode);
    colorMappingGlobalStuff();
    repaint();
}

// The toggles notify synchronously, so their listeners have finished before the boxes receive
// their defaults.
void ZuRackFx_FormantPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    vowelBox.initKnobUnit (0.0f);
    smoothBox.initKnobUnit (0.5f);
    mixBox.initKnobUnit (1.0f);
    gainBox.initKnobUnit (0.0f);
    charSelector.setChoice (0.0);
}

void ZuRackFx_FormantPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

// An invalid tree changes nothing. The property names are the parameter IDs used in setAttachments
// and must stay equal to them, or saved values will no longer be found.
void ZuRackFx_FormantPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_formant_vowel", vowelBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_formant_dw", mixBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_formant_smth", smoothBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_formant_gain", gainBox);
    // An absent character reads as the first, which is also its default.
    charSelector.setChoice (tree["fx_formant_char"].toString().getDoubleValue());
}

juce::XmlElement ZuRackFx_FormantPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
