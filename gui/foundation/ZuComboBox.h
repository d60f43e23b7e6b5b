#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's combo box: a right click opens the MIDI-learn window for paramID, and its item
    menu opens over the editor in as many columns as its length needs, sized from the editor. */
class ZuComboBox : public juce::ComboBox
{
public:
    /** An empty tooltip sets none. */
    explicit ZuComboBox (juce::String tooltip = {});
    ~ZuComboBox() override;

    void mouseDown (const juce::MouseEvent&) override;
    /** Shows the menu inside the enclosing editor; outside one nothing opens. */
    void showPopup() override;

    /** The menu as it opens: the box's items with only the selected one ticked, or one disabled
        "----" for an empty box. The box's own items are left as they are. */
    juce::PopupMenu menuToShow() const;

    /** The options the menu opens with inside an editor of the given size. */
    juce::PopupMenu::Options popupOptions (juce::Component& editor, const juce::PopupMenu& menu);

    /** Fewest columns for a menu of that many items: long lists spread out sideways. */
    static int minimumColumnsFor (int numItems) noexcept;

    /** The menu's answer: 0 (dismissed) changes nothing; a box deleted meanwhile hears nothing. */
    static void comboBoxPopupMenuFinishedCallback (int result, ZuComboBox* box);

    juce::String paramID;   // the bound parameter; the owner sets it after attaching the box

    static constexpr int emptyItemId = 1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuComboBox)
};
