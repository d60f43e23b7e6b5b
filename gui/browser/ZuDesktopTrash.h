#pragma once

#include "model/ZuFilePath.h"

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>
#include <vector>

/** Moves files into the desktop's trash the way Linux desktops keep it, so that a file
    manager lists them and can put them back.

    A trash folder holds `files` (the trashed files) and `info` (one `<name>.trashinfo` record
    per file: its original path, escaped as in a URL, and the time of deletion). A file on the
    file system of the user's data folder goes into the home trash
    (`$XDG_DATA_HOME/Trash`, else `~/.local/share/Trash`), which is made, private to the user,
    when it is missing: a new account or a plain window manager has none until something is
    trashed. A file on another file system cannot be renamed into the home trash; it goes into
    that file system's own trash at its mount point (`.Trash/<uid>` when an administrator has
    set up a shared `.Trash`, else `.Trash-<uid>`), with a path relative to the mount point.
    A file keeps its name in the trash, with " (2)" and so on before the extension when the name
    is taken; a name too long for its record's name (it plus `.trashinfo` within the file
    system's limit) is shortened there, and the record still holds the full original path.

    Every path is handled as the bytes the file system holds (ZuFilePath): a name from an old
    archive or another locale need not be UTF-8, and the record escapes bytes, not characters,
    so a file manager restores the very name. Text appears only in the messages.

    The file is only ever renamed, never copied: it is in its trash or where it was, whatever
    fails. Any thread; keeps no state between calls. */
class ZuDesktopTrash
{
public:
    /** homeTrash: the home trash folder; mountPoints: the file systems' mount points (a folder
        there starts another file system). The defaults are the user's and the machine's. */
    explicit ZuDesktopTrash (ZuFilePath homeTrash = homeTrashFolder(),
                             std::vector<std::string> mountPoints = currentMountPoints());

    /** Moves `file` (a file, a link or a folder, by its absolute path) into the trash of its
        file system. Fails, with the file where it was and a reason the user can read, when the
        path names no file that can be trashed (empty, relative, without a name of its own, or
        holding a zero byte), when it is gone, when no trash can be made or written there, or
        when the move fails. `trashedAs`, when given, receives the file's place in the trash. */
    juce::Result moveToTrash (const ZuFilePath& file, ZuFilePath* trashedAs = nullptr) const;

    /** `$XDG_DATA_HOME/Trash`; `~/.local/share/Trash` when the variable is unset, empty or
        not an absolute path. */
    static ZuFilePath homeTrashFolder();

    /** The mount points of this process's file systems, from /proc/self/mountinfo; just "/"
        when it cannot be read. */
    static std::vector<std::string> currentMountPoints();

    /** The text of an info record: `Path=` with every byte outside A-Z a-z 0-9 - . _ ~ / written
        as %XX, and `DeletionDate=` in local time, YYYY-MM-DDThh:mm:ss. Plain ASCII, whatever
        the path's bytes are. */
    static std::string infoRecord (std::string_view originalPath, juce::Time deletedAt);

private:
    ZuFilePath homeTrash;
    std::vector<std::string> mountPoints;

    /** The mount point under which `path` (absolute, without links) lies. */
    std::string mountPointOf (const std::string& path) const;
};
