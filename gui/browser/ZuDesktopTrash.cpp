#include "gui/browser/ZuDesktopTrash.h"

#include "model/ZuTextGuard.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int maxNameAttempts = 1000;      // "name (2).ext" up to "name (1000).ext"
constexpr mode_t privateFolderMode = 0700; // the trash shows what a user deleted: theirs alone
constexpr mode_t privateFileMode = 0600;
constexpr std::string_view infoSuffix = ".trashinfo";
// A file system that does not say how long a name may be holds the usual 255 bytes; one that
// claims less than a record's suffix and a short name is not believed either.
constexpr long fallbackNameLimit = 255, minNameLimit = 64;

juce::String reasonOf (int error)
{
    char buffer[256] {};
    return juce::String (strerror_r (error, buffer, sizeof (buffer)));
}

/** A path for a message: quoted, its bytes as text (U+FFFD where they are none). */
juce::String shown (std::string_view path)
{
    return "\"" + vantor::textFromBytes (path) + "\"";
}

/** A failure and the system's error number behind it (0 when there is none). */
struct Outcome
{
    juce::Result result = juce::Result::ok();
    int error = 0;

    static Outcome fail (const juce::String& message, int error) { return { juce::Result::fail (message), error }; }
};

bool lstatOf (const std::string& path, struct stat& info)
{
    return ::lstat (path.c_str(), &info) == 0;
}

/** The absolute path without links, or empty when the path does not exist. */
std::string canonicalPath (const std::string& path)
{
    char resolved[PATH_MAX] {};
    return ::realpath (path.c_str(), resolved) != nullptr ? std::string (resolved) : std::string();
}

std::string joinPath (const std::string& folder, std::string_view name)
{
    return ZuFilePath (folder).child (name).getBytes();
}

/** Makes `path` a folder, with the missing folders above it, each private to the user. An
    existing folder (or a link to one) is taken as it is. */
Outcome makeFolder (const std::string& path)
{
    struct stat info {};
    if (::stat (path.c_str(), &info) == 0)
        return S_ISDIR (info.st_mode) ? Outcome {} : Outcome::fail (shown (path) + " is not a folder.", ENOTDIR);

    const auto parent = ZuFilePath (path).parent().getBytes();
    if (! parent.empty() && parent != path)
        if (auto made = makeFolder (parent); made.result.failed())
            return made;

    if (::mkdir (path.c_str(), privateFolderMode) != 0 && errno != EEXIST)
    {
        const int error = errno;
        return Outcome::fail ("The trash folder " + shown (path) + " could not be made: " + reasonOf (error) + ".", error);
    }
    return {};
}

/** The `files` and `info` parts of a trash folder. */
Outcome makeTrashParts (const std::string& trash)
{
    if (auto made = makeFolder (joinPath (trash, "files")); made.result.failed())
        return made;
    return makeFolder (joinPath (trash, "info"));
}

/** Whether `path` is a real folder (no link) that belongs to this user. */
bool isOwnFolder (const std::string& path)
{
    struct stat info {};
    return lstatOf (path, info) && S_ISDIR (info.st_mode) && info.st_uid == ::getuid();
}

Outcome writeWhole (int fd, const std::string& bytes)
{
    const char* data = bytes.data();
    auto left = bytes.size();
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
int renameNoReplace (const std::string& from, const std::string& to)
{
    if (::renameat2 (AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;

    // A file system that cannot promise it: the name is checked just before the rename.
    struct stat info {};
    if (lstatOf (to, info))
        return EEXIST;
    return ::rename (from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

/** The longest name, in bytes, that the file system of `folder` holds. */
size_t longestNameIn (const std::string& folder)
{
    const auto limit = ::pathconf (folder.c_str(), _PC_NAME_MAX);
    return limit >= minNameLimit ? (size_t) limit : (size_t) fallbackNameLimit;
}

/** The bytes that continue a sequence led by `lead`, by its form alone: 1 to 3 for a lead
    byte, 0 for a byte that leads nothing (ASCII, a continuation byte, F8 to FF). */
size_t continuationsLedBy (unsigned char lead) noexcept
{
    return lead >= 0xf8 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
}

/** At most the first `maxBytes` bytes of `name`, never cutting a lead byte from the bytes
    that continue it: between characters where the bytes are UTF-8, and where they are not
    (a Latin-1 name, a sequence cut short) after a byte that nothing after it continues. */
std::string cutBetweenCharacters (std::string_view name, size_t maxBytes)
{
    size_t kept = 0;
    while (kept < name.size())
    {
        const auto expected = continuationsLedBy ((unsigned char) name[kept]);
        size_t length = 1;
        while (length <= expected && kept + length < name.size() && ((unsigned char) name[kept + length] & 0xc0) == 0x80)
            ++length;

        if (kept + length > maxBytes)
            break;
        kept += length;
    }
    return std::string (name.substr (0, kept));
}

/** The name in the trash for one attempt: the file's own name first, then "stem (n).ext". The
    record is named after it with ".trashinfo" added, and both must fit the file system's limit,
    so a name longer than `maxBytes` is cut (cutBetweenCharacters), keeping a short extension
    (the record keeps the full path a file manager restores to). */
std::string entryName (std::string_view stem, std::string_view extension, int attempt, size_t maxBytes)
{
    const auto suffix = attempt == 1 ? std::string() : " (" + std::to_string (attempt) + ")";
    if (stem.size() + suffix.size() + extension.size() <= maxBytes)
        return std::string (stem) + suffix + std::string (extension);

    // An extension too long to leave the stem room is cut with it, as part of the name.
    auto base = std::string (stem);
    std::string_view kept = extension;
    if (extension.size() + suffix.size() > maxBytes / 2)
    {
        base += extension;
        kept = {};
    }
    return cutBetweenCharacters (base, maxBytes - suffix.size() - kept.size()) + suffix + std::string (kept);
}

/** Reserves a free name in the trash with its info record, then renames the file to it. The
    record goes first: a file manager never meets a trashed file it cannot restore. */
Outcome moveInto (const std::string& trash, const std::string& source, const std::string& recordedPath,
                  ZuFilePath* trashedAs)
{
    // Split by bytes: a "." is never part of a longer sequence. A name that starts with its
    // only "." (".hidden") is all stem.
    const ZuFilePath original (source);
    const auto stem = original.stem();
    const auto extension = original.name().substr (stem.size());

    const auto record = ZuDesktopTrash::infoRecord (recordedPath, juce::Time::getCurrentTime());
    const auto infoFolder = joinPath (trash, "info");
    const auto maxEntryBytes = longestNameIn (infoFolder) - infoSuffix.size();

    for (int attempt = 1; attempt <= maxNameAttempts; ++attempt)
    {
        const auto candidate = entryName (stem, extension, attempt, maxEntryBytes);
        const auto infoPath = joinPath (infoFolder, candidate + std::string (infoSuffix));

        const int fd = ::open (infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateFileMode);
        if (fd < 0)
        {
            const int error = errno;
            if (error == EEXIST)
                continue;
            return Outcome::fail ("The trash record " + shown (infoPath) + " could not be written: " + reasonOf (error) + ".", error);
        }

        auto written = writeWhole (fd, record);
        if (::close (fd) != 0 && written.error == 0)
            written = Outcome::fail ({}, errno);
        if (written.error != 0)
        {
            ::unlink (infoPath.c_str());
            return Outcome::fail ("The trash record " + shown (infoPath) + " could not be written: "
                                      + reasonOf (written.error) + ".", written.error);
        }

        const auto target = joinPath (joinPath (trash, "files"), candidate);
        const int error = renameNoReplace (source, target);
        if (error == 0)
        {
            if (trashedAs != nullptr)
                *trashedAs = ZuFilePath (target);
            return {};
        }

        ::unlink (infoPath.c_str());
        if (error != EEXIST)
            return Outcome::fail ("It could not be moved into " + shown (trash) + ": " + reasonOf (error) + ".", error);
    }

    return Outcome::fail ("The trash " + shown (trash) + " has no free name left for it.", EEXIST);
}

/** The trash of the file system mounted at `top`, made where missing: `.Trash/<uid>` inside a
    shared `.Trash` an administrator set up (a real folder with the sticky bit, so no user can
    remove another's), else the user's own `.Trash-<uid>`. */
Outcome volumeTrash (const std::string& top, std::string& trash)
{
    const auto uid = std::to_string (::getuid());

    const auto shared = joinPath (top, ".Trash");
    struct stat info {};
    if (lstatOf (shared, info) && S_ISDIR (info.st_mode) && (info.st_mode & S_ISVTX) != 0)
    {
        const auto own = joinPath (shared, uid);
        if ((isOwnFolder (own) || ::mkdir (own.c_str(), privateFolderMode) == 0)
            && isOwnFolder (own) && makeTrashParts (own).result.wasOk())
        {
            trash = own;
            return {};
        }
    }

    const auto own = joinPath (top, ".Trash-" + uid);
    if (! lstatOf (own, info))
    {
        if (::mkdir (own.c_str(), privateFolderMode) != 0)
        {
            const int error = errno;
            return Outcome::fail (shown (own) + " could not be made: " + reasonOf (error) + ".", error);
        }
    }
    else if (! isOwnFolder (own))
    {
        // A link or someone else's folder could hand the user's files to another user.
        return Outcome::fail (shown (own) + " is not a folder of this user's.", EPERM);
    }

    trash = own;
    return makeTrashParts (own);
}

/** Why `path` names nothing the trash can take, or empty when it names a file by its own
    name: a zero byte would end the name early at the system's calls, which would then act on
    another file, and a path ending in "/", "." or ".." names a folder by another name. */
juce::String refusalOf (const ZuFilePath& path)
{
    const auto& bytes = path.getBytes();
    if (bytes.empty())
        return "No file was given.";
    if (bytes.find ('\0') != std::string::npos)
        return shown (bytes) + " holds a zero byte, which no file name can hold.";

    const auto name = path.name();
    if (bytes.front() != '/' || name.empty() || name == "." || name == "..")
        return shown (bytes) + " names no file that can be moved to the trash.";
    return {};
}
} // namespace

ZuDesktopTrash::ZuDesktopTrash (ZuFilePath home, std::vector<std::string> mounts)
    : homeTrash (std::move (home)), mountPoints (std::move (mounts))
{
    if (std::find (mountPoints.begin(), mountPoints.end(), "/") == mountPoints.end())
        mountPoints.emplace_back ("/");
}

ZuFilePath ZuDesktopTrash::homeTrashFolder()
{
    // A relative or empty value is no setting: the default is used, as the desktop does.
    const char* dataHome = std::getenv ("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return ZuFilePath (dataHome).child ("Trash");

    // The home folder as the framework finds it, but as bytes.
    const char* home = std::getenv ("HOME");
    std::string homeBytes = home != nullptr ? home : "";
    if (homeBytes.empty())
        if (const auto* account = ::getpwuid (::getuid()); account != nullptr && account->pw_dir != nullptr)
            homeBytes = account->pw_dir;
    return ZuFilePath (homeBytes).child (".local").child ("share").child ("Trash");
}

std::vector<std::string> ZuDesktopTrash::currentMountPoints()
{
    std::vector<std::string> points;
    std::ifstream table ("/proc/self/mountinfo");

    // Fields: id, parent, device, root, mount point, ...; blanks and the like in a mount point
    // come as three octal digits after a backslash.
    for (std::string line; std::getline (table, line);)
    {
        size_t start = 0;
        for (int field = 0; field < 4 && start != std::string::npos; ++field)
            if ((start = line.find (' ', start)) != std::string::npos)
                ++start;
        if (start == std::string::npos)
            continue;

        const auto escaped = line.substr (start, line.find (' ', start) - start);
        std::string point;
        for (size_t i = 0; i < escaped.size(); ++i)
        {
            const auto isOctal = [&] (size_t k) { return k < escaped.size() && escaped[k] >= '0' && escaped[k] <= '7'; };
            if (escaped[i] == '\\' && isOctal (i + 1) && isOctal (i + 2) && isOctal (i + 3))
            {
                point += (char) std::strtol (escaped.substr (i + 1, 3).c_str(), nullptr, 8);
                i += 3;
            }
            else
            {
                point += escaped[i];
            }
        }
        if (! point.empty() && std::find (points.begin(), points.end(), point) == points.end())
            points.push_back (point);
    }

    if (std::find (points.begin(), points.end(), "/") == points.end())
        points.emplace_back ("/");
    return points;
}

std::string ZuDesktopTrash::infoRecord (std::string_view originalPath, juce::Time deletedAt)
{
    constexpr const char* hexDigits = "0123456789ABCDEF";
    std::string escaped;
    for (const char ch : originalPath)
    {
        const auto c = (unsigned char) ch;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~' || c == '/')
        {
            escaped += (char) c;
        }
        else
        {
            escaped += '%';
            escaped += hexDigits[c >> 4];
            escaped += hexDigits[c & 0x0f];
        }
    }

    return "[Trash Info]\nPath=" + escaped + "\nDeletionDate="
         + deletedAt.formatted ("%Y-%m-%dT%H:%M:%S").toStdString() + "\n";
}

std::string ZuDesktopTrash::mountPointOf (const std::string& path) const
{
    std::string best ("/");
    for (const auto& point : mountPoints)
        if (point.size() > best.size() && path.compare (0, point.size(), point) == 0
            && (path.size() == point.size() || path[point.size()] == '/'))
            best = point;
    return best;
}

juce::Result ZuDesktopTrash::moveToTrash (const ZuFilePath& file, ZuFilePath* trashedAs) const
{
    if (const auto refusal = refusalOf (file); refusal.isNotEmpty())
        return juce::Result::fail (refusal);

    struct stat info {};
    const auto folder = canonicalPath (file.parent().getBytes());
    if (folder.empty() || ! lstatOf (file.getBytes(), info))
        return juce::Result::fail ("The file is no longer there.");

    // The file's own name is kept: a link is trashed as the link, not as what it points to.
    const auto source = joinPath (folder, file.name());

    // The home trash serves the file system it lies on (its folders may still be missing).
    auto existing = homeTrash;
    while (canonicalPath (existing.getBytes()).empty() && existing != existing.parent())
        existing = existing.parent();
    const auto homeTop = mountPointOf (canonicalPath (existing.getBytes()));
    const auto fileTop = mountPointOf (folder);

    if (homeTop == fileTop)
    {
        const auto& home = homeTrash.getBytes();
        auto moved = makeTrashParts (home);
        if (moved.result.wasOk())
            moved = moveInto (home, source, source, trashedAs);

        // A boundary the mount table did not show (it could not be read): the volume's trash.
        if (moved.error != EXDEV)
            return moved.result;
    }

    std::string trash;
    auto moved = volumeTrash (fileTop, trash);
    if (moved.result.wasOk())
    {
        const auto relative = fileTop == "/" ? source.substr (1) : source.substr (fileTop.size() + 1);
        moved = moveInto (trash, source, relative, trashedAs);
    }

    if (moved.result.failed())
        return juce::Result::fail ("It lies on another drive (" + vantor::textFromBytes (fileTop) + ") whose trash cannot be used. "
                                   + moved.result.getErrorMessage());
    return juce::Result::ok();
}
