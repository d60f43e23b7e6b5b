/*
 * Paints a labelled source tile, starts its drags and offers a source menu on two of the tiles.
 * Hovering and dragging go through ModSrcDrag with the source code. The menu path runs from a
 * right-button drag through an asynchronous popup to applyMenuResult, which writes the choice into
 * a toggle of the enclosing strip. That toggle is the only place the choice is stored, so the menu
 * reads it back for its tick marks.
 */
#include "gui/modulation/DraggableItemBase3.h"

#include "gui/modulation/ModSrcDrag.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/foundation/ZuEditorHost.h"

namespace
{
constexpr auto dragHint = "Drag and drop this modulator to a crossed circle next to a parameter for assignment";
constexpr auto editableHint = ". Double-click for On/Off. TV screen for editing.";
constexpr auto switchableHint = ". Right-click to change the active mod source.";

struct NamedFont { const char* name; float factor; };
// Exact names listed here override the length rule in fontFactorFor; "Velocity" has eight letters
// but gets 0.62 instead of 0.64.
constexpr NamedFont namedFonts[] { { "PitchBend", 0.58f }, { "C-Pressure", 0.555f }, { "ModWheel", 0.54f },
                                   { "Velocity", 0.62f }, { "Alternate", 0.6f }, { "SEQ/MEnv1", 0.46f },
                                   { "SEQ/MEnv2", 0.46f }, { "SEQ/MEnv3", 0.46f } };

// The two source menus: the MIDI source, or the arpeggiator unit that can take its place.
constexpr const char* menuItems[2][2] { { "Channel Pressure", "Arpeggiator unit1 mod" },
                                        { "Mod Wheel", "Arpeggiator unit2 mod" } };
constexpr int menuMaxColumns = 16;

constexpr float outlineAlpha = 0.5f, outlineCorner = 2.0f;
} // namespace

// The font factor is taken from the name given here and is not recomputed when `displayName`
// changes later, so a renamed tile keeps its letter size.
DraggableItemBase3::DraggableItemBase3 (juce::String name, juce::String id, juce::Colour c, int editorButtonFlag)
    : sourceId (id), colour (c.brighter (0.1f)), displayName (name), kind (editorButtonFlag),
      fontFactor (fontFactorFor (name))
{
    // This sets the default for the whole process: components with no look of their own or from a
    // parent use it too, not just this tile.
    juce::LookAndFeel::setDefaultLookAndFeel (&look.get());
    setTooltip (tooltipFor (id, editorButtonFlag));
}

DraggableItemBase3::~DraggableItemBase3() = default;

float DraggableItemBase3::fontFactorFor (const juce::String& name)
{
    for (const auto& f : namedFonts)
        if (name == f.name)
            return f.factor;
    const int n = name.length();
    // Longer names get smaller type: up to 5 characters 0.72, 6 or 7 0.65, 8 0.64, and more than 8
    // 0.53.
    return n == 8 ? 0.64f : n > 8 ? 0.53f : n >= 6 ? 0.65f : 0.72f;
}

juce::String DraggableItemBase3::tooltipFor (const juce::String& id, int kind)
{
    // Tested first, so a tile of kind 1 gets the editing hint whatever its id.
    if (kind == 1)
        return juce::String (dragHint) + editableHint;
    if (id == "PS" || id == "MW")
        return juce::String (dragHint) + switchableHint;
    return dragHint;
}

void DraggableItemBase3::setSkinMode (int scheme)
{
    skinMode = scheme;
    repaint();
}

// The label is turned into a path here and not in paint, so a new name or size shows only after
// this has run.
void DraggableItemBase3::resized()
{
    const auto b = getLocalBounds().toFloat();
    textArea = { b.getX() + 1.0f, b.getY() + 2.0f, std::max (0.0f, b.getWidth() - 2.0f), std::max (0.0f, b.getHeight() - 4.0f) };
    outline.clear();
    outline.addRoundedRectangle (textArea, outlineCorner);
    textPath.clear();
    look->createTextPath (textPath, displayName, "Medium", textArea, fontFactor, juce::Justification::centred);
}

void DraggableItemBase3::paint (juce::Graphics& g)
{
    g.setColour (colour.withAlpha (outlineAlpha));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
    g.setColour (colour);
    g.fillPath (textPath);
}

void DraggableItemBase3::mouseEnter (const juce::MouseEvent&)
{
    ModSrcDrag::setHighlight (*this, sourceId);
    repaint();
}

void DraggableItemBase3::mouseExit (const juce::MouseEvent&)
{
    ModSrcDrag::setHighlight (*this, "off");
    repaint();
}

void DraggableItemBase3::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // Only "PS" and "MW" have a menu. A right-button drag on another tile gives -1 and does
        // nothing, as the return below keeps it from starting a source drag.
        const int selector = sourceId == "PS" ? 0 : sourceId == "MW" ? 1 : -1;
        if (selector >= 0 && ! isDragAndDropActive())
        {
            openRightClickMenu (selector);
            // Ends the hover state by hand, clearing the highlight now that the menu is taking
            // over.
            mouseExit (e);
        }
        return;
    }

    // The press time is tested again on each drag event: movement at 60 ms is ignored, but if the
    // button stays down, a movement at 81 ms starts the drag. Exactly 80 ms is not enough.
    if (e.getLengthOfMousePress() > minPressMs && ! isDragAndDropActive())
        ModSrcDrag::start (*this, *this, sourceId, colour, 1.0f);
}

void DraggableItemBase3::openRightClickMenu (int selector)
{
    if (selector < 0 || selector > 1)
        return;
    auto* strip = findParentComponentOfClass<Vantor_ModSrcPanel>();
    auto* toggle = strip != nullptr ? strip->getModSrcSelButton (selector) : nullptr;
    // With no strip or toggle to ask, the MIDI source is the one ticked.
    const bool arpOn = toggle != nullptr && toggle->getToggleState();

    auto* host = findParentComponentOfClass<ZuEditorHost>();
    // The popup needs a host whose parent area has a real size; otherwise no menu is opened.
    if (host == nullptr || host->popupParent().getWidth() < 1 || host->popupParent().getHeight() < 1)
        return;

    juce::PopupMenu menu;
    menu.addItem (1, menuItems[selector][0], true, ! arpOn);
    menu.addItem (2, menuItems[selector][1], true, arpOn);
    const auto options = host->menuOptions (menuMaxColumns).withTargetComponent (this);
    // showMenuAsync returns at once and the tile may be deleted while the menu is open, so the
    // callback holds a SafePointer and checks it before use.
    menu.showMenuAsync (options, [safe = juce::Component::SafePointer<DraggableItemBase3> (this), selector] (int result)
    {
        if (safe != nullptr)
            safe->applyMenuResult (selector, result);
    });
}

void DraggableItemBase3::applyMenuResult (int selector, int result)
{
    // Closing the menu without a choice gives 0, which ends here and leaves the setting alone.
    if ((result != 1 && result != 2) || selector < 0 || selector > 1)
        return;
    // The strip is looked up again: the menu ran asynchronously.
    auto* strip = findParentComponentOfClass<Vantor_ModSrcPanel>();
    if (strip == nullptr)
        return;
    // The choice lives only in the bound setting; the item keeps no copy.
    if (auto* toggle = strip->getModSrcSelButton (selector))
        toggle->setToggleState (result == 2, juce::sendNotificationSync);
    strip->modSrcSelButtonClicked();
}
