/*
 * Edits a preset's details in a call-out box and writes them back only on "Save as". The
 * constructor fills the widgets from the preset tree and gives each button its index as command
 * id; saveClicked stores the form in the same tree, then exitWndw dismisses the box and passes the
 * id to the answer callback. The tree is a shared handle, so the owner sees the stored values
 * through its own copy. Layout runs from resized through calcGuiBaseStuff, which must fill
 * buttonSlots before the buttons can be placed.
 */
#include "gui/browser/ZuSaveAsWndw.h"

namespace
{
constexpr float sideMarginFactor = 0.1f, topMarginFactor = 0.05f, rowFactor = 0.178f;
constexpr float buttonHeightOfField = 0.86f, buttonWidthFactor = 0.435f;
} // namespace

ZuSaveAsWndw::ZuSaveAsWndw (Answer onAnswer, juce::ValueTree presetInfo, juce::String,
                            juce::String defaultAuthor, juce::Colour c1, juce::Colour c2, juce::Colour c3,
                            juce::Colour c4, juce::Colour c5, juce::Colour c6)
    : colours { c1, c2, c3, c4, c5, c6 }, state (presetInfo), answer (std::move (onAnswer))
{
    PresetFormWidgets::setUpButton (*this, buttons[saveButton], "Save as", buttonLook.get(), colours);
    PresetFormWidgets::setUpButton (*this, buttons[cancelButton], "Cancel", buttonLook.get(), colours);
    for (int id = 0; id < (int) buttons.size(); ++id)
    {
        auto& button = buttons[(size_t) id];
        // Without a command manager the button triggers no command; the id is only kept for
        // exitWndw to read back.
        button.setCommandToTrigger (nullptr, id, false);
        button.onClick = [this, &button] { if (&button == &buttons[saveButton]) saveClicked(); else exitWndw (&button); };
    }

    PresetFormWidgets::setUpField (*this, nameField, colours);
    const auto name = state.getProperty ("preset_name").toString();
    nameField.setText (PresetFormWidgets::isPlaceholderName (name) ? juce::String() : name, true);
    nameField.onTextChange = [this] { buttons[saveButton].setEnabled (nameField.getTotalNumChars() > 0); };
    // Called once by hand, since the callback was not yet set when the text went in: an empty name
    // must start with "Save as" disabled.
    nameField.onTextChange();

    PresetFormWidgets::setUpField (*this, authorField, colours);
    const auto author = state.getProperty ("preset_author").toString();
    authorField.setText (author.isNotEmpty() ? author : defaultAuthor, true);

    PresetFormWidgets::setUpRowLabels (*this, labels, labelLook.get(), colours);
    PresetFormWidgets::setUpCategoryMenu (*this, categoryMenu, categoryLook.get(), colours, state.getProperty ("preset_cate"));
    PresetFormWidgets::setUpRatingMenu (*this, ratingMenu, ratingLook.get(), colours, state.getProperty ("preset_rating"));
}

ZuSaveAsWndw::~ZuSaveAsWndw()
{
    // Done in the destructor body, while the widgets and the shared looks all still exist.
    PresetFormWidgets::releaseLooks (buttons, labels, categoryMenu, ratingMenu);
}

void ZuSaveAsWndw::paint (juce::Graphics& g)
{
    g.fillAll (colours.background);
}

void ZuSaveAsWndw::calcGuiBaseStuff()
{
    const auto bounds = getLocalBounds();
    const auto content = bounds.reduced ((int) (sideMarginFactor * (float) bounds.getWidth()),
                                         (int) (topMarginFactor * (float) bounds.getHeight()));
    const auto rows = PresetFormWidgets::layOutRows (content, rowFactor);

    PresetFormWidgets::placeRows (rows, labels, { &nameField, &authorField, &categoryMenu, &ratingMenu });

    buttonArea = rows.rest;
    // A first control 50 pixels high gives buttons of 43, less if the area under the rows is
    // lower.
    const int buttonHeight = juce::jmin ((int) (buttonHeightOfField * (float) rows.controls[0].getHeight()),
                                         buttonArea.getHeight());
    buttonSlots = PresetFormWidgets::buttonSlots (buttonArea, (int) (buttonWidthFactor * (float) content.getWidth()),
                                                  buttonHeight);
}

void ZuSaveAsWndw::resized()
{
    calcGuiBaseStuff();

    // "Save as" on the right, "Cancel" on the left.
    for (int j = 0; j < buttonSlots.getNumRectangles(); ++j)
        buttons[(size_t) j].setBounds (buttonSlots.getRectangle (1 - j));
}

void ZuSaveAsWndw::saveClicked()
{
    // The tree must be complete before exitWndw, because the answer callback runs inside it.
    state.setProperty ("preset_name", PresetFormWidgets::cleanName (nameField.getText()), nullptr);
    PresetFormWidgets::storeDetails (state, authorField, categoryMenu, ratingMenu);
    exitWndw (&buttons[saveButton]);
}

void ZuSaveAsWndw::exitWndw (juce::Button* button)
{
    PresetFormWidgets::dismissCallOut (*this);

    if (button != nullptr && answer != nullptr)
        answer (button->getCommandID());
}
