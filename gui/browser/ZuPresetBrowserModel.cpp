#include "gui/browser/ZuPresetBrowserModel.h"
#include "gui/browser/ZuPresetHeadCache.h"
#include "gui/browser/ZuPresetScan.h"

#include "model/ZuTextGuard.h"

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

/** Tag of the table entry that reads text; row 0 ("All") is no entry of its own. The entries
    after it are sorted and distinct. */
int tagOf (const std::vector<std::pair<juce::String, int>>& table, const juce::String& text, int tagBase)
{
    if (table.size() < 2)
        return tagBase;

    const auto found = std::lower_bound (table.begin() + 1, table.end(), text,
                                         [] (const auto& entry, const juce::String& t) { return entry.first.compare (t) < 0; });
    return found != table.end() && found->first == text ? found->second : tagBase;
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

ZuPresetBrowserModel::~ZuPresetBrowserModel()
{
    stopTimer();
    scan.reset();
}

bool ZuPresetBrowserModel::restoreOrScan (const juce::File& root)
{
    {
        const juce::ScopedLock sl (dataBaseLock);
        updateSubDataBase();

        // The shown selection and the filtering must agree, so the stored selections are cut
        // to the rows that exist before they narrow anything.
        for (int kind = 0; kind < ZuPresetManagerData::numFilterLists; ++kind)
            selections[(size_t) kind] = withinRows (holder.getSelectedRows (kind), getListModel (kind).getNumRows());

        rebuildFilteredLists();
    }

    scanRoot = holder.scannedRoot;

    // An editor closed during a scan left only part of the library: it is read again (from
    // the cache, as far as it got).
    if (holder.rows.empty() || ! holder.scanComplete)
    {
        rescan (root);
        return true;
    }
    return false;
}

void ZuPresetBrowserModel::rescan (const juce::File& root)
{
    JUCE_ASSERT_MESSAGE_THREAD

    stopTimer();
    scan.reset();

    scanRoot = root;
    scannedRows.clear();
    scannedFolders.clear();
    scannedFolderIdentities.clear();
    scannedLeftOut.clear();
    savedWhileScanning.clear();
    showingPartial = false;

    scan = std::make_unique<ZuPresetScan> (root, ZuPresetScan::cacheOf (holder), holder.scanLimits);
    scan->startThread();
    scanStartedMs = lastShownMs = juce::Time::getMillisecondCounter();
    startTimer (pollIntervalMs);
}

void ZuPresetBrowserModel::timerCallback()
{
    if (scan == nullptr)
    {
        stopTimer();
        return;
    }

    // Whether it ended first: what it found up to its end is then all in this take.
    const bool ended = scan->hasEnded();
    auto found = scan->takeFound();

    if (found.foldersKnown)
    {
        scannedFolders = std::move (found.folders);
        scannedFolderIdentities = std::move (found.folderIdentities);
    }
    for (auto& row : found.rows)
    {
        row.rowId = (int) scannedRows.size();
        scannedRows.push_back (std::move (row));
    }
    std::move (found.leftOut.begin(), found.leftOut.end(), std::back_inserter (scannedLeftOut));

    const auto now = juce::Time::getMillisecondCounter();
    if (ended)
    {
        stopTimer();
        showScanned (true);
        scan.reset();
        savedWhileScanning.clear();
        listsChanged();
    }
    else if (now - scanStartedMs >= (juce::uint32) showPartialAfterMs && now - lastShownMs >= (juce::uint32) partialIntervalMs)
    {
        lastShownMs = now;
        showingPartial = true;
        showScanned (false);
        listsChanged();
    }
}

void ZuPresetBrowserModel::showScanned (bool final)
{
    const juce::ScopedLock sl (dataBaseLock);

    holder.clearDataBase();
    holder.rows = scannedRows;
    holder.folders = scannedFolders;
    holder.folderIdentities = scannedFolderIdentities;
    holder.addLeftOut (scannedLeftOut);
    holder.scannedRoot = scanRoot;
    holder.scanComplete = final;
    holder.scanCutShort = final && scan->wasCutShort();

    // A save the scan may have looked at too early.
    for (const auto& file : savedWhileScanning)
        applySavedFile (file);

    updateSubDataBase();
    rebuildFilteredLists();
}

void ZuPresetBrowserModel::listsChanged()
{
    if (onListsChanged)
        onListsChanged();
}

bool ZuPresetBrowserModel::presetFileSaved (const juce::File& file)
{
    JUCE_ASSERT_MESSAGE_THREAD

    {
        const juce::ScopedLock sl (dataBaseLock);

        // The running scan may have listed the file's folder before the file was written, or
        // may not have shown its folders yet: its results get the file too.
        // The path's bytes, whatever they are: the framework's text walk could take a name
        // that is no UTF-8 for another.
        const auto path = ZuFilePath::of (file);
        if (scan != nullptr)
            savedWhileScanning.push_back (path);

        if (! applySavedFile (path))
            return false;

        updateSubDataBase();
        rebuildFilteredLists();
    }

    listsChanged();
    return true;
}

bool ZuPresetBrowserModel::applySavedFile (const ZuFilePath& written)
{
    const auto root = ZuFilePath::of (scanRoot);
    const auto fileName = written.name();
    const std::string_view extension (ZuPresetScan::presetExtension);
    if (root.isEmpty() || fileName.empty() || fileName[0] == '.' || fileName.size() <= extension.size()
        || fileName.substr (fileName.size() - extension.size()) != extension)
        return false;

    // The folder as the scan listed it, whichever path the save took; a folder made since the
    // scan counts when it lies below the root and nothing on the way is hidden.
    const auto parent = written.parent();
    ZuFileIdentity folderIdentity;
    ZuFileStamp folderStamp;
    bool isRegular = false;
    if (! ZuPresetScan::lookAt (parent, folderIdentity, folderStamp, isRegular))
        return false;

    ZuFilePath folder;
    const auto listed = std::find (holder.folderIdentities.begin(), holder.folderIdentities.end(), folderIdentity);
    if (listed != holder.folderIdentities.end())
    {
        folder = holder.folders[(size_t) (listed - holder.folderIdentities.begin())];
    }
    else
    {
        if (! parent.isInside (root))
            return false;
        for (auto f = parent; f != root; f = f.parent())
            if (f.name().empty() || f.name()[0] == '.')
                return false;

        folder = parent;
        const auto at = std::upper_bound (holder.folders.begin(), holder.folders.end(), folder);
        const auto index = at - holder.folders.begin();
        holder.folders.insert (at, folder);
        holder.folderIdentities.insert (holder.folderIdentities.begin() + index, folderIdentity);
    }

    const auto file = folder.child (fileName);
    const auto row = std::find_if (holder.rows.begin(), holder.rows.end(), [&file] (const ZuPresetDataBaseRow& r) { return r.file == file; });

    ZuFileIdentity identity;
    ZuFileStamp stamp;
    const bool exists = ZuPresetScan::lookAt (file, identity, stamp, isRegular);
    const auto head = ! exists     ? ZuPresetHead::leftOut ("could not be read", true)
                      : isRegular ? ZuPresetScan::cacheOf (holder)->headOf (file.getBytes(), stamp, true)
                                  : ZuPresetHead::leftOut ("not a regular file");

    if (head.leftOutReason.isNotEmpty())
    {
        if (row != holder.rows.end())
            holder.rows.erase (row);
        holder.addLeftOut ({ { file, head.leftOutReason } });
        return true;
    }

    holder.forgetLeftOut (file);

    ZuPresetDataBaseRow updated;
    updated.folder = folder.nameText();
    updated.category = head.category;
    updated.author = head.author;
    updated.rating = head.rating;
    updated.name = vantor::textFromBytes (fileName.substr (0, fileName.size() - extension.size()));
    updated.file = file;

    if (row != holder.rows.end())
    {
        updated.rowId = row->rowId;
        *row = std::move (updated);
    }
    else
    {
        int nextId = 0;
        for (const auto& r : holder.rows)
            nextId = juce::jmax (nextId, r.rowId + 1);
        updated.rowId = nextId;
        holder.rows.push_back (std::move (updated));
    }
    return true;
}

juce::String ZuPresetBrowserModel::getNotice() const
{
    juce::StringArray parts;
    if (scan != nullptr && showingPartial)
        parts.add ("Reading presets...");
    if (holder.numLeftOut == 1)
        parts.add ("1 file left out");
    else if (holder.numLeftOut > 1)
        parts.add (juce::String (holder.numLeftOut) + " files left out");
    if (holder.scanCutShort)
        parts.add ("only part of the folder was read");
    return parts.joinIntoString (", ");
}

juce::String ZuPresetBrowserModel::getNoticeDetails() const
{
    const auto details = getLeftOutList();
    return holder.leftOut.empty() ? details : "Left out: " + details;
}

juce::String ZuPresetBrowserModel::getLeftOutList() const
{
    // One line of the tooltip strip or the message window, which squeezes a long line to fit:
    // the first few files, the rest counted.
    constexpr int namesShown = 3;

    // Paths below the library, as the user finds them in a file manager: a folder's name alone
    // may be the name of several folders.
    const auto root = ZuFilePath::of (holder.scannedRoot);
    juce::StringArray parts;
    for (size_t i = 0; i < holder.leftOut.size() && (int) i < namesShown; ++i)
    {
        const auto& file = holder.leftOut[i].file;
        const auto& bytes = file.getBytes();
        const auto path = file.isInside (root)
                              ? vantor::textFromBytes (std::string_view (bytes).substr (root.getBytes().size() + (root.getBytes().back() == '/' ? 0 : 1)))
                              : file.parent().nameText() + "/" + file.nameText();
        parts.add (path + ": " + holder.leftOut[i].reason);
    }

    auto text = parts.joinIntoString ("; ");
    if (holder.numLeftOut > parts.size())
        text << (text.isEmpty() ? "" : " ") << "and " << (holder.numLeftOut - parts.size()) << " more";
    if (holder.scanCutShort)
        text << (text.isEmpty() ? "" : ". ") << "The preset folder holds more than "
             << juce::String (holder.scanLimits.maxFolders) << " folders or " << juce::String (holder.scanLimits.maxPresetFiles)
             << " presets: choose a smaller one";
    return text;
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

    // Each name is lowered once, not at every comparison of the sort.
    std::vector<std::pair<juce::String, const ZuPresetDataBaseRow*>> passing;
    for (const auto& row : holder.rows)
        if (passes (row))
            passing.emplace_back (row.name.toLowerCase(), &row);

    std::stable_sort (passing.begin(), passing.end(), [] (const auto& a, const auto& b) { return a.first.compare (b.first) < 0; });

    auto& presetRows = getListModel (ZuListBoxModel::presetList).presetRows;
    presetRows.clear();
    presetRows.reserve (passing.size());
    for (const auto& [lower, row] : passing)
        presetRows.emplace_back (row->name, row->rowId);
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
        const auto current = ZuFilePath::of (currentFile);
        const auto held = std::find_if (holder.rows.begin(), holder.rows.end(),
                                        [&] (const ZuPresetDataBaseRow& row) { return row.file == current; });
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
