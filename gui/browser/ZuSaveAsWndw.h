#pragma once

#include "gui/foundation/PresetFormWidgets.h"
#include "gui/foundation/ZuComboBox.h"
#include "gui/lookandfeel/ZuCLAF_AlertWndwButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_StarFlatMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The save-as form: name, author, category and rating of the preset about to be saved, with
    "Save as" and "Cancel". "Save as" writes the four values into the preset info tree and
    hands over to its owner, which asks for the file; "Cancel", Escape or a click outside the
    call-out box write nothing. The box owns the window. */
class ZuSaveAsWndw : public juce::Component
{
public:
    /** Hears the command id of the button that closed the form (0 "Save as", 1 "Cancel"),
        once the box is closing. */
    using Answer = std::function<void (int commandId)>;

    /** presetName: not shown (the name comes from the tree); author: the default author, used
        when the tree names none. Colours: background, text, button, button on, button text,
        button text on. */
    ZuSaveAsWndw (Answer answer, juce::ValueTree presetInfo, juce::String presetName,
                  juce::String author, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour,
                  juce::Colour);
    ~ZuSaveAsWndw() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Clicks on the background do nothing. */
    void mouseDown (const juce::MouseEvent&) override {}

    /** Closes the box; with a button, then tells the owner its command id. */
    void exitWndw (juce::Button* button);

    juce::TextButton& getSaveButton() noexcept        { return buttons[saveButton]; }
    juce::TextButton& getCancelButton() noexcept      { return buttons[cancelButton]; }
    juce::TextEditor& getNameField() noexcept         { return nameField; }
    juce::TextEditor& getAuthorField() noexcept       { return authorField; }
    juce::ComboBox& getCategoryMenu() noexcept        { return categoryMenu; }
    juce::ComboBox& getRatingMenu() noexcept          { return ratingMenu; }
    juce::Label& getLabel (int row) noexcept          { return labels[(size_t) juce::jlimit (0, 3, row)]; }

    static constexpr int saveButton = 0, cancelButton = 1;

private:
    void calcGuiBaseStuff();
    void saveClicked();

    juce::SharedResourcePointer<ZuCLAF_AlertWndwButton> buttonLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> categoryLook;
    juce::SharedResourcePointer<ZuCLAF_StarFlatMenu> ratingLook;
    juce::Rectangle<int> buttonArea;
    juce::RectangleList<int> buttonSlots;
    PresetFormWidgets::Colours colours;
    std::array<juce::TextButton, 2> buttons;
    std::array<juce::Label, 4> labels;
    juce::TextEditor nameField, authorField;
    ZuComboBox categoryMenu, ratingMenu;
    juce::ValueTree state;
    Answer answer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuSaveAsWndw)
};
