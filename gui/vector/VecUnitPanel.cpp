/*
 * Builds one unit's row of four knobs from a table and binds them to the unit's parameters. The
 * constructor applies captions, colours and detents; setAttachment then connects the parameters
 * and makes Tune and Fine report to the page, which shows their values as text. The unit index
 * chooses the parameter names, the read-out to update and the direction of the row.
 */
#include "gui/vector/VecUnitPanel.h"

#include "gui/osc/OscStripStyle.h"
#include "gui/vector/Vantor_VecOscPanel.h"
#include "gui/vector/VecOscTexts.h"

namespace
{

struct KnobSpec
{
    const char* caption;
    const char* suffix;
    const char* tooltip;
    int thumbRole;
    double centre, snapWidth;   // snapWidth 0: no centre detent
    juce::String (*text) (double);
};

// The row order must match knobs(), because both are walked with the same index; a swapped row
// would bind a knob to another knob's parameter.
const KnobSpec specs[] = {
    { "Tune", "_tune", "Controls the pitch of the oscillator (-12 to +12 semitones)", Theme::knobThumbAlt, 0.0, 0.001, VecOscTexts::tune },
    { "Fine", "_fine", "Controls the pitch of the oscillator (-50 to +50 cents)", Theme::knobThumbAlt, 0.0, 0.001, VecOscTexts::fine },
    { "Pan", "_pan", "Controls the pan position of the oscillator", Theme::knobThumb, 0.5, 0.02, VecOscTexts::pan },
    { "Vol", "_vol", "Controls the volume level of the oscillator", Theme::knobThumb, 0.0, 0.0, VecOscTexts::vol },
};
constexpr float knobFontSize = 1.4f;
} // namespace

VecUnitPanel::VecUnitPanel()
{
    const auto role = [this] (int r) { return themeColour (r); };
    auto all = knobs();
    for (size_t k = 0; k < all.size(); ++k)
    {
        auto& knob = *all[k];
        const auto& spec = specs[k];
        addAndMakeVisible (knob);
        knob.slider.setName (spec.caption);
        knob.setTextSize (knobFontSize);
        knob.slotLayout = ZuModulatableKnob::slotsRight;
        OscStripStyle::knobColours (knob, spec.thumbRole, role);
        // Vol has a snap width of 0 and so gets no detent.
        if (spec.snapWidth > 0.0)
            knob.setCenter (spec.centre, spec.snapWidth);
        knob.slider.setTooltip (spec.tooltip);
    }
    panelBgColor = themeColour (Theme::sectionBg);
}

VecUnitPanel::~VecUnitPanel() = default;

void VecUnitPanel::setAttachment (juce::AudioProcessorValueTreeState& state, int index)
{
    unitIndex = index;
    // Parameter names count from 1: index 0 with "_tune" gives "vec_osc1_tune".
    const auto prefix = "vec_osc" + juce::String (index + 1);
    auto all = knobs();
    for (size_t k = 0; k < all.size(); ++k)
    {
        all[k]->setAttachments (state, prefix + specs[k].suffix);
        // Has to follow setAttachments, as a JUCE slider attachment puts its own text function on
        // the slider.
        all[k]->slider.textFromValueFunction = specs[k].text;
    }

    // Every change of Tune or Fine (user, host, preset, undo) refreshes its read-out.
    tuneKnob.slider.onValueChange = [this] { tuneFineValChanged (0); };
    fineKnob.slider.onValueChange = [this] { tuneFineValChanged (1); };
    // The binding above may have set the values before these callbacks existed, so both read-outs
    // are filled once by hand.
    tuneFineValChanged (0);
    tuneFineValChanged (1);
    resized();   // units 2 and 4 reverse the row
}

void VecUnitPanel::initialize()
{
    tuneKnob.initKnobUnit (0.0f);
    fineKnob.initKnobUnit (0.0f);
    panKnob.initKnobUnit (0.5f);
    volKnob.initKnobUnit (1.0f);
}

void VecUnitPanel::tuneFineValChanged (int which)
{
    // The page is looked up on each call, so a change made while the panel is outside a page is
    // ignored.
    auto* page = findParentComponentOfClass<Vantor_VecOscPanel>();
    if (page == nullptr)
        return;

    if (which == 0)
        page->setTuneText (VecOscTexts::tuneReadout (tuneKnob.slider.getValue()), unitIndex);
    else if (which == 1)
        page->setFineText (VecOscTexts::fineReadout (fineKnob.slider.getValue()), unitIndex);
}

void VecUnitPanel::setPopupValDispState (bool on)
{
    for (auto* knob : knobs())
        knob->setPopupDispState (on);
}

void VecUnitPanel::resized()
{
    const int w = juce::jmax (0, getWidth() - 2), h = juce::jmax (0, getHeight() - 2);
    const int k = (int) (knobShare * (float) w);
    const int c = juce::jmax (1, (int) (gapShare * (float) w));
    const int m = juce::jmax (2, (int) (marginShare * (float) h));
    // At a width of 402, w is 400, a knob 92 and a gap 10; the row takes 398, so it starts at x =
    // 2.
    const int x0 = 1 + (int) ((float) (w - 4 * k - 3 * c) * 0.5f);

    auto all = knobs();
    const bool mirrored = unitIndex == 1 || unitIndex == 3;
    // For index 1 the leftmost place goes to Vol and the rightmost to Tune.
    for (int i = 0; i < 4; ++i)
        all[(size_t) (mirrored ? 3 - i : i)]->setBounds (x0 + i * (k + c), 1 + m, k, juce::jmax (0, h - 2 * m));
}

void VecUnitPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    const auto role = [this] (int r) { return themeColour (r); };
    auto all = knobs();
    for (size_t k = 0; k < all.size(); ++k)
    {
        // Stops at the knob's own slot count.
        for (int j = 0; j < all[k]->numSlots; ++j)
            all[k]->modKnobs[(size_t) j].setOutlineColor (themeColour (Theme::modKnobOutline));
        OscStripStyle::knobColours (*all[k], specs[k].thumbRole, role);
    }
    repaint();
}
