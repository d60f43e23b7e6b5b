#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <tuple>
#include <vector>

/** The rows of one list of the preset browser. Kinds 0 to 3 are the filter lists Folder,
    Category, Author and Rating, whose rows are texts with "All" first; kind 4 is the Preset
    list, whose rows are a display name and the database row id of that preset. */
class ZuListBoxModel : public juce::ListBoxModel
{
public:
    enum Kind
    {
        folderList = 0,
        categoryList,
        authorList,
        ratingList,
        presetList
    };

    explicit ZuListBoxModel (int kind);

    int getNumRows() override;
    /** The row's text (the Rating list's rows 1 to 6 as five stars, as many filled as the row
        gives), a selected row on the selection colour at full opacity, others at half. */
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    /** Runs after the list has applied the click to its selection. */
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    /** A key moved list's selection. */
    void selectionChangedByKey (juce::ListBox& list);
    /** No row can be dragged out of a list. */
    juce::var getDragSourceDescription (const juce::SparseSet<int>&) override;

    const int kind;
    std::vector<juce::String> itemTexts;                  // rows of kinds 0 to 3
    std::vector<std::tuple<juce::String, int>> presetRows; // rows of kind 4: name, database row id

    /** Where clicks and selection keys go: the browser's handler, given this list's kind and the
        row clicked (or, after a key, the list's selected row, -1 for none). */
    std::function<void (int kind, int row)> onRowChosen;

    static constexpr juce::uint32 selectedRowColour = 0xff04c597;
    static constexpr float selectedRowAlpha = 0.7f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuListBoxModel)
};
