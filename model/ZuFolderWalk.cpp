/*
 * Lists a folder tree breadth first, collecting for each folder the names the caller's predicate
 * keeps. Real subfolders join the queue at once; symbolic links wait until no queued folder is
 * left, so a folder reached both ways keeps its real path. Device and inode numbers mark visited
 * folders, which also ends link cycles. When a limit or the stop flag cuts the walk short, the
 * folders gathered so far are still returned.
 */
#include "model/ZuFolderWalk.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace
{
ZuFileIdentity identityOf (const struct stat& st)
{
    return { (std::uint64_t) st.st_dev, (std::uint64_t) st.st_ino };
}

bool isHiddenName (const char* name) { return name[0] == '.'; }
} // namespace

ZuFolderWalk::ZuFolderWalk (Limits l, std::function<bool (std::string_view)> keeps, const std::atomic<bool>* stop)
    : limits (l), keepsName (std::move (keeps)), stopping (stop)
{
}

std::vector<ZuFolderWalk::Folder> ZuFolderWalk::walk (const std::string& root)
{
    std::vector<Folder> folders;
    struct stat st {};
    if (root.empty() || root.front() != '/' || ::stat (root.c_str(), &st) != 0)
    {
        // errno means something only if stat ran, so the path test is repeated to tell the cases
        // apart.
        rootErrorNumber = root.empty() || root.front() != '/' ? ENOENT : errno;
        return folders;
    }
    if (! S_ISDIR (st.st_mode))
    {
        rootErrorNumber = ENOTDIR;
        return folders;
    }

    // Registered before the loop, so a link back to the root adds nothing.
    visitedFolders.insert (identityOf (st));
    folders.push_back ({ root, identityOf (st), {} });

    // Breadth first, so a limit leaves out the deepest folders; `folders` is the queue.
    std::vector<std::string> links;
    size_t nextFolder = 0, nextLink = 0;

    while (! shouldStop() && ! entryLimitReached)
    {
        if (nextFolder < folders.size())
            listFolder (nextFolder++, folders, links);
        else if (nextLink < links.size() && ! folderLimitReached)
        {
            auto& path = links[nextLink++];
            // stat follows the link; a dangling one, or one to a file, adds no folder.
            if (::stat (path.c_str(), &st) == 0 && S_ISDIR (st.st_mode))
                addFolder (std::move (path), identityOf (st), folders);
        }
        else
            break;
    }
    return folders;
}

void ZuFolderWalk::addFolder (std::string path, const ZuFileIdentity& identity, std::vector<Folder>& folders)
{
    if (visitedFolders.count (identity) != 0)
        return;

    // The root is no folder below it.
    if ((int) folders.size() > limits.maxFolders)
    {
        // With maxFolders 2, the root and two subfolders fit; the next new folder finds a size of
        // 3 and is dropped.
        folderLimitReached = true;
        return;
    }

    visitedFolders.insert (identity);
    folders.push_back ({ std::move (path), identity, {} });
}

void ZuFolderWalk::listFolder (size_t index, std::vector<Folder>& folders, std::vector<std::string>& links)
{
    // A copy, because addFolder may reallocate `folders` while this folder is being listed.
    const auto path = folders[index].path;
    DIR* dir = ::opendir (path.c_str());
    if (dir == nullptr)
    {
        // Only the root's failure is recorded; another unreadable folder stays in the result
        // without names.
        if (index == 0)
            rootErrorNumber = errno;
        return;
    }

    // Names in byte order, so which of two links to one folder wins does not depend on the
    // order the file system keeps.
    std::vector<std::pair<std::string, unsigned char>> entries;
    while (const auto* entry = ::readdir (dir))
    {
        if (shouldStop())
            break;
        // Hidden entries count too, as do "." and "..". Entries read before the limit are still
        // handled below.
        if (++entriesSeen > limits.maxEntries)
        {
            entryLimitReached = true;
            break;
        }
        if (! isHiddenName (entry->d_name))
            entries.emplace_back (entry->d_name, entry->d_type);
    }
    ::closedir (dir);
    std::sort (entries.begin(), entries.end());

    const auto folderPath = path.back() == '/' ? path : path + "/";
    std::vector<std::string> names;
    for (auto& [name, entryType] : entries)
    {
        auto child = folderPath + name;
        auto type = entryType;

        struct stat st {};
        // Some file systems report no type, and a folder needs its identity in any case, so both
        // are looked up without following links.
        if (type == DT_UNKNOWN || type == DT_DIR)
        {
            if (::lstat (child.c_str(), &st) != 0)
                continue;
            type = S_ISDIR (st.st_mode) ? DT_DIR : S_ISLNK (st.st_mode) ? DT_LNK : DT_REG;
        }

        if (type == DT_DIR)
        {
            addFolder (std::move (child), identityOf (st), folders);
            continue;
        }
        // No `continue` here: the link may lead to a file, so its name is offered to keepsName as
        // well.
        if (type == DT_LNK && ! folderLimitReached)
            links.push_back (std::move (child));
        if (keepsName (name))
            names.push_back (std::move (name));
    }

    folders[index].names = std::move (names);
}
