/*
 * Assembles a math unit from two source menus, an operation row between them and a drag handle on
 * the right. The constructor fills the menus, and setAttachment then ties them and the row to the
 * unit's parameters. That order matters, since a combo box attachment maps the parameter to the
 * items already present. Theme changes pass from the panel down to its children.
 */
#include "gui/modulation/MathUnitPanel.h"

namespace
{
const char* const sourceCodes[] { "MATH1", "MATH2" };

struct SourceGroup { const char* name; juce::StringArray items; };
// The table is built on the first call and then kept. The index is not checked, so g must be from
// 0 to 4.
const SourceGroup& group (int g)
{
    static const SourceGroup groups[] {
        { "Midi Source",  { "PitchBend", "MW(ArpMod2)", "CP(ArpMod1)", "Velocity", "KeyTrack", "Alternate", "Random" } },
        { "LFO/S&H",      { "LFO1", "LFO2", "S&H" } },
        { "StepSEQ/MEnv", { "SEQ/MEnv1", "SEQ/MEnv2", "SEQ/MEnv3" } },
        { "Envelope",     { "Env1", "Env2", "Env3", "Env4" } },
        { "Macro",        { "Macro1", "Macro2", "Macro3", "Macro4" } },
    };
    return groups[g];
}
// Must equal the number of entries in the table above, because the menu loop relies on it for its
// bound.
constexpr int numGroups = 5;

// Layout proportions of the unit.
constexpr float marginFactor = 0.02f, handleWidthFactor = 0.19f, handleInsetFactor = 0.05f;
constexpr float menuHeightFactor = 0.35f, opGapFactor = 0.15f, opInsetFactor = 0.03f;
} // namespace

// IDs run on across the submenus: "----" is 1, the Midi group 2 to 8, LFO 9 to 11, SEQ 12 to 14,
// Env 15 to 18 and Macro 19 to 22. Inserting or reordering an item shifts the parameter value of
// those after it.
void MathUnitPanel::fillSourceMenu (juce::ComboBox& box)
{
    box.addItem ("----", 1);
    int id = 2;
    for (int g = 0; g < numGroups; ++g)
    {
        juce::PopupMenu sub;
        for (const auto& item : group (g).items)
            sub.addItem (id++, item, true, false);
        box.getRootMenu()->addSubMenu (group (g).name, sub, true);
    }
}

MathUnitPanel::MathUnitPanel (int unit)
    : unitIndex (juce::jlimit (0, 1, unit)),
      handle (sourceCodes[unitIndex], theme->getEntry (Theme::mathColour).darker (0.1f))
{
    addAndMakeVisible (opButton);
    addAndMakeVisible (handle);
    for (auto* box : { &source1, &source2 })
    {
        addAndMakeVisible (*box);
        box->setLookAndFeel (&menuLook.getObject());
        box->getProperties().set ("fontsize", 0.5);
        box->getProperties().set ("fontface", "Medium");
        box->getProperties().set ("arrowsize", 0.2);
        box->setTooltip ("Selects the Math modulation source panel");
        fillSourceMenu (*box);
    }
    colourMenus (Theme::menuBarBg);
}

MathUnitPanel::~MathUnitPanel()
{
    attachments.clear();
    // Both boxes are destroyed after the shared menu look is released, so they must not keep
    // pointing at it.
    source1.setLookAndFeel (nullptr);
    source2.setLookAndFeel (nullptr);
}

void MathUnitPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    opButton.setAttachment (state, unitIndex);
    attachments.clear();
    const juce::String prefix = "math" + juce::String (unitIndex + 1) + "_src";
    int j = 1;
    for (auto* box : { &source1, &source2 })
    {
        const auto id = prefix + juce::String (j++);
        // A missing parameter skips just this box. The number has already advanced, so the second
        // box still looks for "_src2".
        if (state.getParameter (id) == nullptr)
            continue;
        attachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, id, *box));
        box->paramID = id;
    }
}

void MathUnitPanel::colourMenus (int bgRole)
{
    const auto math = theme->getEntry (Theme::mathColour);
    for (auto* box : { &source1, &source2 })
    {
        box->setColour (juce::ComboBox::backgroundColourId, themeColour (bgRole));
        box->setColour (juce::ComboBox::textColourId, math);
        box->setColour (juce::ComboBox::arrowColourId, math.withAlpha (0.8f));
        box->setColour (juce::ComboBox::outlineColourId, math.withAlpha (0.5f));
    }
}

void MathUnitPanel::colorMapping()
{
    // The child gets the new mode before it recolours. In the reverse order it would recolour
    // while still holding the old one.
    opButton.skinMode = skinMode;
    opButton.colorMapping();
    handle.bgColor = themeColour (Theme::controlBg);
    colourMenus (Theme::frameBg);
    repaint();
}

// At 210 x 122 the margin is 2 and the handle column 39, so the menus are 169 x 39 at y = 3 and y
// = 80. That leaves 38 between them; with a gap of 5 at either end, the operation row is 28 high
// at y = 47. The clamps to 0 keep sizes from going negative in a tiny panel.
void MathUnitPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int m = (int) (marginFactor * (float) (h - 2));
    const int H1 = juce::jmax (0, h - 2 * m);
    const int handleW = (int) (handleWidthFactor * (float) w);
    const int inset = (int) (handleInsetFactor * (float) H1);
    handle.setBounds (w - handleW + 2, m + inset, juce::jmax (0, handleW - 2), juce::jmax (0, H1 - 2 * inset));

    const int menuW = juce::jmax (0, w - handleW - 2);
    const int menuH = juce::jmax (0, (int) (menuHeightFactor * (float) H1) - 2);
    source1.setBounds (1, m + 1, menuW, menuH);
    source2.setBounds (1, m + H1 - menuH - 1, menuW, menuH);
    const int between = source2.getY() - source1.getBottom();
    const int gap = juce::jmax (1, (int) (opGapFactor * (float) between));
    const int opInset = (int) (opInsetFactor * (float) menuW);
    opButton.setBounds (1 + opInset, source1.getBottom() + gap, juce::jmax (0, menuW - 2 * opInset), juce::jmax (0, between - 2 * gap));
}
