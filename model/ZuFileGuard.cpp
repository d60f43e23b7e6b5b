/*
 * Checks a path with stat, opens it, then repeats the type and size checks on the descriptor, and
 * can read the content into memory. openFileFromOutside serves both the reading and the checking
 * entry point, while lookAtFileFromOutside stops after the path check. The descriptor belongs to
 * OpenedFile, whose destructor closes it on whichever path a caller returns.
 */
#include "model/ZuFileGuard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor
{
namespace
{
juce::Result systemError (int error)
{
    return juce::Result::fail (juce::String (std::strerror (error)));
}

juce::Result notRegular()
{
    return juce::Result::fail ("not a regular file");
}

juce::Result tooLarge (juce::int64 maxBytes)
{
    // Integer division gives whole megabytes: a bound of 4194304 bytes reads "4 MB", and one below
    // 1 MB would read "0 MB".
    return juce::Result::fail ("larger than " + juce::String (maxBytes / (1024 * 1024)) + " MB");
}

/** Whether what the path names is, after links, a regular file within the bound. */
juce::Result checkPath (const char* path, juce::int64 maxBytes, int& error)
{
    struct stat info {};
    if (::stat (path, &info) != 0)
        return systemError (error = errno);
    if (! S_ISREG (info.st_mode))
        return notRegular();
    if ((juce::int64) info.st_size > maxBytes)
        return tooLarge (maxBytes);
    return juce::Result::ok();
}
} // namespace

OpenedFile::~OpenedFile()
{
    if (fd >= 0)
        ::close (fd);
}

juce::Result openFileFromOutside (const char* path, juce::int64 maxBytes, OpenedFile& file, int* systemErrorOut)
{
    if (file.fd >= 0)
        ::close (file.fd);
    file.fd = -1;
    file.bytes = 0;

    int error = 0;
    // Callers assign `error` while building the argument, so it is set before this body runs and
    // before close can change errno. It is still 0 when the type or size caused the refusal.
    const auto refuse = [&] (juce::Result result)
    {
        if (file.fd >= 0)
            ::close (file.fd);
        file.fd = -1;
        if (systemErrorOut != nullptr)
            *systemErrorOut = error;
        return result;
    };

    if (path == nullptr || *path == 0)
        return refuse (systemError (error = ENOENT));
    if (auto checked = checkPath (path, maxBytes, error); checked.failed())
        return refuse (checked);

    // O_CLOEXEC keeps the descriptor out of programs started by exec, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    file.fd = ::open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0)
        return refuse (systemError (error = errno));

    struct stat info {};
    if (::fstat (file.fd, &info) != 0)
        return refuse (systemError (error = errno));
    if (! S_ISREG (info.st_mode))
        return refuse (notRegular());
    if ((juce::int64) info.st_size > maxBytes)
        return refuse (tooLarge (maxBytes));

    file.bytes = (juce::int64) info.st_size;
    if (systemErrorOut != nullptr)
        *systemErrorOut = 0;
    return juce::Result::ok();
}

juce::Result readFileFromOutside (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    OpenedFile opened;
    if (auto result = openFileFromOutside (file.getFullPathName().toRawUTF8(), maxBytes, opened); result.failed())
        return result;
    const auto size = opened.size();

    // Room for one byte more than the file held when opened, so that a read reaching it shows
    // the file grew; it then grows in steps, never past one byte over the bound.
    const auto limit = (size_t) maxBytes + 1;
    size_t have = 0;
    // A 100-byte file gets 101 bytes of room: if it has not grown, the read after byte 100 returns
    // 0 and the loop ends without resizing.
    bytes.setSize (std::min ((size_t) size + 1, limit));
    for (;;)
    {
        if (have == bytes.getSize())
        {
            if (have >= limit)
                break;
            // At least doubles, by 64 KB or more: a full 101-byte buffer becomes 65637 bytes,
            // unless `limit` is lower.
            bytes.setSize (std::min (limit, have + std::max (have, (size_t) 64 * 1024)));
        }

        const auto got = ::read (opened.descriptor(), static_cast<char*> (bytes.getData()) + have, bytes.getSize() - have);
        if (got < 0)
        {
            // A signal interrupted the read before any byte arrived, so the same position is tried
            // again.
            if (errno == EINTR)
                continue;
            // Saved first, because freeing the block may change errno.
            const auto error = errno;
            bytes.reset();
            return systemError (error);
        }
        if (got == 0)
            break;
        have += (size_t) got;
    }

    if (have > (size_t) maxBytes)
    {
        bytes.reset();
        return tooLarge (maxBytes);
    }
    // Drops the spare room, so the block's size is the number of bytes read.
    bytes.setSize (have);
    return juce::Result::ok();
}

juce::Result checkFileFromOutside (const juce::File& file, juce::int64 maxBytes)
{
    OpenedFile opened;
    return openFileFromOutside (file.getFullPathName().toRawUTF8(), maxBytes, opened);
}

juce::Result lookAtFileFromOutside (const char* path, juce::int64 maxBytes)
{
    int error = 0;
    if (path == nullptr || *path == 0)
        return systemError (ENOENT);
    return checkPath (path, maxBytes, error);
}
} // namespace vantor
