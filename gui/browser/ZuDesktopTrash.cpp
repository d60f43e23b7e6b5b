#include "gui/browser/ZuDesktopTrash.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int maxNameAttempts = 1000;      // "name (2).ext" up to "name (1000).ext"
constexpr mode_t privateFolderMode = 0700; // the trash shows what a user deleted: theirs alone
constexpr mode_t privateFileMode = 0600;
constexpr const char* infoSuffix = ".trashinfo";
// A file system that does not say how long a name may be holds the usual 255 bytes; one that
// claims less than a record's suffix and a short name is not believed either.
constexpr long fallbackNameLimit = 255, minNameLimit = 64;

juce::String reasonOf (int error)
{
    char buffer[256] {};
    return juce::String (strerror_r (error, buffer, sizeof (buffer)));
}

/** A failure and the system's error number behind it (0 when there is none). */
struct Outcome
{
    juce::Result result = juce::Result::ok();
    int error = 0;

    static Outcome fail (const juce::String& message, int error) { return { juce::Result::fail (message), error }; }
};

bool lstatOf (const juce::String& path, struct stat& info)
{
    return ::lstat (path.toRawUTF8(), &info) == 0;
}

/** The absolute path without links, or empty when the path does not exist. */
juce::String canonicalPath (const juce::String& path)
{
    char resolved[PATH_MAX] {};
    return ::realpath (path.toRawUTF8(), resolved) != nullptr ? juce::String::fromUTF8 (resolved) : juce::String();
}

juce::String joinPath (const juce::String& folder, const juce::String& name)
{
    return folder.endsWithChar ('/') ? folder + name : folder + "/" + name;
}

/** Makes `path` a folder, with the missing folders above it, each private to the user. An
    existing folder (or a link to one) is taken as it is. */
Outcome makeFolder (const juce::String& path)
{
    struct stat info {};
    if (::stat (path.toRawUTF8(), &info) == 0)
        return S_ISDIR (info.st_mode) ? Outcome {}
                                      : Outcome::fail ("\"" + path + "\" is not a folder.", ENOTDIR);

    const auto parent = juce::File (path).getParentDirectory().getFullPathName();
    if (parent != path)
        if (auto made = makeFolder (parent); made.result.failed())
            return made;

    if (::mkdir (path.toRawUTF8(), privateFolderMode) != 0 && errno != EEXIST)
    {
        const int error = errno;
        return Outcome::fail ("The trash folder \"" + path + "\" could not be made: " + reasonOf (error) + ".", error);
    }
    return {};
}

/** The `files` and `info` parts of a trash folder. */
Outcome makeTrashParts (const juce::String& trash)
{
    if (auto made = makeFolder (joinPath (trash, "files")); made.result.failed())
        return made;
    return makeFolder (joinPath (trash, "info"));
}

/** Whether `path` is a real folder (no link) that belongs to this user. */
bool isOwnFolder (const juce::String& path)
{
    struct stat info {};
    return lstatOf (path, info) && S_ISDIR (info.st_mode) && info.st_uid == ::getuid();
}

Outcome writeWhole (int fd, const juce::String& text)
{
    const char* data = text.toRawUTF8();
    auto left = text.getNumBytesAsUTF8();
    while (left > 0)
    {
        const auto written = ::write (fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Outcome::fail ({}, written < 0 ? errno : EIO);
        data += written;
        left -= (size_t) written;
    }
    return {};
}

/** Renames without replacing: a name taken meanwhile fails with EEXIST. */
int renameNoReplace (const juce::String& from, const juce::String& to)
{
    if (::renameat2 (AT_FDCWD, from.toRawUTF8(), AT_FDCWD, to.toRawUTF8(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;

    // A file system that cannot promise it: the name is checked just before the rename.
    struct stat info {};
    if (lstatOf (to, info))
        return EEXIST;
    return ::rename (from.toRawUTF8(), to.toRawUTF8()) == 0 ? 0 : errno;
}

/** The longest name, in bytes, that the file system of `folder` holds. */
size_t longestNameIn (const juce::String& folder)
{
    const auto limit = ::pathconf (folder.toRawUTF8(), _PC_NAME_MAX);
    return limit >= minNameLimit ? (size_t) limit : (size_t) fallbackNameLimit;
}

/** `text` cut to at most `maxBytes` bytes of UTF-8, between two characters. */
juce::String cutToBytes (const juce::String& text, size_t maxBytes)
{
    size_t used = 0;
    int characters = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p, ++characters)
    {
        used += juce::CharPointer_UTF8::getBytesRequiredFor (*p);
        if (used > maxBytes)
            break;
    }
    return text.substring (0, characters);
}

/** The name in the trash for one attempt: the file's own name first, then "stem (n).ext". The
    record is named after it with ".trashinfo" added, and both must fit the file system's limit,
    so a name longer than `maxBytes` is cut between characters, keeping a short extension (the
    record keeps the full path a file manager restores to). */
juce::String entryName (const juce::String& stem, const juce::String& extension, int attempt, size_t maxBytes)
{
    const auto suffix = attempt == 1 ? juce::String() : " (" + juce::String (attempt) + ")";
    if ((stem + suffix + extension).getNumBytesAsUTF8() <= maxBytes)
        return stem + suffix + extension;

    // An extension too long to leave the stem room is cut with it, as part of the name.
    auto base = stem, kept = extension;
    if (extension.getNumBytesAsUTF8() + suffix.getNumBytesAsUTF8() > maxBytes / 2)
    {
        base = stem + extension;
        kept = {};
    }
    return cutToBytes (base, maxBytes - suffix.getNumBytesAsUTF8() - kept.getNumBytesAsUTF8()) + suffix + kept;
}

/** Reserves a free name in the trash with its info record, then renames the file to it. The
    record goes first: a file manager never meets a trashed file it cannot restore. */
Outcome moveInto (const juce::String& trash, const juce::String& source, const juce::String& recordedPath,
                  juce::File* trashedAs)
{
    const juce::File original (source);
    auto stem = original.getFileNameWithoutExtension();
    auto extension = original.getFileExtension();
    if (stem.isEmpty())   // ".hidden": the whole name is the stem
    {
        stem = original.getFileName();
        extension = {};
    }

    const auto record = ZuDesktopTrash::infoRecord (recordedPath, juce::Time::getCurrentTime());
    const auto maxEntryBytes = longestNameIn (joinPath (trash, "info")) - std::strlen (infoSuffix);

    for (int attempt = 1; attempt <= maxNameAttempts; ++attempt)
    {
        const auto candidate = entryName (stem, extension, attempt, maxEntryBytes);
        const auto infoPath = joinPath (joinPath (trash, "info"), candidate + infoSuffix);

        const int fd = ::open (infoPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateFileMode);
        if (fd < 0)
        {
            const int error = errno;
            if (error == EEXIST)
                continue;
            return Outcome::fail ("The trash record \"" + infoPath + "\" could not be written: " + reasonOf (error) + ".", error);
        }

        auto written = writeWhole (fd, record);
        if (::close (fd) != 0 && written.error == 0)
            written = Outcome::fail ({}, errno);
        if (written.error != 0)
        {
            ::unlink (infoPath.toRawUTF8());
            return Outcome::fail ("The trash record \"" + infoPath + "\" could not be written: "
                                      + reasonOf (written.error) + ".", written.error);
        }

        const auto target = joinPath (joinPath (trash, "files"), candidate);
        const int error = renameNoReplace (source, target);
        if (error == 0)
        {
            if (trashedAs != nullptr)
                *trashedAs = juce::File (target);
            return {};
        }

        ::unlink (infoPath.toRawUTF8());
        if (error != EEXIST)
            return Outcome::fail ("It could not be moved into \"" + trash + "\": " + reasonOf (error) + ".", error);
    }

    return Outcome::fail ("The trash \"" + trash + "\" has no free name left for it.", EEXIST);
}

/** The trash of the file system mounted at `top`, made where missing: `.Trash/<uid>` inside a
    shared `.Trash` an administrator set up (a real folder with the sticky bit, so no user can
    remove another's), else the user's own `.Trash-<uid>`. */
Outcome volumeTrash (const juce::String& top, juce::String& trash)
{
    const auto uid = juce::String ((juce::int64) ::getuid());

    const auto shared = joinPath (top, ".Trash");
    struct stat info {};
    if (lstatOf (shared, info) && S_ISDIR (info.st_mode) && (info.st_mode & S_ISVTX) != 0)
    {
        const auto own = joinPath (shared, uid);
        if ((isOwnFolder (own) || ::mkdir (own.toRawUTF8(), privateFolderMode) == 0)
            && isOwnFolder (own) && makeTrashParts (own).result.wasOk())
        {
            trash = own;
            return {};
        }
    }

    const auto own = joinPath (top, ".Trash-" + uid);
    if (! lstatOf (own, info))
    {
        if (::mkdir (own.toRawUTF8(), privateFolderMode) != 0)
        {
            const int error = errno;
            return Outcome::fail ("\"" + own + "\" could not be made: " + reasonOf (error) + ".", error);
        }
    }
    else if (! isOwnFolder (own))
    {
        // A link or someone else's folder could hand the user's files to another user.
        return Outcome::fail ("\"" + own + "\" is not a folder of this user's.", EPERM);
    }

    trash = own;
    return makeTrashParts (own);
}
} // namespace

ZuDesktopTrash::ZuDesktopTrash (juce::File home, juce::StringArray mounts)
    : homeTrash (std::move (home)), mountPoints (std::move (mounts))
{
    if (! mountPoints.contains ("/"))
        mountPoints.add ("/");
}

juce::File ZuDesktopTrash::homeTrashFolder()
{
    // A relative or empty value is no setting: the default is used, as the desktop does.
    const char* dataHome = std::getenv ("XDG_DATA_HOME");
    if (dataHome != nullptr && juce::File::isAbsolutePath (juce::String::fromUTF8 (dataHome)))
        return juce::File (juce::String::fromUTF8 (dataHome)).getChildFile ("Trash");

    return juce::File ("~/.local/share/Trash");
}

juce::StringArray ZuDesktopTrash::currentMountPoints()
{
    juce::StringArray points;
    std::ifstream table ("/proc/self/mountinfo");

    // Fields: id, parent, device, root, mount point, ...; blanks and the like in a mount point
    // come as three octal digits after a backslash.
    for (std::string line; std::getline (table, line);)
    {
        auto fields = juce::StringArray::fromTokens (juce::String::fromUTF8 (line.c_str()), " ", {});
        if (fields.size() < 5)
            continue;

        const auto escaped = fields[4].toStdString();
        std::string point;
        for (size_t i = 0; i < escaped.size(); ++i)
        {
            if (escaped[i] == '\\' && i + 3 < escaped.size() && std::isdigit ((unsigned char) escaped[i + 1]))
            {
                point += (char) std::strtol (escaped.substr (i + 1, 3).c_str(), nullptr, 8);
                i += 3;
            }
            else
            {
                point += escaped[i];
            }
        }
        points.addIfNotAlreadyThere (juce::String::fromUTF8 (point.c_str()));
    }

    if (! points.contains ("/"))
        points.add ("/");
    return points;
}

juce::String ZuDesktopTrash::infoRecord (const juce::String& originalPath, juce::Time deletedAt)
{
    juce::String escaped;
    for (const char* p = originalPath.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = (unsigned char) *p;
        if (std::isalnum (c) && c < 0x80)
            escaped << (char) c;
        else if (c == '-' || c == '.' || c == '_' || c == '~' || c == '/')
            escaped << (char) c;
        else
            escaped << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }

    return "[Trash Info]\nPath=" + escaped + "\nDeletionDate=" + deletedAt.formatted ("%Y-%m-%dT%H:%M:%S") + "\n";
}

juce::String ZuDesktopTrash::mountPointOf (const juce::String& path) const
{
    juce::String best ("/");
    for (const auto& point : mountPoints)
        if (point.length() > best.length() && (path == point || path.startsWith (point + "/")))
            best = point;
    return best;
}

juce::Result ZuDesktopTrash::moveToTrash (const juce::File& file, juce::File* trashedAs) const
{
    const auto shownPath = file.getFullPathName();
    struct stat info {};
    const auto folder = canonicalPath (file.getParentDirectory().getFullPathName());
    if (folder.isEmpty() || ! lstatOf (shownPath, info))
        return juce::Result::fail ("The file is no longer there.");

    // The file's own name is kept: a link is trashed as the link, not as what it points to.
    const auto source = joinPath (folder, file.getFileName());

    // The home trash serves the file system it lies on (its folders may still be missing).
    auto existing = homeTrash;
    while (canonicalPath (existing.getFullPathName()).isEmpty() && existing != existing.getParentDirectory())
        existing = existing.getParentDirectory();
    const auto homeTop = mountPointOf (canonicalPath (existing.getFullPathName()));
    const auto fileTop = mountPointOf (folder);

    if (homeTop == fileTop)
    {
        const auto home = homeTrash.getFullPathName();
        auto moved = makeTrashParts (home);
        if (moved.result.wasOk())
            moved = moveInto (home, source, source, trashedAs);

        // A boundary the mount table did not show (it could not be read): the volume's trash.
        if (moved.error != EXDEV)
            return moved.result;
    }

    juce::String trash;
    auto moved = volumeTrash (fileTop, trash);
    if (moved.result.wasOk())
    {
        const auto relative = fileTop == "/" ? source.substring (1) : source.substring (fileTop.length() + 1);
        moved = moveInto (trash, source, relative, trashedAs);
    }

    if (moved.result.failed())
        return juce::Result::fail ("It lies on another drive (" + fileTop + ") whose trash cannot be used. "
                                   + moved.result.getErrorMessage());
    return juce::Result::ok();
}
