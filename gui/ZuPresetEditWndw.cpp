/*
 * Lets the user edit a preset's name, author, category and rating. The constructor fills the
 * controls from the preset tree, and nothing is written back until "Update", which stores the four
 * values in that same tree. "Cancel" leaves without writing. Both end in exitWndw(), which
 * dismisses the call-out and passes the pressed button's id to the browser, so the tree has to be
 * complete before that call.
 */
#include "gui/ZuPresetEditWndw.h"

#include "gui/ZuPresetManager2.h"

namespace
{
constexpr float sideMarginFactor = 0.1f, topMarginFactor = 0.035f, rowFactor = 0.175f;
constexpr float buttonHeightOfField = 0.9f, buttonWidthFactor = 0.435f, fieldFontFactor = 0.68f;
constexpr const char* labelTexts[] = { "Preset Name", "Author", "Category", "Rating" };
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
        // Without a command manager nothing is triggered; the id is merely stored, for exitWndw()
        // to read back with getCommandID().
        button.setCommandToTrigger (nullptr, id, false);
        button.onClick = [this, &button] { if (&button == &buttons[updateButton]) updateClicked(); else exitWndw (&button); };
    }

    PresetFormWidgets::setUpField (*this, nameField, colours);
    const auto name = state.getProperty ("preset_name").toString();
    // A placeholder name is shown as an empty field, so the user has to type a real one before
    // "Update" becomes available.
    nameField.setText (PresetFormWidgets::isPlaceholderName (name) ? juce::String() : name, false);
    nameField.onTextChange = [this] { buttons[updateButton].setEnabled (nameField.getTotalNumChars() > 0); };
    // setText() above sends no change message, so the handler is run once by hand to give "Update"
    // its first enabled state.
    nameField.onTextChange();

    PresetFormWidgets::setUpField (*this, authorField, colours);
    authorField.setText (state.getProperty ("preset_author").toString(), false);

    for (size_t i = 0; i < labels.size(); ++i)
        PresetFormWidgets::setUpLabel (*this, labels[i], labelTexts[i], labelLook.get(), colours,
                                       juce::Justification::centredLeft);

    PresetFormWidgets::setUpMenu (*this, categoryMenu, categoryLook.get(), colours);
    // Item ids start at 1 because a ComboBox reserves id 0 for "nothing selected".
    for (size_t i = 0; i < PresetFormWidgets::categoryItems.size(); ++i)
        categoryMenu.addItem (PresetFormWidgets::categoryItems[i], (int) i + 1);
    categoryMenu.setSelectedItemIndex (PresetFormWidgets::categoryIndexFor (state.getProperty ("preset_cate")),
                                       juce::sendNotificationAsync);

    PresetFormWidgets::setUpMenu (*this, ratingMenu, ratingLook.get(), colours);
    for (size_t i = 0; i < PresetFormWidgets::ratingItems.size(); ++i)
        ratingMenu.addItem (PresetFormWidgets::ratingItems[i], (int) i + 1);
    ratingMenu.setSelectedItemIndex (PresetFormWidgets::ratingIndexFor (state.getProperty ("preset_rating")),
                                     juce::sendNotificationAsync);
}

ZuPresetEditWndw::~ZuPresetEditWndw()
{
    // JUCE requires that a look-and-feel is no longer in use when it is destroyed, so the controls
    // let go of theirs first.
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
    for (auto& label : labels)
        label.setLookAndFeel (nullptr);
    categoryMenu.setLookAndFeel (nullptr);
    ratingMenu.setLookAndFeel (nullptr);
}

void ZuPresetEditWndw::paint (juce::Graphics& g)
{
    g.fillAll (colours.background);
}

void ZuPresetEditWndw::calcGuiBaseStuff()
{
    const auto bounds = getLocalBounds();
    // The margins come off both sides: a width of 400 loses 40 left and right and leaves 320.
    const auto content = bounds.reduced ((int) (sideMarginFactor * (float) bounds.getWidth()),
                                         (int) (topMarginFactor * (float) bounds.getHeight()));
    const auto rows = PresetFormWidgets::layOutRows (content, rowFactor);

    std::array<juce::Component*, 4> controls { &nameField, &authorField, &categoryMenu, &ratingMenu };
    for (size_t i = 0; i < labels.size(); ++i)
    {
        labels[i].setBounds (rows.labels[i]);
        controls[i]->setBounds (rows.controls[i]);
    }

    const int fieldHeight = nameField.getHeight();
    const juce::Font fieldFont ("Medium", fieldFontFactor * (float) fieldHeight, juce::Font::bold);
    for (auto* field : { &nameField, &authorField })
    {
        // setFont() affects text entered later, so the text already in the field is restyled
        // separately.
        field->setFont (fieldFont);
        field->applyFontToAllText (fieldFont, true);
    }

    workingArea = rows.rest;
    // A field height of 40 gives buttons of 36, or less if the area below the rows is lower than
    // that.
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
    // The new name gets its own property, so "preset_name" still holds the old one when the
    // browser is called.
    state.setProperty ("preset_name_new", PresetFormWidgets::cleanName (nameField.getText()), nullptr);
    state.setProperty ("preset_author", authorField.getText(), nullptr);
    // With nothing selected the index is -1, which is raised to 0 and stores the first category;
    // index 2 stores categoryBase + 2.
    state.setProperty ("preset_cate", PresetFormWidgets::categoryBase + juce::jmax (0, categoryMenu.getSelectedItemIndex()), nullptr);
    state.setProperty ("preset_rating", PresetFormWidgets::ratingBase + juce::jmax (0, ratingMenu.getSelectedItemIndex()), nullptr);
    exitWndw (&buttons[updateButton]);
}

void ZuPresetEditWndw::exitWndw (juce::Button* button)
{
    PresetFormWidgets::dismissCallOut (*this);

    if (button != nullptr && owner != nullptr)
        owner->callOutFromEditWndw (button->getCommandID());
}
