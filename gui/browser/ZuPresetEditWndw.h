#pragma once

#include "gui/foundation/PresetFormWidgets.h"
#include "gui/lookandfeel/ZuCLAF_AlertWndwButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_StarFlatMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class ZuPresetManager2;

/** The form behind the browser's Edit button: name, author, category and rating of the
    current preset file, with "Update" and "Cancel". "Update" writes the values into the preset
    info tree ("preset_name_new" for the name) and hands over to the browser, which rewrites the
    file, renaming it only when the user changed the name; "Cancel", Escape or a click outside
    the call-out box change nothing. */
class ZuPresetEditWndw : public juce::Component
{
public:
    /** Colours: background, text, button, button on, button text, button text on. */
    ZuPresetEditWndw (ZuPresetManager2& owner, juce::ValueTree state, juce::String title, juce::Colour, juce::Colour,
                      juce::Colour, juce::Colour, juce::Colour, juce::Colour);
    ~ZuPresetEditWndw() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Clicks on the background do nothing. */
    void mouseDown (const juce::MouseEvent&) override {}

    /** Closes the box; with a button, then hands its command id (0 "Update", 1 "Cancel") to the
        browser, and whether the user changed the name. */
    void exitWndw (juce::Button* button);

    juce::TextButton& getUpdateButton() noexcept      { return buttons[updateButton]; }
    juce::TextButton& getCancelButton() noexcept      { return buttons[cancelButton]; }
    juce::TextEditor& getNameField() noexcept         { return nameField; }
    juce::TextEditor& getAuthorField() noexcept       { return authorField; }
    juce::ComboBox& getCategoryMenu() noexcept        { return categoryMenu; }
    juce::ComboBox& getRatingMenu() noexcept          { return ratingMenu; }

    static constexpr int updateButton = 0, cancelButton = 1;

private:
    void calcGuiBaseStuff();
    void updateClicked();

    juce::SharedResourcePointer<ZuCLAF_AlertWndwButton> buttonLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> categoryLook;
    juce::SharedResourcePointer<ZuCLAF_StarFlatMenu> ratingLook;
    juce::Rectangle<int> workingArea;
    juce::RectangleList<int> buttonSlots;
    juce::String title;
    PresetFormWidgets::Colours colours;
    std::array<juce::TextButton, 2> buttons;
    std::array<juce::Label, 4> labels;
    juce::TextEditor nameField, authorField;
    juce::String openedName;   // the name field's text as the window opened: the user changed the name when it differs
    juce::ComboBox categoryMenu, ratingMenu;
    juce::ValueTree state;
    juce::Component::SafePointer<ZuPresetManager2> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuPresetEditWndw)
};
