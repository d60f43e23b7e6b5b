/*
 * Sets up, fills, reads and lays out the controls of a form for a preset's name, author, category
 * and rating. The functions keep no state: the caller passes in its own controls, colours and
 * look. The setUp functions attach that look to buttons, labels and menus, and releaseLooks
 * detaches it again before the look goes away. Stored category and rating codes become menu
 * positions on the way in, and storeDetails turns the positions back into codes. layOutRows only
 * computes rectangles, which placeRows then applies.
 */
#include "gui/foundation/PresetFormWidgets.h"

namespace
{
constexpr float darkerBackground = 0.1f, brighterOutline = 0.5f, brighterHighlight = 0.3f;
constexpr float darkerLabelText = 0.38f, darkerButton = 0.1f;
constexpr float buttonCorner = 4.0f, labelFontSize = 0.71f;
constexpr float menuFontSize = 0.55f, menuArrowSize = 0.1f;
constexpr int missingCategory = 0, missingRating = 2;
// An index into ratingItems, not a number of stars: after "5" and "4", index 2 is "3".
constexpr int threeStars = 2;
constexpr int rowsBottomCut = 2;
constexpr float rowGapFactor = 0.2f, firstLabelFactor = 0.435f, labelFactor = 0.43f;
} // namespace

// The order is part of the stored data, since a preset keeps the position plus categoryBase.
// Moving or inserting an entry would change what existing presets show; appending one would not.
const std::array<const char*, 17> PresetFormWidgets::categoryItems {
    "None", "Arp", "Bass", "Brass", "Drums", "Guitars", "Leads", "Mallets", "Keys/Organs",
    "Pads", "Rhythmic", "SFX", "Soundscapes", "Strings", "Synths", "Vocals", "Wind"
};

// Highest first, so a larger stored code means fewer stars. As with the categories, the position
// is what gets stored.
const std::array<const char*, 6> PresetFormWidgets::ratingItems { "5", "4", "3", "2", "1", "0" };

// The order matches the rows of layOutRows and the controls handed to placeRows.
const std::array<const char*, 4> PresetFormWidgets::rowCaptions { "Preset Name", "Author", "Category", "Rating" };

int PresetFormWidgets::categoryIndexFor (const juce::var& code)
{
    // The code is read through its text, so a number and a string of digits give the same result,
    // and text without a leading number counts as 0.
    const int value = code.isVoid() ? missingCategory : code.toString().getIntValue();
    // A code outside the list goes to the nearest end: too low shows "None", too high shows
    // "Wind".
    return juce::jlimit (0, (int) categoryItems.size() - 1, value - categoryBase);
}

int PresetFormWidgets::ratingIndexFor (const juce::var& code)
{
    const int index = (code.isVoid() ? missingRating : code.toString().getIntValue()) - ratingBase;
    // Unlike the category, a code below the base does not go to the first entry, which would be
    // the top rating, but to "3". One past the end goes to the last: index 9 becomes 5, which
    // shows "0".
    if (index < 0)
        return threeStars;
    return juce::jmin (index, (int) ratingItems.size() - 1);
}

bool PresetFormWidgets::isPlaceholderName (const juce::String& name)
{
    // The comparison is exact, so "preset" or "Preset 1" counts as a real name.
    return name.isEmpty() || name == "--------" || name == "Preset";
}

juce::String PresetFormWidgets::cleanName (const juce::String& typed)
{
    // Characters are dropped, not replaced. A name made up only of illegal ones comes back empty,
    // which isPlaceholderName then reports.
    return typed.removeCharacters (illegalNameCharacters);
}

void PresetFormWidgets::setUpButton (juce::Component& owner, juce::TextButton& button, const juce::String& text,
                                     juce::LookAndFeel& look, const Colours& colours)
{
    owner.addAndMakeVisible (button);
    button.setButtonText (text);
    // The button does not own the look, which has to outlive it or be detached through
    // releaseLooks.
    button.setLookAndFeel (&look);
    button.getProperties().set ("bgcolor", colours.background.toString());
    button.getProperties().set ("outlinecolor", colours.background.brighter (brighterOutline).toString());
    button.getProperties().set ("corner", buttonCorner);
    button.setColour (juce::TextButton::buttonOnColourId, colours.buttonOn);
    button.setColour (juce::TextButton::buttonColourId, colours.button.darker (darkerButton));
    button.setColour (juce::TextButton::textColourOffId, colours.buttonText);
    button.setColour (juce::TextButton::textColourOnId, colours.buttonTextOn);
}

void PresetFormWidgets::setUpLabel (juce::Component& owner, juce::Label& label, const juce::String& text,
                                    juce::LookAndFeel& look, const Colours& colours, juce::Justification justification)
{
    owner.addAndMakeVisible (label);
    label.setLookAndFeel (&look);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setEditable (false, false);
    label.setColour (juce::Label::backgroundColourId, colours.background);
    label.setColour (juce::Label::textColourId, colours.text.darker (darkerLabelText));
    label.getProperties().set ("fontsize", labelFontSize);
    label.getProperties().set ("fontface", "Medium");
}

void PresetFormWidgets::setUpField (juce::Component& owner, juce::TextEditor& field, const Colours& colours)
{
    owner.addAndMakeVisible (field);
    field.setSelectAllWhenFocused (true);
    // Return and Escape go on to the call-out box: Escape closes the form there.
    field.setEscapeAndReturnKeysConsumed (false);
    // A text editor applies its text colour and font to text added afterwards, so a field should
    // be filled after this call.
    field.setColour (juce::TextEditor::textColourId, colours.text);
    field.setColour (juce::TextEditor::backgroundColourId, colours.background.darker (darkerBackground));
    field.setColour (juce::TextEditor::outlineColourId, colours.background.brighter (brighterOutline));
    field.setColour (juce::TextEditor::focusedOutlineColourId, colours.background.brighter (brighterOutline));
    field.setColour (juce::TextEditor::highlightedTextColourId, colours.text.brighter (brighterHighlight));
    // The font comes from the owner's look, as the field is given none of its own; the owner's
    // look must therefore be in place by now.
    field.setFont (owner.getLookAndFeel().getAlertWindowMessageFont());
    // Limits the length only. Illegal name characters can still be typed, and cleanName is what
    // takes them out.
    field.setInputRestrictions (nameLengthLimit);
    field.setMultiLine (false);
    field.setJustification (juce::Justification::centredLeft);
}

void PresetFormWidgets::setUpMenu (juce::Component& owner, juce::ComboBox& menu, juce::LookAndFeel& look,
                                   const Colours& colours)
{
    owner.addAndMakeVisible (menu);
    menu.setLookAndFeel (&look);
    menu.getProperties().set ("fontsize", menuFontSize);
    menu.getProperties().set ("fontface", "Medium");
    menu.getProperties().set ("arrowsize", menuArrowSize);
    menu.setColour (juce::ComboBox::backgroundColourId, colours.background.darker (darkerBackground));
    menu.setColour (juce::ComboBox::textColourId, colours.text);
    menu.setColour (juce::ComboBox::arrowColourId, colours.text);
    menu.setColour (juce::ComboBox::outlineColourId, colours.background.brighter (brighterOutline));
}

void PresetFormWidgets::setUpRowLabels (juce::Component& owner, std::array<juce::Label, 4>& labels,
                                        juce::LookAndFeel& look, const Colours& colours)
{
    for (size_t i = 0; i < labels.size(); ++i)
        setUpLabel (owner, labels[i], rowCaptions[i], look, colours, juce::Justification::centredLeft);
}

void PresetFormWidgets::setUpCategoryMenu (juce::Component& owner, juce::ComboBox& menu, juce::LookAndFeel& look,
                                           const Colours& colours, const juce::var& code)
{
    setUpMenu (owner, menu, look, colours);
    // Ids start at 1 because a combo box reserves 0 for no selection. The items must be in before
    // the selection below can find its index.
    for (size_t i = 0; i < categoryItems.size(); ++i)
        menu.addItem (categoryItems[i], (int) i + 1);
    // Being asynchronous, the change callback comes later from the message loop and not in the
    // middle of the form's set-up.
    menu.setSelectedItemIndex (categoryIndexFor (code), juce::sendNotificationAsync);
}

void PresetFormWidgets::setUpRatingMenu (juce::Component& owner, juce::ComboBox& menu, juce::LookAndFeel& look,
                                         const Colours& colours, const juce::var& code)
{
    setUpMenu (owner, menu, look, colours);
    for (size_t i = 0; i < ratingItems.size(); ++i)
        menu.addItem (ratingItems[i], (int) i + 1);
    menu.setSelectedItemIndex (ratingIndexFor (code), juce::sendNotificationAsync);
}

void PresetFormWidgets::storeDetails (juce::ValueTree& info, const juce::TextEditor& authorField,
                                      const juce::ComboBox& categoryMenu, const juce::ComboBox& ratingMenu)
{
    info.setProperty ("preset_author", authorField.getText(), nullptr);
    // With nothing selected the index is -1, and jmax stores the first entry instead. This is the
    // reverse of categoryIndexFor: "Leads" at index 6 is stored as categoryBase + 6 and read back
    // as 6.
    info.setProperty ("preset_cate", categoryBase + juce::jmax (0, categoryMenu.getSelectedItemIndex()), nullptr);
    info.setProperty ("preset_rating", ratingBase + juce::jmax (0, ratingMenu.getSelectedItemIndex()), nullptr);
}

void PresetFormWidgets::releaseLooks (std::array<juce::TextButton, 2>& buttons, std::array<juce::Label, 4>& labels,
                                      juce::ComboBox& categoryMenu, juce::ComboBox& ratingMenu)
{
    // To be called while the look still exists. The text fields are not passed in because
    // setUpField attaches no look to them.
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
    for (auto& label : labels)
        label.setLookAndFeel (nullptr);
    categoryMenu.setLookAndFeel (nullptr);
    ratingMenu.setLookAndFeel (nullptr);
}

void PresetFormWidgets::placeRows (const Rows& rows, std::array<juce::Label, 4>& labels,
                                   const std::array<juce::Component*, 4>& controls)
{
    for (size_t i = 0; i < labels.size(); ++i)
    {
        // The arrays are paired by index, and each of the four control pointers must be valid.
        labels[i].setBounds (rows.labels[i]);
        controls[i]->setBounds (rows.controls[i]);
    }
}

void PresetFormWidgets::dismissCallOut (juce::Component& window)
{
    // The box closes through a posted message, so the window still exists when this returns.
    // Outside a call-out box nothing happens.
    if (auto* box = window.findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

PresetFormWidgets::Rows PresetFormWidgets::layOutRows (juce::Rectangle<int> content, float rowFactor)
{
    // The jmin calls here and below keep heights from going negative, so content that is too low
    // yields cut or empty rows.
    content.removeFromBottom (juce::jmin (rowsBottomCut, content.getHeight()));

    // Content 202 high with a rowFactor of 0.2 leaves 200 after the cut, giving rows of 40 and
    // gaps of 8. Four rows and three gaps take 184, and 16 remain in rest for whatever goes below.
    const int rowHeight = juce::jmin ((int) (rowFactor * (float) content.getHeight()), content.getHeight());
    const int gap = (int) (rowGapFactor * (float) rowHeight);

    Rows rows;
    for (size_t i = 0; i < rows.labels.size(); ++i)
    {
        if (i > 0)
            content.removeFromTop (juce::jmin (gap, content.getHeight()));

        auto row = content.removeFromTop (juce::jmin (rowHeight, content.getHeight()));
        // Measured on the row as actually cut, so the label and control share what is there. In a
        // row of 40 the label part is 17 and the control gets the other 23.
        const int labelHeight = i == 0 ? juce::jmin ((int) (firstLabelFactor * (float) row.getHeight()), row.getHeight())
                                       : juce::jmin ((int) (labelFactor * (float) row.getHeight()), row.getHeight());
        // The label stops two pixels short of the control: 15 of the 17 in that example.
        rows.labels[i] = { row.getX(), row.getY(), row.getWidth(), juce::jmax (0, labelHeight - 2) };
        rows.controls[i] = row.withTrimmedTop (labelHeight);
    }

    rows.rest = content;
    return rows;
}

juce::RectangleList<int> PresetFormWidgets::buttonSlots (juce::Rectangle<int> area, int width, int height)
{
    juce::RectangleList<int> slots;
    // Both slots sit on the area's bottom edge, one at each side. For an area from x 10 to 210 and
    // a width of 80 they start at 10 and 130.
    const juce::Rectangle<int> left (area.getX(), area.getBottom() - height, juce::jmax (0, width), height);
    // A width or height of zero or less gives an empty list, so the caller gets either two slots
    // or none and must check before indexing.
    if (left.isEmpty())
        return slots;

    // Without merging: two slots that touch stay two buttons.
    slots.addWithoutMerging (left);
    slots.addWithoutMerging (left.withX (area.getRight() - left.getWidth()));
    return slots;
}
