/*
 * Lets the user edit the current preset's name, author, category and rating in a call-out. The
 * constructor fills the widgets from the preset's state tree, and Update writes their values back
 * to that same tree. Both buttons then end in exitWndw, which dismisses the call-out and gives the
 * owner the button's id and whether the name field was touched. The owner therefore finds the new
 * values in the tree, not in the call.
 */
#include "gui/browser/ZuPresetEditWndw.h"

#include "gui/browser/ZuPresetManager2.h"

namespace
{
constexpr float sideMarginFactor = 0.1f, topMarginFactor = 0.035f, rowFactor = 0.175f;
constexpr float buttonHeightOfField = 0.9f, buttonWidthFactor = 0.435f, fieldFontFactor = 0.68f;
} // namespace

ZuPresetEditWndw::ZuPresetEditWndw (ZuPresetManager2& browser, juce::ValueTree presetInfo, juce::String titleText,
                                    juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4,
                                    juce::Colour c5, juce::Colour c6)
    : title (std::move (titleText)), colours { c1, c2, c3, c4, c5, c6 }, state (presetInfo), owner (&browser)
{
    PresetFormWidgets::setUpButton (*this, buttons[updateButton], "Update", buttonLook.get(), colours);
    PresetFormWidgets::setUpButton (*this, buttons[cancelButton], "Cancel", buttonLook.get(), colours);
    for (int id = 0; id < (int) buttons.size(); ++id)
    {
        auto& button = buttons[(size_t) id];
        // Without a command manager the id is only stored: the button's index in the array becomes
        // the number that exitWndw reports to the owner.
        button.setCommandToTrigger (nullptr, id, false);
        button.onClick = [this, &button] { if (&button == &buttons[updateButton]) updateClicked(); else exitWndw (&button); };
    }

    PresetFormWidgets::setUpField (*this, nameField, colours);
    const auto name = state.getProperty ("preset_name").toString();
    nameField.setText (PresetFormWidgets::isPlaceholderName (name) ? juce::String() : name, false);
    // Read back from the field, not taken from the property, so that exitWndw compares two texts
    // that went through the same field.
    openedName = nameField.getText();
    nameField.onTextChange = [this] { buttons[updateButton].setEnabled (nameField.getTotalNumChars() > 0); };
    // The setText above sends no change message, so the handler is run once by hand: a placeholder
    // name leaves the field empty and Update starts disabled.
    nameField.onTextChange();

    PresetFormWidgets::setUpField (*this, authorField, colours);
    authorField.setText (state.getProperty ("preset_author").toString(), false);

    PresetFormWidgets::setUpRowLabels (*this, labels, labelLook.get(), colours);
    PresetFormWidgets::setUpCategoryMenu (*this, categoryMenu, categoryLook.get(), colours, state.getProperty ("preset_cate"));
    PresetFormWidgets::setUpRatingMenu (*this, ratingMenu, ratingLook.get(), colours, state.getProperty ("preset_rating"));
}

ZuPresetEditWndw::~ZuPresetEditWndw()
{
    // JUCE asserts when a look and feel is destroyed while a component still uses it, so the
    // widgets let go of theirs first.
    PresetFormWidgets::releaseLooks (buttons, labels, categoryMenu, ratingMenu);
}

void ZuPresetEditWndw::paint (juce::Graphics& g)
{
    g.fillAll (colours.background);
}

void ZuPresetEditWndw::calcGuiBaseStuff()
{
    const auto bounds = getLocalBounds();
    const auto content = bounds.reduced ((int) (sideMarginFactor * (float) bounds.getWidth()),
                                         (int) (topMarginFactor * (float) bounds.getHeight()));
    const auto rows = PresetFormWidgets::layOutRows (content, rowFactor);

    PresetFormWidgets::placeRows (rows, labels, { &nameField, &authorField, &categoryMenu, &ratingMenu });

    // Valid only after placeRows has sized the field. The fonts and the buttons scale from it: a
    // 32 pixel field gives 28 pixel buttons, or less when the remaining area is lower.
    const int fieldHeight = nameField.getHeight();
    const juce::Font fieldFont ("Medium", fieldFontFactor * (float) fieldHeight, juce::Font::bold);
    for (auto* field : { &nameField, &authorField })
    {
        // setFont affects only text entered later; the text already in the field needs the second
        // call.
        field->setFont (fieldFont);
        field->applyFontToAllText (fieldFont, true);
    }

    workingArea = rows.rest;
    const int buttonHeight = juce::jmin ((int) (buttonHeightOfField * (float) fieldHeight), workingArea.getHeight());
    buttonSlots = PresetFormWidgets::buttonSlots (workingArea, (int) (buttonWidthFactor * (float) content.getWidth()),
                                                  buttonHeight);
}

void ZuPresetEditWndw::resized()
{
    calcGuiBaseStuff();

    // "Cancel" on the left, "Update" on the right.
    if (buttonSlots.getNumRectangles() == 2)
    {
        buttons[cancelButton].setBounds (buttonSlots.getRectangle (0));
        buttons[updateButton].setBounds (buttonSlots.getRectangle (1));
    }
}

void ZuPresetEditWndw::updateClicked()
{
    // Stored beside "preset_name", which keeps the old name. All values must be in the tree before
    // exitWndw calls the owner.
    state.setProperty ("preset_name_new", PresetFormWidgets::cleanName (nameField.getText()), nullptr);
    PresetFormWidgets::storeDetails (state, authorField, categoryMenu, ratingMenu);
    exitWndw (&buttons[updateButton]);
}

void ZuPresetEditWndw::exitWndw (juce::Button* button)
{
    // The button and the name field are still read below, so the dismissal must not delete this
    // window at once.
    PresetFormWidgets::dismissCallOut (*this);

    // Only what the user did to the field renames the file: the field need not hold the file's
    // name as it is (longer than the field takes, bytes that are no text), and the cleaning of
    // a typed name would change a name holding one of the removed characters.
    if (button != nullptr && owner != nullptr)
        owner->callOutFromEditWndw (button->getCommandID(), nameField.getText() != openedName
                                                                ? ZuPresetManager2::EditedName::typed
                                                                : ZuPresetManager2::EditedName::kept);
}
