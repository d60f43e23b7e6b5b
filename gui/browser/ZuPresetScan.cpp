#include "gui/browser/ZuPresetScan.h"
#include "model/ZuFileGuard.h"
#include "model/ZuFolderWalk.h"
#include "model/ZuTextGuard.h"
#include "model/ZuXmlGuard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Rows and left-out files go to the message thread in pieces of this many.
constexpr size_t rowsPerPiece = 256;

// Largest preset file the browser lists: the bound a load reads up to, so a listed preset can
// be loaded.
constexpr juce::int64 maxPresetFileBytes = vantor::maxDocumentFileBytes;

bool endsWithExtension (std::string_view name)
{
    const std::string ext (ZuPresetScan::presetExtension);
    return name.size() > ext.size() && name.compare (name.size() - ext.size(), ext.size(), ext) == 0;
}

ZuFileIdentity identityOf (const struct stat& st)
{
    return { (std::uint64_t) st.st_dev, (std::uint64_t) st.st_ino };
}

juce::int64 nanoseconds (const timespec& t)
{
    return (juce::int64) t.tv_sec * 1000000000 + (juce::int64) t.tv_nsec;
}

ZuFileStamp stampOf (const struct stat& st)
{
    return { (juce::int64) st.st_size, nanoseconds (st.st_mtim), nanoseconds (st.st_ctim), (std::uint64_t) st.st_ino };
}

std::string bytesOf (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

//==============================================================================
// Reading the head of a preset file.

juce::String couldNotRead (int error)
{
    return "could not be read (" + juce::String (std::strerror (error)) + ")";
}

const char* const notAPreset = "not a preset file";
const char* const cutShortFile = "cut short";
const char* const notARegularFile = "not a regular file";

/** Reads a file front to back in pieces: a small first one (the attributes the browser wants
    come first in every preset the plug-in writes), larger ones after it, never past `size`.
    Every piece is checked as a load checks the whole file: text of well-formed UTF-8 without
    a zero byte. A piece ends before a sequence it would cut in two, which the next one reads. */
class PieceReader
{
public:
    PieceReader (int fileDescriptor, juce::int64 fileSize) : fd (fileDescriptor), size (fileSize) {}

    /** The next byte, or -1 at the end, on a failed read or at bytes that are no text. */
    int next()
    {
        if (pos == len && ! refill())
            return -1;
        return (unsigned char) buffer[pos++];
    }

    int peek()
    {
        if (pos == len && ! refill())
            return -1;
        return (unsigned char) buffer[pos];
    }

    juce::int64 position() const noexcept { return offset - (juce::int64) (len - pos); }
    bool failed() const noexcept { return error != 0; }
    int errorCode() const noexcept { return error; }
    bool isNoText() const noexcept { return noText; }

private:
    bool refill()
    {
        const size_t want = (size_t) std::min<juce::int64> (offset == 0 ? firstPiece : laterPiece, size - offset);
        pos = len = 0;
        if (want == 0 || noText || error != 0)
            return false;

        buffer.resize (std::max (buffer.size(), want));
        ssize_t n;
        do
            n = ::pread (fd, buffer.data(), want, (off_t) offset);
        while (n < 0 && errno == EINTR);

        if (n < 0)
            error = errno;
        if (n <= 0)
            return false;

        // A sequence the piece cuts at its end waits for the next piece, unless the file ends.
        auto whole = (size_t) n;
        if (offset + n < size)
            whole = completeSequences (buffer.data(), whole);
        if (whole == 0 || std::memchr (buffer.data(), 0, whole) != nullptr || ! vantor::isValidUtf8 (buffer.data(), whole))
        {
            noText = true;
            return false;
        }

        len = whole;
        offset += (juce::int64) whole;
        return true;
    }

    /** The bytes before a UTF-8 sequence that starts within the last three and runs past them. */
    static size_t completeSequences (const char* data, size_t n)
    {
        for (size_t back = 1; back <= std::min<size_t> (3, n); ++back)
        {
            const auto c = (unsigned char) data[n - back];
            if ((c & 0xc0) == 0x80)
                continue;   // a continuation byte: its lead lies further back
            const size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
            return length > back ? n - back : n;
        }
        return n;
    }

    static constexpr juce::int64 firstPiece = 4096, laterPiece = 65536;

    int fd;
    juce::int64 size, offset = 0;
    std::vector<char> buffer;
    size_t pos = 0, len = 0;
    int error = 0;
    bool noText = false;
};

bool isSpace (int c) { return c >= 0 && vantor::isXmlSpaceByte ((unsigned char) c); }
bool isNameChar (int c) { return c >= 0 && vantor::isXmlNameByte ((unsigned char) c); }

/** The start of a value that went on past it, ready to decode: a reference or a UTF-8
    sequence the cut broke at the end is dropped. */
void dropCutEnd (std::string& raw)
{
    const auto amp = raw.rfind ('&');
    if (amp != std::string::npos && raw.find (';', amp) == std::string::npos)
        raw.resize (amp);

    size_t start = raw.size();
    while (start > 0 && raw.size() - start < 3 && ((unsigned char) raw[start - 1] & 0xc0) == 0x80)
        --start;
    if (start == 0)
        return;
    const auto lead = (unsigned char) raw[start - 1];
    const size_t needed = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    if (raw.size() - (start - 1) < needed)
        raw.resize (start - 1);
}

/** How the file ends: with the root's end tag (complete), with "/>" (complete only if that is
    the root's own start tag), or otherwise (cut short). Trailing white space does not count. */
enum class Ending { endTag, emptyElement, cutShort, unreadable };

Ending endingOf (int fd, juce::int64 size, juce::int64& trimmedSize, int& error)
{
    char tail[64];
    const auto n = (size_t) std::min<juce::int64> ((juce::int64) sizeof (tail), size);
    ssize_t got;
    do
        got = ::pread (fd, tail, n, (off_t) (size - (juce::int64) n));
    while (got < 0 && errno == EINTR);

    if (got < 0)
    {
        error = errno;
        return Ending::unreadable;
    }
    if (got != (ssize_t) n)
        return Ending::cutShort;   // shorter than it was a moment ago

    size_t end = n;
    while (end > 0 && isSpace (tail[end - 1]))
        --end;
    trimmedSize = size - (juce::int64) (n - end);

    const std::string_view text (tail, end);
    const std::string endTag = std::string ("</") + ZuPresetScan::presetRootTag + ">";
    if (text.size() >= endTag.size() && text.substr (text.size() - endTag.size()) == endTag)
        return Ending::endTag;
    if (text.size() >= 2 && text.substr (text.size() - 2) == "/>")
        return Ending::emptyElement;
    return Ending::cutShort;
}

/** Skips to just past `terminator`; false at the end of the file. */
bool skipPast (PieceReader& in, std::string_view terminator)
{
    // The last bytes read, as many as the terminator has ("--->" ends a comment too).
    std::string last;
    for (int c = in.next(); c >= 0; c = in.next())
    {
        last += (char) c;
        if (last.size() > terminator.size())
            last.erase (0, 1);
        if (last == terminator)
            return true;
    }
    return false;
}
} // namespace

//==============================================================================
ZuPresetHead ZuPresetScan::readHead (const std::string& path)
{
    ZuPresetHead head;

    // Opened and bounded as a load opens it, so every file the browser lists passes a load's
    // checks of the file itself.
    vantor::OpenedFile opened;
    int openError = 0;
    if (const auto open = vantor::openFileFromOutside (path.c_str(), maxPresetFileBytes, opened, &openError); open.failed())
        return openError != 0 ? ZuPresetHead::leftOut (couldNotRead (openError), true) : ZuPresetHead::leftOut (open.getErrorMessage());
    if (opened.size() == 0)
        return ZuPresetHead::leftOut ("empty");

    const int fd = opened.descriptor();
    const auto size = opened.size();
    const auto refuse = [&head] (const juce::String& why)
    {
        head.leftOutReason = why;
        return head;
    };

    juce::int64 trimmedSize = 0;
    int error = 0;
    const auto ending = endingOf (fd, size, trimmedSize, error);
    if (ending == Ending::unreadable)
    {
        head.readFailed = true;
        return refuse (couldNotRead (error));
    }
    PieceReader in (fd, size);
    // Where the reading stopped early: the reader failed, met bytes that are no text, or the
    // text said `why`.
    const auto stop = [&] (const char* why)
    {
        if (in.failed())
        {
            head.readFailed = true;
            return refuse (couldNotRead (in.errorCode()));
        }
        return refuse (in.isNoText() ? notAPreset : why);
    };

    // What comes before the root element: a byte order mark, white space, the declaration,
    // comments. A document type declaration is refused, as the loader refuses it.
    if (in.peek() == 0xef)
    {
        in.next();
        if (in.next() != 0xbb || in.next() != 0xbf)
            return refuse (notAPreset);
    }

    for (;;)
    {
        int c = in.next();
        while (isSpace (c))
            c = in.next();
        if (c != '<')
            return stop (notAPreset);

        if (in.peek() == '?')
        {
            if (! skipPast (in, "?>"))
                return stop (notAPreset);
            continue;
        }
        if (in.peek() == '!')
        {
            in.next();
            if (in.next() != '-' || in.next() != '-' || ! skipPast (in, "-->"))
                return stop (notAPreset);
            continue;
        }
        break;
    }

    std::string tag;
    while (isNameChar (in.peek()) && tag.size() <= 64)
        tag += (char) in.next();
    if (tag != presetRootTag || ! (isSpace (in.peek()) || in.peek() == '/' || in.peek() == '>'))
        return stop (notAPreset);

    // The start tag's attributes, up to the three wanted ones. Only their values are kept, and
    // of an author only as much as a load keeps: one character takes at most 15 bytes (a
    // numeric reference of 12 digits).
    // Every value read is held to the bounds a load's check holds it to, so a head the check
    // would refuse is refused here too.
    constexpr size_t authorBytes = (size_t) (vantor::maxPresetTextLength + 1) * 15, otherBytes = 4096;
    juce::uint64 referenceCost = 0;
    bool haveAuthor = false, haveCategory = false, haveRating = false, rootIsEmpty = false;
    const bool mustReachEnd = ending == Ending::emptyElement;

    for (;;)
    {
        if (haveAuthor && haveCategory && haveRating && ! mustReachEnd)
            break;

        int c = in.next();
        while (isSpace (c))
            c = in.next();

        if (c == '>')
            break;
        if (c == '/')
        {
            if (in.next() != '>')
                return stop (notAPreset);
            rootIsEmpty = true;
            break;
        }
        if (! isNameChar (c))
            return stop (c < 0 ? cutShortFile : notAPreset);

        std::string name (1, (char) c);
        while (isNameChar (in.peek()))
        {
            const int n = in.next();
            if (name.size() < 32)
                name += (char) n;
        }

        c = in.next();
        while (isSpace (c))
            c = in.next();
        if (c != '=')
            return stop (notAPreset);
        c = in.next();
        while (isSpace (c))
            c = in.next();
        if (c != '"' && c != '\'')
            return stop (notAPreset);
        const int quote = c;

        // The first of each name counts, as for the framework's attribute look-up.
        bool* seen = name == "preset_author" ? &haveAuthor
                   : name == "preset_cate"   ? &haveCategory
                   : name == "preset_rating" ? &haveRating
                                             : nullptr;
        const bool wanted = seen != nullptr && ! *seen;
        const size_t keep = wanted && seen == &haveAuthor ? authorBytes : otherBytes;

        std::string raw;
        bool cut = false;
        juce::uint64 length = 0, references = 0;
        for (c = in.next(); c != quote; c = in.next())
        {
            if (c < 0)
                return stop (cutShortFile);
            ++length;
            references += c == '&' ? 1 : 0;
            if (raw.size() < keep)
                raw += (char) c;
            else
                cut = true;
        }

        referenceCost += references * length;
        if (referenceCost > vantor::maxXmlReferenceCost || (! cut && vantor::isRunawayXmlNumber (raw)))
            return refuse (notAPreset);

        // Decoded as a load decodes it; a value a load would refuse leaves the file out.
        if (cut)
            dropCutEnd (raw);
        std::string value;
        if (! vantor::decodeXmlAttributeValue (raw, value) || ! vantor::isValidUtf8 (value.data(), value.size()))
            return refuse (notAPreset);
        if (! wanted)
            continue;

        const auto text = juce::String::fromUTF8 (value.data(), (int) value.size());
        if (seen == &haveAuthor)
            head.author = vantor::boundedPresetText (text);
        else if (seen == &haveCategory)
            head.category = text.getIntValue();
        else
            head.rating = text.getIntValue();
        *seen = true;
    }

    // A file whose last bytes are "/>" is whole only when they close the root's own start tag;
    // one that begins as a preset and ends otherwise was cut short.
    if (rootIsEmpty && ending != Ending::emptyElement)
        return refuse (notAPreset);
    if (ending == Ending::cutShort || (mustReachEnd && ! (rootIsEmpty && in.position() == trimmedSize)))
        return refuse (cutShortFile);

    return head;
}

//==============================================================================
ZuPresetScan::ZuPresetScan (juce::File rootFolder, std::shared_ptr<ZuPresetHeadCache> headCache, Limits l)
    : root (std::move (rootFolder)),
      cache (std::move (headCache)),
      limits (l)
{
}

ZuPresetScan::~ZuPresetScan()
{
    stop();
    if (thread.joinable())
        thread.join();
}

void ZuPresetScan::startThread()
{
    jassert (! thread.joinable());
    thread = std::thread ([this] { run(); });
}

void ZuPresetScan::run()
{
    std::vector<Folder> folders;
    walkFolders (folders);

    // Code point order of the whole path: UTF-8 bytes compare in that order.
    std::sort (folders.begin(), folders.end(), [] (const Folder& a, const Folder& b)
               { return a.path < b.path; });

    Found piece;
    piece.foldersKnown = true;
    for (const auto& folder : folders)
    {
        piece.folders.emplace_back (folder.path);
        piece.folderIdentities.push_back (folder.identity);
    }
    hand (piece);

    for (const auto& folder : folders)
    {
        if (shouldStop())
            break;
        readPresets (folder);
    }

    ended.store (true);
}

void ZuPresetScan::walkFolders (std::vector<Folder>& folders)
{
    if (! juce::File::isAbsolutePath (root.getFullPathName()))
        return;

    ZuFolderWalk walk ({ limits.maxFolders, limits.maxEntries }, [] (std::string_view name) { return endsWithExtension (name); },
                       &stopping);
    auto walked = walk.walk (bytesOf (root));
    if (walk.wasCutShort())
        cutShort.store (true);

    // Files in the root belong to no folder.
    for (size_t i = 1; i < walked.size(); ++i)
        folders.push_back ({ std::move (walked[i].path), walked[i].identity, std::move (walked[i].names) });
}

void ZuPresetScan::readPresets (const Folder& folder)
{
    const auto& names = folder.presetNames;   // sorted by the walk

    const auto folderText = ZuFilePath (folder.path).nameText();   // a dot in a folder's name is part of it
    Found piece;

    for (const auto& name : names)
    {
        if (shouldStop())
            break;
        if (++presetFilesSeen > limits.maxPresetFiles)
        {
            cutShort.store (true);
            stop();
            break;
        }

        const auto path = folder.path + "/" + name;
        const ZuFilePath file (path);

        struct stat st {};
        if (::stat (path.c_str(), &st) != 0)
        {
            piece.leftOut.push_back ({ file, couldNotRead (errno) });
            continue;
        }
        // A name that leads to a file already listed (a hard link, a link to a file) is a
        // name the user made on purpose: each is a row of its own.
        if (S_ISDIR (st.st_mode))
            continue;

        const auto head = S_ISREG (st.st_mode) ? cache->headOf (path, stampOf (st))
                                               : ZuPresetHead::leftOut (notARegularFile);
        if (head.leftOutReason.isNotEmpty())
        {
            piece.leftOut.push_back ({ file, head.leftOutReason });
            continue;
        }

        ZuPresetDataBaseRow row;
        row.folder = folderText;
        row.category = head.category;
        row.author = head.author;
        row.rating = head.rating;
        // Decoded once, here: the lists show and search this text, files go by the bytes.
        row.name = vantor::textFromBytes (name.data(), name.size() - std::strlen (presetExtension));
        row.file = file;
        piece.rows.push_back (std::move (row));

        if (piece.rows.size() >= rowsPerPiece)
            hand (piece);
    }

    hand (piece);
}

void ZuPresetScan::hand (Found& piece)
{
    if (! piece.foldersKnown && piece.rows.empty() && piece.leftOut.empty())
        return;

    const std::lock_guard<std::mutex> sl (foundLock);
    if (piece.foldersKnown)
    {
        found.foldersKnown = true;
        found.folders = std::move (piece.folders);
        found.folderIdentities = std::move (piece.folderIdentities);
    }
    std::move (piece.rows.begin(), piece.rows.end(), std::back_inserter (found.rows));
    std::move (piece.leftOut.begin(), piece.leftOut.end(), std::back_inserter (found.leftOut));
    piece = {};
}

ZuPresetScan::Found ZuPresetScan::takeFound()
{
    const std::lock_guard<std::mutex> sl (foundLock);
    return std::exchange (found, {});
}

bool ZuPresetScan::lookAt (const ZuFilePath& file, ZuFileIdentity& identity, ZuFileStamp& stamp, bool& isRegular)
{
    struct stat st {};
    if (file.isEmpty() || ::stat (file.c_str(), &st) != 0)
        return false;
    identity = identityOf (st);
    stamp = stampOf (st);
    isRegular = S_ISREG (st.st_mode);
    return true;
}

//==============================================================================
std::shared_ptr<ZuPresetHeadCache> ZuPresetScan::cacheOf (ZuPresetDataBaseData& holder)
{
    if (holder.scanCache == nullptr)
        holder.scanCache = ZuPresetHeadCache::shared();
    return holder.scanCache;
}

void ZuPresetScan::scan (const juce::File& rootFolder, ZuPresetDataBaseData& holder)
{
    ZuPresetScan scan (rootFolder, cacheOf (holder), holder.scanLimits);
    scan.run();
    auto result = scan.takeFound();

    holder.clearDataBase();
    holder.folders = std::move (result.folders);
    holder.folderIdentities = std::move (result.folderIdentities);
    holder.rows = std::move (result.rows);
    for (size_t i = 0; i < holder.rows.size(); ++i)
        holder.rows[i].rowId = (int) i;
    holder.addLeftOut (result.leftOut);
    holder.scannedRoot = rootFolder;
    holder.scanCutShort = scan.wasCutShort();
    holder.scanComplete = true;
}
