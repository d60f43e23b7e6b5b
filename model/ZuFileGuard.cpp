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
    return juce::Result::fail ("larger than " + juce::String (maxBytes / (1024 * 1024)) + " MB");
}

/** Closes the descriptor it holds when it goes. */
struct Descriptor
{
    explicit Descriptor (int d) noexcept : fd (d) {}
    ~Descriptor() { if (fd >= 0) ::close (fd); }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;
    int fd;
};

/** Whether what the path names is, after links, a regular file within the bound. Looked at
    before opening, so that no device is ever opened (opening some has effects of its own). */
juce::Result checkPath (const char* path, juce::int64 maxBytes)
{
    struct stat info {};
    if (::stat (path, &info) != 0)
        return systemError (errno);
    if (! S_ISREG (info.st_mode))
        return notRegular();
    if ((juce::int64) info.st_size > maxBytes)
        return tooLarge (maxBytes);
    return juce::Result::ok();
}

/** Opens the path for reading without waiting (a FIFO put there since the check opens at once
    instead of waiting for a writer) and checks what was opened, which may differ from what the
    path named a moment before. `size` receives the size it had when opened. */
juce::Result openChecked (const char* path, juce::int64 maxBytes, Descriptor& file, juce::int64& size)
{
    if (auto checked = checkPath (path, maxBytes); checked.failed())
        return checked;

    file.fd = ::open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0)
        return systemError (errno);

    struct stat info {};
    if (::fstat (file.fd, &info) != 0)
        return systemError (errno);
    if (! S_ISREG (info.st_mode))
        return notRegular();
    if ((juce::int64) info.st_size > maxBytes)
        return tooLarge (maxBytes);

    size = (juce::int64) info.st_size;
    return juce::Result::ok();
}
} // namespace

juce::Result readFileFromOutside (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return systemError (ENOENT);

    Descriptor opened (-1);
    juce::int64 size = 0;
    if (auto result = openChecked (path.toRawUTF8(), maxBytes, opened, size); result.failed())
        return result;

    // Room for one byte more than the file held when opened, so that a read reaching it shows
    // the file grew; it then grows in steps, never past one byte over the bound.
    const auto limit = (size_t) maxBytes + 1;
    size_t have = 0;
    bytes.setSize (std::min ((size_t) size + 1, limit));
    for (;;)
    {
        if (have == bytes.getSize())
        {
            if (have >= limit)
                break;
            bytes.setSize (std::min (limit, have + std::max (have, (size_t) 64 * 1024)));
        }

        const auto got = ::read (opened.fd, static_cast<char*> (bytes.getData()) + have, bytes.getSize() - have);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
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
    bytes.setSize (have);
    return juce::Result::ok();
}

juce::Result checkFileFromOutside (const juce::File& file, juce::int64 maxBytes)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return systemError (ENOENT);

    Descriptor opened (-1);
    juce::int64 size = 0;
    return openChecked (path.toRawUTF8(), maxBytes, opened, size);
}
} // namespace vantor
