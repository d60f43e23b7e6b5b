#include "gui/browser/ZuPresetBrowserModel.h"
#include "gui/browser/ZuPresetScan.h"

#include <algorithm>
#include <limits>

namespace
{
const char* const categoryTexts[] = { "All", "Arp", "Bass", "Brass", "Drums", "Guitars", "Leads", "Mallets",
                                      "Keys/Organs", "Pads", "Rhythmic", "SFX", "Soundscapes", "Strings",
                                      "Synths", "Vocals", "Winds" };

const char* const ratingTexts[] = { "All", "5 Star", "4 Star", "3 Star", "2 Star", "1 Star", "0 Star" };

constexpr int folderKind = ZuListBoxModel::folderList;
constexpr int authorKind = ZuListBoxModel::authorList;
constexpr int ratingKind = ZuListBoxModel::ratingList;

juce::SparseSet<int> allRowOnly()
{
    juce::SparseSet<int> s;
    s.addRange ({ 0, 1 });
    return s;
}

/** Rows at or beyond numRows drop out, as a list box does with a selection it is given. */
juce::SparseSet<int> withinRows (juce::SparseSet<int> selection, int numRows)
{
    selection.removeRange ({ juce::jmax (0, numRows), std::numeric_limits<int>::max() });
    return selection;
}

/** "All", then every distinct text once, in code point order. A text that reads "All" gets a
    row of its own: merged into row 0 its presets could never be picked out. */
std::vector<std::pair<juce::String, int>> filterListTable (std::vector<juce::String> texts, int tagBase)
{
    std::sort (texts.begin(), texts.end(), [] (const juce::String& a, const juce::String& b) { return a.compare (b) < 0; });
    texts.erase (std::unique (texts.begin(), texts.end(),
                              [] (const juce::String& a, const juce::String& b) { return a.compare (b) == 0; }),
                 texts.end());
    texts.insert (texts.begin(), "All");

    std::vector<std::pair<juce::String, int>> table;
    for (size_t i = 0; i < texts.size(); ++i)
        table.emplace_back (texts[i], tagBase + (int) i);
    return table;
}

/** Tag of the table entry that reads text; row 0 ("All") is no entry of its own. */
int tagOf (const std::vector<std::pair<juce::String, int>>& table, const juce::String& text, int tagBase)
{
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i].first == text)
            return table[i].second;
    return tagBase;
}

/** A rating at or below 400000 was never set by a form: such presets count as three stars. */
int ratingTag (int ratingCode)
{
    return ratingCode <= 400000 ? 400003 : ratingCode;
}
}

ZuPresetBrowserModel::ZuPresetBrowserModel (juce::ValueTree info, ZuPresetDataBaseData& dataBase)
    : presetInfo (std::move (info)), holder (dataBase)
{
    for (int kind = 0; kind < (int) listModels.size(); ++kind)
        listModels[(size_t) kind] = std::make_unique<ZuListBoxModel> (kind);

    getListModel (ZuListBoxModel::categoryList).itemTexts.assign (std::begin (categoryTexts), std::end (categoryTexts));
    getListModel (ratingKind).itemTexts.assign (std::begin (ratingTexts), std::end (ratingTexts));

    // Folder and Author rows exist only after a scan; their selections start empty and become
    // "All" once the rows are there.
    selections[ZuListBoxModel::categoryList] = allRowOnly();
    selections[ratingKind] = allRowOnly();
}

ZuListBoxModel& ZuPresetBrowserModel::getListModel (int kind)
{
    return *listModels[(size_t) juce::jlimit (0, (int) listModels.size() - 1, kind)];
}

juce::SparseSet<int> ZuPresetBrowserModel::getSelection (int kind) const
{
    return juce::isPositiveAndBelow (kind, ZuPresetManagerData::numFilterLists) ? selections[(size_t) kind]
                                                                                 : juce::SparseSet<int>();
}

bool ZuPresetBrowserModel::restoreOrScan (const juce::File& root)
{
    if (holder.rows.empty())
    {
        rescan (root);
        return true;
    }

    const juce::ScopedLock sl (dataBaseLock);
    updateSubDataBase();

    // The shown selection and the filtering must agree, so the stored selections are cut to
    // the rows that exist before they narrow anything.
    for (int kind = 0; kind < ZuPresetManagerData::numFilterLists; ++kind)
        selections[(size_t) kind] = withinRows (holder.getSelectedRows (kind), getListModel (kind).getNumRows());

    rebuildFilteredLists();
    return false;
}

void ZuPresetBrowserModel::rescan (const juce::File& root)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (dataBaseLock);

    holder.clearDataBase();
    ZuPresetScan::scan (root, holder);
    updateSubDataBase();
    rebuildFilteredLists();
}

void ZuPresetBrowserModel::rebuildFilteredLists()
{
    for (int kind = 0; kind < ZuPresetManagerData::numFilterLists; ++kind)
        updateActiveItemList (kind, selections[(size_t) kind]);

    updatePresetSearchTag();
    updateActivePresetList();
}

void ZuPresetBrowserModel::updateSubDataBase()
{
    std::vector<juce::String> folderTexts, authorTexts;
    for (const auto& row : holder.rows)
    {
        folderTexts.push_back (row.folder);
        authorTexts.push_back (row.author);
    }

    holder.folderTable = filterListTable (std::move (folderTexts), ZuPresetManagerData::tagBase (folderKind));
    holder.authorTable = filterListTable (std::move (authorTexts), ZuPresetManagerData::tagBase (authorKind));

    for (const auto kind : { folderKind, authorKind })
    {
        const auto& table = kind == folderKind ? holder.folderTable : holder.authorTable;
        auto& texts = getListModel (kind).itemTexts;
        texts.clear();
        for (const auto& entry : table)
            texts.push_back (entry.first);

        // Kept by row number: a rescan that adds rows before a selected one moves the meaning.
        auto& selection = selections[(size_t) kind];
        selection = withinRows (selection.isEmpty() ? allRowOnly() : selection, (int) texts.size());
    }
}

void ZuPresetBrowserModel::updateActiveItemList (int kind, const juce::SparseSet<int>& selection)
{
    activeTags.updateActiveItemList (kind, selection);
}

void ZuPresetBrowserModel::updatePresetSearchTag()
{
    for (auto& row : holder.rows)
        row.tags = { tagOf (holder.folderTable, row.folder, ZuPresetManagerData::tagBase (folderKind)),
                     row.category,
                     tagOf (holder.authorTable, row.author, ZuPresetManagerData::tagBase (authorKind)),
                     ratingTag (row.rating) };
}

void ZuPresetBrowserModel::updateActivePresetList()
{
    const auto active = activeTags.getActiveItemsByKind();

    const auto passes = [&active] (const ZuPresetDataBaseRow& row)
    {
        for (size_t kind = 0; kind < active.size(); ++kind)
            if (! active[kind].empty() && std::find (active[kind].begin(), active[kind].end(), row.tags[kind]) == active[kind].end())
                return false;
        return true;
    };

    auto& presetRows = getListModel (ZuListBoxModel::presetList).presetRows;
    presetRows.clear();

    for (const auto& row : holder.rows)
        if (passes (row))
            presetRows.emplace_back (row.name, row.rowId);

    std::stable_sort (presetRows.begin(), presetRows.end(), [] (const auto& a, const auto& b)
                      { return std::get<0> (a).toLowerCase().compare (std::get<0> (b).toLowerCase()) < 0; });
}

juce::SparseSet<int> ZuPresetBrowserModel::filterRowClicked (int kind, juce::SparseSet<int> listSelection, int lastRowSelected)
{
    if (kind == ZuListBoxModel::presetList)
        return listSelection;

    if (! juce::isPositiveAndBelow (kind, ZuPresetManagerData::numFilterLists))
    {
        updateActivePresetList();
        return listSelection;
    }

    // "All" wins when it was the row just picked or nothing is left; otherwise picking any
    // other row drops it.
    if (listSelection.isEmpty() || lastRowSelected == 0)
        listSelection = allRowOnly();
    else if (listSelection.contains (0))
        listSelection.removeRange ({ 0, 1 });

    selections[(size_t) kind] = listSelection;
    updateActiveItemList (kind, listSelection);
    holder.setSelectedRows (kind, listSelection);
    updateActivePresetList();
    return listSelection;
}

int ZuPresetBrowserModel::getCurrentPresetRow (const juce::File& currentFile) const
{
    const auto& presetRows = listModels[ZuListBoxModel::presetList]->presetRows;

    // A row click loads that row's own file, so the name alone could mark a namesake in another
    // folder as current. The file decides whenever the library holds it, even when the filters
    // hide its row.
    if (currentFile != juce::File())
    {
        const auto held = std::find_if (holder.rows.begin(), holder.rows.end(),
                                        [&] (const ZuPresetDataBaseRow& row) { return row.file == currentFile; });
        if (held != holder.rows.end())
        {
            for (size_t i = 0; i < presetRows.size(); ++i)
                if (std::get<1> (presetRows[i]) == held->rowId)
                    return (int) i;
            return -1;
        }
    }

    const auto name = presetInfo.getProperty ("preset_name").toString();

    for (size_t i = 0; i < presetRows.size(); ++i)
        if (std::get<0> (presetRows[i]) == name)
            return (int) i;

    return -1;
}

std::optional<ZuPresetDataBaseRow> ZuPresetBrowserModel::findRow (int rowId) const
{
    for (const auto& row : holder.rows)
        if (row.rowId == rowId)
            return row;

    return std::nullopt;
}

void ZuPresetBrowserModel::writePresetInfo (const ZuPresetDataBaseRow& row)
{
    presetInfo.setProperty ("preset_name", row.name, nullptr);
    presetInfo.setProperty ("preset_author", row.author, nullptr);
    presetInfo.setProperty ("preset_cate", row.category, nullptr);
    presetInfo.setProperty ("preset_rating", row.rating, nullptr);
    presetInfo.setProperty ("preset_folder", row.folder, nullptr);
}
