#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
    /** Rows are painted by the browser component's row painter; the model alone draws nothing. */
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    /** No row can be dragged out of a list. */
    juce::var getDragSourceDescription (const juce::SparseSet<int>&) override;

    const int kind;
    std::vector<juce::String> itemTexts;                  // rows of kinds 0 to 3
    std::vector<std::tuple<juce::String, int>> presetRows; // rows of kind 4: name, database row id

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuListBoxModel)
};
