#include "plugin/PresetFileIO.h"

#include "model/ZuXmlGuard.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Kind = SaveOutcome::Kind;
namespace fs = std::filesystem;

/** A link pointing at a link pointing at ... is given up after this many, as the kernel does. */
constexpr int maxLinkHops = 40;

juce::String quoted (const fs::path& p)
{
    return "\"" + juce::String (p.string()) + "\"";
}

juce::String systemReason (int error)
{
    return juce::String (std::strerror (error));
}

/** What the user is told about an error of the file system on `what`. */
SaveOutcome refusal (int error, const juce::String& what)
{
    const auto reason = what + " (" + systemReason (error) + ").";
    switch (error)
    {
        case EACCES: case EPERM: case EROFS:   return SaveOutcome::refused (Kind::permissionDenied, reason);
        case ENOENT: case ENOTDIR:             return SaveOutcome::refused (Kind::folderNotFound, reason);
        case ENOSPC: case EDQUOT: case EFBIG:  return SaveOutcome::refused (Kind::failed, what + " (" + systemReason (error)
                                                                            + "); the disk may be full.");
        default:                               return SaveOutcome::refused (Kind::failed, reason);
    }
}

/** The file a path names once its links are followed: the last component is no link. Components
    above it are left to the kernel, which resolves ".." after a linked folder where it leads. */
bool followLinks (fs::path& path, SaveOutcome& refused)
{
    for (int hops = 0;; ++hops)
    {
        struct stat st {};
        if (::lstat (path.c_str(), &st) != 0 || ! S_ISLNK (st.st_mode))
            return true;

        if (hops == maxLinkHops)
        {
            refused = refusal (ELOOP, quoted (path) + " cannot be followed");
            return false;
        }

        std::error_code error;
        const auto link = fs::read_symlink (path, error);
        if (error)
        {
            refused = refusal (error.value(), quoted (path) + " cannot be followed");
            return false;
        }
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
}

/** Gives the new file the old one's owner and group. Only a privileged saver may; the file of
    anyone else stays theirs, which is no reason to refuse the save. */
bool keepOwner (int fd, const struct stat& old)
{
    return ::fchown (fd, old.st_uid, old.st_gid) == 0;
}

bool writeAll (int fd, const char* data, size_t size, int& error)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += written;
        size -= (size_t) written;
    }
    return true;
}

/** A new file beside the target, hidden (no preset list shows it) and unique (two saves never
    share it), made with the mode any new file gets from the user's umask. */
int makeTemporary (const fs::path& folder, fs::path& temp, int& error)
{
    auto& random = juce::Random::getSystemRandom();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temp = folder / (".vantor-saving-" + juce::String::toHexString (random.nextInt64()).toStdString());
        const int fd = ::open (temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    error = errno;
    return -1;
}
} // namespace

SaveOutcome PresetFileIO::chosenFile (const juce::File& folder, const juce::String& name, const juce::String& ext)
{
    if (! juce::File::isAbsolutePath (folder.getFullPathName()))
        return SaveOutcome::refused (Kind::folderNotFound, "No preset folder is set.");

    if (name.trim().isEmpty())
        return SaveOutcome::refused (Kind::refusedName, "A preset needs a name: \"" + name + "\" holds no letters.");
    if (name.containsChar ('/'))
        return SaveOutcome::refused (Kind::refusedName, "A preset name cannot hold \"/\": \"" + name
                                                            + "\" would name a file in another folder.");
    if (name.startsWithChar ('.'))
        return SaveOutcome::refused (Kind::refusedName, "A preset name cannot start with a dot: \"" + name
                                                            + "\" would be hidden from every preset list.");

    const auto dot = name.lastIndexOfChar ('.');
    const auto fileName = dot > 0 && name.substring (dot).equalsIgnoreCase (ext) ? name : name + ext;

    const auto bytes = (int) std::strlen (fileName.toRawUTF8());
    if (bytes > maxNameBytes)
        return SaveOutcome::refused (Kind::refusedName, "The name is too long: a file name holds at most "
                                                            + juce::String (maxNameBytes) + " bytes, \"" + fileName.substring (0, 24)
                                                            + "...\" has " + juce::String (bytes) + ".");

    const auto file = folder.getChildFile (fileName);
    if (file.isDirectory())
        return SaveOutcome::refused (Kind::failed, "\"" + file.getFullPathName() + "\" is a folder.");
    return SaveOutcome::ok (file);
}

SaveOutcome PresetFileIO::replaceFile (const juce::XmlElement& document, const juce::File& target)
{
    const auto asked = target.getFullPathName().toStdString();
    if (asked.empty() || ! juce::File::isAbsolutePath (target.getFullPathName()) || fs::path (asked).filename().empty())
        return SaveOutcome::refused (Kind::failed, "No file name was given.");

    // The file the user loaded, whatever links lead to it: writing the link's own path would
    // turn the link into a copy and leave its target with the old sound.
    fs::path path (asked);
    SaveOutcome refused;
    if (! followLinks (path, refused))
        return refused;

    const auto folder = path.parent_path();
    struct stat folderStatus {};
    if (::stat (folder.c_str(), &folderStatus) != 0)
        return refusal (errno, "The folder " + quoted (folder) + " cannot be reached");
    if (! S_ISDIR (folderStatus.st_mode))
        return SaveOutcome::refused (Kind::folderNotFound, quoted (folder) + " is not a folder.");

    struct stat existing {};
    const bool exists = ::stat (path.c_str(), &existing) == 0;
    if (! exists && errno != ENOENT)
        return refusal (errno, quoted (path) + " cannot be reached");
    if (exists && S_ISDIR (existing.st_mode))
        return SaveOutcome::refused (Kind::failed, quoted (path) + " is a folder.");
    if (exists && ! S_ISREG (existing.st_mode))
        return SaveOutcome::refused (Kind::failed, quoted (path) + " is not a plain file.");
    // The rename below needs only the folder's permission: the file's own would never be asked.
    // A file nobody may write is one its owner protected, whoever saves.
    if (exists && ((existing.st_mode & 0222) == 0 || ::faccessat (AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0))
        return SaveOutcome::refused (Kind::permissionDenied, quoted (path) + " is read-only.");

    juce::MemoryOutputStream text;
    document.writeTo (text, juce::XmlElement::TextFormat());

    int error = 0;
    fs::path temp;
    const int fd = makeTemporary (folder, temp, error);
    if (fd < 0)
        return refusal (error, "No file could be made in the folder " + quoted (folder));

    bool written = writeAll (fd, static_cast<const char*> (text.getData()), text.getDataSize(), error);
    if (written && exists)
    {
        // Owner first: a change of owner may clear mode bits the chmod then sets again.
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())
            keepOwner (fd, existing);
        if (::fchmod (fd, existing.st_mode & 07777) != 0)
        {
            error = errno;
            written = false;
        }
    }
    if (written && ::fsync (fd) != 0)
    {
        error = errno;
        written = false;
    }
    if (::close (fd) != 0 && written)
    {
        error = errno;
        written = false;
    }
    // One rename replaces the old file: a crash or a full disk never leaves it half written.
    if (written && ::rename (temp.c_str(), path.c_str()) != 0)
    {
        error = errno;
        ::unlink (temp.c_str());
        return refusal (error, quoted (path) + " could not be replaced");
    }
    if (! written)
    {
        ::unlink (temp.c_str());
        return refusal (error, "Writing " + quoted (path) + " failed");
    }

    // The new name in the folder reaches the disk as well, not only the file's bytes.
    if (const int dir = ::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0)
    {
        ::fsync (dir);
        ::close (dir);
    }
    return SaveOutcome::ok (target);
}

juce::Result PresetFileIO::writeAtomically (const juce::XmlElement& document, const juce::File& target)
{
    const auto outcome = replaceFile (document, target);
    return outcome.wasSaved() ? juce::Result::ok() : juce::Result::fail (outcome.reason);
}

SaveOutcome PresetFileIO::makeFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return SaveOutcome::refused (Kind::folderNotFound, "No preset folder is set.");

    // Asked of the file system itself: a folder above that may not be searched makes the
    // folder unreachable, which is neither missing nor a file.
    const fs::path p (path.toStdString());
    struct stat st {};
    if (::stat (p.c_str(), &st) == 0)
        return S_ISDIR (st.st_mode) ? SaveOutcome::ok (folder)
                                    : SaveOutcome::refused (Kind::folderNotFound, quoted (p) + " is a file, not a folder.");
    if (errno != ENOENT && errno != ENOTDIR)
        return refusal (errno, "The folder " + quoted (p) + " cannot be reached");

    // A file somewhere above it makes the creation fail with a reason the user cannot place.
    for (auto above = p.parent_path(); ! above.empty() && above != above.parent_path(); above = above.parent_path())
        if (::stat (above.c_str(), &st) == 0 && ! S_ISDIR (st.st_mode))
            return SaveOutcome::refused (Kind::folderNotFound, "The folder " + quoted (p) + " cannot be made: " + quoted (above)
                                                                   + " is a file, not a folder.");

    std::error_code error;
    fs::create_directories (p, error);
    if (error || ::stat (p.c_str(), &st) != 0 || ! S_ISDIR (st.st_mode))
    {
        const auto code = error ? error.value() : ENOENT;
        const auto outcome = refusal (code, "The folder " + quoted (p) + " could not be made");
        // A folder that cannot be made is not found, whatever the reason; one that may not be
        // written is the permission's.
        return outcome.kind == Kind::permissionDenied ? outcome : SaveOutcome::refused (Kind::folderNotFound, outcome.reason);
    }
    return SaveOutcome::ok (folder);
}

juce::Result PresetFileIO::prepareFolder (const juce::File& folder)
{
    const auto outcome = makeFolder (folder);
    return outcome.wasSaved() ? juce::Result::ok() : juce::Result::fail (outcome.reason);
}

std::unique_ptr<juce::XmlElement> PresetFileIO::read (const juce::File& file, const juce::String& rootTag,
                                                     juce::String* refusal)
{
    auto document = vantor::parseXmlFileFromOutside (file, refusal);
    if (document == nullptr)
        return nullptr;
    if (! document->hasTagName (rootTag))
    {
        if (refusal != nullptr)
            *refusal = "not a preset of this kind";
        return nullptr;
    }

    return document;
}
