#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** What the preset forms (save-as and edit) and the learn windows share: the six colours their
    openers hand them, the set-up of their buttons, labels, text fields and menus, and the
    mapping between the stored category and rating codes and the menus' items. */
struct PresetFormWidgets
{
    /** The six colours: background, text, button, button on, button text, button text on. */
    struct Colours
    {
        juce::Colour background, text, button, buttonOn, buttonText, buttonTextOn;
    };

    /** "None" to "Wind": the category code is 100000 + the item's index. */
    static const std::array<const char*, 17> categoryItems;
    /** "5" down to "0" stars: the rating code is 400001 + the item's index. */
    static const std::array<const char*, 6> ratingItems;

    static constexpr int categoryBase = 100000, ratingBase = 400001;
    static constexpr int nameLengthLimit = 50;
    /** Characters no file name of a preset may hold. */
    static constexpr const char* illegalNameCharacters = "\\/:*?|<>\"";

    /** The menu index a stored category code selects; missing or foreign codes give "None" below
        and "Wind" above the range. */
    static int categoryIndexFor (const juce::var& code);
    /** The menu index a stored rating code selects: none or below the range three stars, above
        it none. */
    static int ratingIndexFor (const juce::var& code);
    /** Placeholder names a new preset carries before the user names it. */
    static bool isPlaceholderName (const juce::String& name);
    /** The typed name without the characters a file name may not hold. */
    static juce::String cleanName (const juce::String& typed);

    static void setUpButton (juce::Component& owner, juce::TextButton& button, const juce::String& text,
                             juce::LookAndFeel& look, const Colours& colours);
    static void setUpLabel (juce::Component& owner, juce::Label& label, const juce::String& text,
                            juce::LookAndFeel& look, const Colours& colours, juce::Justification justification);
    static void setUpField (juce::Component& owner, juce::TextEditor& field, const Colours& colours);
    static void setUpMenu (juce::Component& owner, juce::ComboBox& menu, juce::LookAndFeel& look,
                           const Colours& colours);

    /** The captions of the four rows, top to bottom. */
    static const std::array<const char*, 4> rowCaptions;

    /** The four row captions, left-aligned, in the label look. */
    static void setUpRowLabels (juce::Component& owner, std::array<juce::Label, 4>& labels, juce::LookAndFeel& look,
                                const Colours& colours);
    /** The category menu with its items, showing the stored code (asynchronously, as a user's pick would). */
    static void setUpCategoryMenu (juce::Component& owner, juce::ComboBox& menu, juce::LookAndFeel& look,
                                   const Colours& colours, const juce::var& code);
    /** The rating menu with its items, showing the stored code. */
    static void setUpRatingMenu (juce::Component& owner, juce::ComboBox& menu, juce::LookAndFeel& look,
                                 const Colours& colours, const juce::var& code);
    /** Author, category and rating written into the preset info tree as stored codes; the name is
        the caller's, since the forms keep it under different keys. */
    static void storeDetails (juce::ValueTree& info, const juce::TextEditor& authorField,
                              const juce::ComboBox& categoryMenu, const juce::ComboBox& ratingMenu);
    /** The looks are shared resources that may outlive the form: every control lets go of its own. */
    static void releaseLooks (std::array<juce::TextButton, 2>& buttons, std::array<juce::Label, 4>& labels,
                              juce::ComboBox& categoryMenu, juce::ComboBox& ratingMenu);

    /** The four labelled rows of a form (name, author, category, rating) cut from the top of
        the content area; `rest` is what is left below them for the buttons. */
    struct Rows
    {
        std::array<juce::Rectangle<int>, 4> labels, controls;
        juce::Rectangle<int> rest;
    };
    /** content: the form's area inside its margins; the row height is rowFactor of it. */
    static Rows layOutRows (juce::Rectangle<int> content, float rowFactor);
    /** Each row's label and control (name, author, category, rating) into its place. */
    static void placeRows (const Rows& rows, std::array<juce::Label, 4>& labels,
                           const std::array<juce::Component*, 4>& controls);
    /** The two button slots at the bottom of `rest`, left first, each `width` wide, meeting the
        area's left and right edges; empty slots are left out. */
    static juce::RectangleList<int> buttonSlots (juce::Rectangle<int> area, int width, int height);

    /** The nearest enclosing call-out box closes (the window inside is deleted after the
        current event); without one nothing happens. */
    static void dismissCallOut (juce::Component& window);
};
