/*
 * Opens a combo box's items as a menu parented to the editor. A press that is not a right click
 * goes on to the framework's own handling, which leads to showPopup(). That takes a ticked copy of
 * the items and options scaled from the editor, then shows them without waiting. The answer
 * arrives later in the static callback, which first clears the box's open state and then applies
 * the choice.
 */
#include "gui/foundation/ZuComboBox.h"

#include "gui/foundation/MidiLearnRightClick.h"
#include "gui/foundation/ZuEditorHost.h"

namespace
{
constexpr float minWidthFactor = 0.059f;      // of the editor's width
constexpr int minWidthFloor = 20;
constexpr float itemHeightFactor = 0.033f;    // of the editor's height
constexpr int itemHeightFloor = 12;
constexpr int maxColumns = 16;
constexpr auto emptyItemText = "----";

/** Ticks the selected item wherever it sits, sub-menus included, and unticks every other. */
void tickOnly (juce::PopupMenu& menu, int selectedId)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        auto& item = it.getItem();
        // Separators, headings and plain sub-menu entries carry id 0. Skipping them matters when
        // nothing is selected, because the selected id is then 0 too and would tick them.
        if (item.itemID != 0)
            item.isTicked = item.itemID == selectedId;
    }
}
} // namespace

ZuComboBox::ZuComboBox (juce::String tooltip)
    : juce::ComboBox (juce::String())
{
    if (tooltip.isNotEmpty())
        setTooltip (tooltip);
}

ZuComboBox::~ZuComboBox() = default;

void ZuComboBox::mouseDown (const juce::MouseEvent& event)
{
    if (MidiLearnRightClick::isRightButtonPress (event))
    {
        MidiLearnRightClick::open (*this, paramID);
        return;
    }

    juce::ComboBox::mouseDown (event);
}

int ZuComboBox::minimumColumnsFor (int numItems) noexcept
{
    // 8 items stay in one column, 9 to 16 get at least two, and 17 or more get at least four.
    return numItems <= 8 ? 1 : (numItems <= 16 ? 2 : 4);
}

juce::PopupMenu ZuComboBox::menuToShow() const
{
    // Dereferencing into `auto` copies the menu, so the ticks and the placeholder added below land
    // on the copy.
    auto menu = *const_cast<ZuComboBox*> (this)->getRootMenu();

    if (menu.getNumItems() == 0)
        menu.addItem (emptyItemId, emptyItemText, false, false);
    else
        tickOnly (menu, getSelectedId());

    return menu;
}

juce::PopupMenu::Options ZuComboBox::popupOptions (juce::Component& editor, const juce::PopupMenu& menu)
{
    // An editor of 1200 x 600 gives a minimum width of 70 and an item height of 19, both
    // truncated. At 300 x 300 the factors give only 17 and 9, so the floors of 20 and 12 take
    // over.
    return juce::PopupMenu::Options()
        .withTargetComponent (this)
        .withParentComponent (&editor)
        .withItemThatMustBeVisible (getSelectedId())
        .withMinimumWidth (juce::jmax (minWidthFloor, (int) ((float) editor.getWidth() * minWidthFactor)))
        .withMaximumNumColumns (maxColumns)
        .withMinimumNumColumns (minimumColumnsFor (menu.getNumItems()))
        .withStandardItemHeight (juce::jmax (itemHeightFloor, (int) ((float) editor.getHeight() * itemHeightFactor)));
}

void ZuComboBox::showPopup()
{
    auto* editor = ZuEditorHost::popupParentOf (findParentComponentOfClass<ZuEditorHost>());

    // A menu places itself on a display; without an editor, or rendered off screen, nothing
    // opens, and the box must not stay marked as open or it never opens again.
    if (editor == nullptr || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        hidePopup();
        return;
    }

    auto menu = menuToShow();
    menu.showMenuAsync (popupOptions (*editor, menu),
                        juce::ModalCallbackFunction::forComponent (comboBoxPopupMenuFinishedCallback, this));
}

void ZuComboBox::comboBoxPopupMenuFinishedCallback (int result, ZuComboBox* box)
{
    // forComponent() tracks the box weakly and passes null once it has been deleted.
    if (box == nullptr)
        return;

    // Comes before the result check so that a dismissed menu also clears the open mark.
    box->hidePopup();

    if (result != 0)
        box->setSelectedId (result, juce::sendNotificationAsync);
}
