/*
 * Draws a plus sign that brightens under the mouse and, on a press, opens a grouped menu of effect
 * types. The menu ids are the type ids themselves: they index the table of placed types when the
 * menu is built and come back as the result. The enclosing editor supplies the menu options, while
 * the enclosing rack supplies the placed types and receives the chosen one together with
 * slotIndex.
 */
#include "gui/fx/AddComp.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/foundation/ZuEditorHost.h"

namespace
{
constexpr int iconRole = 29;
constexpr float hoverBrighten = 2.5f, idleBrighten = 0.48f, hoverBoxAlpha = 0.1f;
constexpr float targetTop = 0.55f, targetInset = 0.33f;

struct TypeGroup
{
    const char* name;
    std::vector<std::pair<const char*, int>> items;
};

// Each id must stay within PlacedTypes, which it indexes, and above 9, since menuResult drops
// anything lower.
const std::vector<TypeGroup>& typeGroups()
{
    static const std::vector<TypeGroup> groups {
        { "Delay", { { "Simple Delay", 10 }, { "Reverse Delay", 11 }, { "Mod Delay", 12 }, { "Grain Delay", 13 }, { "Lofi Delay", 14 } } },
        { "Filter", { { "SVF", 15 }, { "Formant", 16 }, { "3 Band EQ", 17 }, { "Comb Filter", 18 }, { "Dual Comb", 19 } } },
        { "Mod FX", { { "Chorus", 20 }, { "Flanger", 21 }, { "Phaser", 22 }, { "Tremolo/Panner", 23 } } },
        { "Shifter", { { "Freq Shifter", 24 }, { "Pitch Shifter", 25 } } },
        { "Nonlinear", { { "Lofi", 26 }, { "Clipper", 27 }, { "OD/Dist", 28 } } },
        { "Dynamics", { { "Comp", 29 }, { "Gate", 30 }, { "EnvShaper", 31 } } },
        { "Reverb", { { "Reverb", 32 } } },
        { "Util", { { "Utility", 33 }, { "Oscillo", 34 } } },
    };
    return groups;
}
}

AddComp::AddComp (int index) : slotIndex (index)
{
    addAndMakeVisible (menuTarget);
    // Clicks pass through this child to the slot, so it can serve as the menu's anchor without
    // blocking part of the button.
    menuTarget.setInterceptsMouseClicks (false, true);
    setTooltip ("Click to insert an audio effect module here");
}

AddComp::~AddComp() = default;

juce::Path AddComp::createPlusPath()
{
    // Bars 300 wide across the 1100 square; the bar ends' corners rounded with radius 50.
    constexpr float lo = 400.0f, hi = 700.0f, end = 1100.0f, r = 50.0f;
    juce::Path p;
    p.startNewSubPath (lo + r, 0.0f);
    p.lineTo (hi - r, 0.0f);
    p.quadraticTo (hi, 0.0f, hi, r);
    p.lineTo (hi, lo);
    p.lineTo (end - r, lo);
    p.quadraticTo (end, lo, end, lo + r);
    p.lineTo (end, hi - r);
    p.quadraticTo (end, hi, end - r, hi);
    p.lineTo (hi, hi);
    p.lineTo (hi, end - r);
    p.quadraticTo (hi, end, hi - r, end);
    p.lineTo (lo + r, end);
    p.quadraticTo (lo, end, lo, end - r);
    p.lineTo (lo, hi);
    p.lineTo (r, hi);
    p.quadraticTo (0.0f, hi, 0.0f, hi - r);
    p.lineTo (0.0f, lo + r);
    p.quadraticTo (0.0f, lo, r, lo);
    p.lineTo (lo, lo);
    p.lineTo (lo, r);
    p.quadraticTo (lo, 0.0f, lo + r, 0.0f);
    p.closeSubPath();
    p.setUsingNonZeroWinding (true);
    return p;
}

void AddComp::calcGuiBaseStuff()
{
    const int w = getWidth(), h = getHeight();
    plusIcon = createPlusPath();
    // The fit keeps the proportions and centres the sign: in a 20 x 100 slot it becomes 20 x 20,
    // from y 40 to 60.
    plusIcon.applyTransform (plusIcon.getTransformToScaleToFit (0.0f, 0.0f, (float) w, (float) h, true));
    // The anchor starts at the slot's last pixel column, so the menu is placed from the right
    // edge. For a 20 x 100 slot it is x 19, y 55, width 20, height 100 - 2 * 33 = 34.
    menuTarget.setBounds (w - 1, (int) (targetTop * (float) h), w, juce::jmax (0, h - 2 * (int) (targetInset * (float) h)));
}

void AddComp::paint (juce::Graphics& g)
{
    if (hovered)
    {
        g.setColour (juce::Colours::white.withAlpha (hoverBoxAlpha));
        g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2), 2.0f);
    }
    // brighter() divides a channel's distance to 255 by 1 + amount: a channel of 100 becomes 150
    // when idle and 210 under the mouse.
    g.setColour (theme->getColour (iconRole, colourMode).brighter (hovered ? hoverBrighten : idleBrighten));
    g.fillPath (plusIcon);
}

void AddComp::mouseEnter (const juce::MouseEvent&) { hovered = true; repaint(); }
void AddComp::mouseExit (const juce::MouseEvent&)  { hovered = false; repaint(); }
void AddComp::mouseDown (const juce::MouseEvent&)  { OpenPopupMenu(); }

juce::PopupMenu AddComp::createTypeMenu (const PlacedTypes& active)
{
    juce::PopupMenu menu;
    for (const auto& group : typeGroups())
    {
        juce::PopupMenu sub;
        // A placed type stays listed but disabled, so it cannot be chosen a second time; the last
        // argument leaves every item unticked.
        for (const auto& [text, id] : group.items)
            sub.addItem (id, text, ! active[(size_t) id], false);
        menu.addSubMenu (group.name, sub, true);
    }
    return menu;
}

void AddComp::OpenPopupMenu()
{
    auto* editor = findParentComponentOfClass<ZuEditorHost>();
    if (editor == nullptr)
        return;
    // Read afresh at each opening, because the rack may have changed since. Outside a rack the
    // table keeps its previous contents.
    if (auto* rack = findParentComponentOfClass<ZuRackFX_RackContentPanel>())
        rack->getFxActiveStates (activeTypes);

    const auto options = editor->menuOptions (16).withTargetComponent (&menuTarget);
    // The menu answers later, when this slot may already be deleted; the safe pointer then turns
    // null and the answer is dropped.
    createTypeMenu (activeTypes).showMenuAsync (options, [safe = juce::Component::SafePointer<AddComp> (this)] (int r)
    {
        if (safe != nullptr)
            safe->menuResult (r);
    });
}

void AddComp::menuResult (int result)
{
    // Covers the 0 of a dismissed menu as well as every id below the first effect type, 10.
    if (result <= 9)
        return;
    if (auto* rack = findParentComponentOfClass<ZuRackFX_RackContentPanel>())
        rack->addMidiFxItem ((MenuItems) result, slotIndex);
}
