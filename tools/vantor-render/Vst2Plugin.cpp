/*
 * Loads one VST 2 plug-in from a shared object, drives it through its dispatcher and answers its
 * callbacks. The constructor vets the file, claims the global host slot, calls the entry point and
 * sends effOpen; unload undoes as much of that as has happened, for the destructor and a failed
 * constructor alike. For each block sendEvents goes before process, since it also records the
 * frame from which the plug-in's own note-ons are dated. Callbacks may arrive on other threads, so
 * the results they leave are atomic or behind noteOnsLock, and callers collect them by polling.
 */
#include "tools/vantor-render/Vst2Plugin.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace vantor::render
{
namespace
{
// The callback may be called from the entry point, before the AEffect is known, and from
// the plug-in's own threads; it finds its host here.
std::atomic<Vst2Plugin*> activeHost { nullptr };

// Set while the render thread is inside processReplacing, for audioMasterGetCurrentProcessLevel.
thread_local bool insideProcess = false;

constexpr const char* hostName = "Vantor Render Host";

// sendEvents lays a VstEvents over an array of pointers and puts the first event pointer in slot
// 2; the build stops where the header has another size.
static_assert (offsetof (vst2::VstEvents, events) == 2 * sizeof (vst2::VstEvent*),
               "VstEvents header must span two pointer slots");

[[noreturn]] void refuse (const std::string& path, const std::string& why)
{
    throw std::runtime_error ("cannot load plug-in '" + path + "': " + why);
}

/** Refuses anything but a 64-bit ELF shared object before dlopen gets to see it. */
void checkSharedObject (const std::string& path)
{
    struct stat st {};

    if (::stat (path.c_str(), &st) != 0)
        refuse (path, std::strerror (errno));

    if (! S_ISREG (st.st_mode))
        refuse (path, "not a regular file");

    std::unique_ptr<std::FILE, int (*) (std::FILE*)> f (std::fopen (path.c_str(), "rb"), &std::fclose);

    if (f == nullptr)
        refuse (path, std::strerror (errno));

    // Eighteen bytes reach just past the ELF identification (16 bytes) to the two-byte object type
    // behind it.
    unsigned char ident[18] {};
    const auto n = std::fread (ident, 1, sizeof (ident), f.get());

    // The literal is split because the hex escape would otherwise take the E as another digit.
    if (n < sizeof (ident) || std::memcmp (ident, "\x7f" "ELF", 4) != 0)
        refuse (path, "not a shared object (no ELF header)");

    if (ident[4] != 2)
        refuse (path, "not a 64-bit shared object");

    // Byte 5 gives the file's byte order, so the type is put together accordingly: bytes 03 00 in
    // a little-endian file give 3, the shared object type.
    const auto type = ident[5] == 1 ? (ident[16] | (ident[17] << 8)) : ((ident[16] << 8) | ident[17]);

    if (type != 3)
        refuse (path, "an ELF file but not a shared object");
}

bool copyHostString (void* ptr, const char* text)
{
    if (ptr == nullptr)
        return false;

    // The interface gives the host 64 bytes for these strings.
    std::snprintf (static_cast<char*> (ptr), vst2::kVstMaxVendorStrLen, "%s", text);
    return true;
}
} // namespace

Vst2Plugin::Vst2Plugin (const std::string& path)
{
    // This runs before the slot is claimed, so a refused file leaves nothing to undo.
    checkSharedObject (path);

    Vst2Plugin* expected = nullptr;

    // The slot is claimed before the entry point runs, because the plug-in may call back from
    // inside it. The throw stays outside the try block: unload has nothing to release for an
    // object that never got the slot.
    if (! activeHost.compare_exchange_strong (expected, this))
        throw std::logic_error ("only one plug-in can be loaded at a time");

    try
    {
        // Clears any older error, so that the text read after a failed dlopen belongs to that
        // call.
        dlerror();
        library = ::dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

        if (library == nullptr)
        {
            const char* err = dlerror();
            refuse (path, err != nullptr ? err : "dlopen failed");
        }

        using EntryPoint = vst2::AEffect* (*) (vst2::audioMasterCallback);
        auto* symbol = ::dlsym (library, "VSTPluginMain");

        if (symbol == nullptr)
            symbol = ::dlsym (library, "main");

        if (symbol == nullptr)
            refuse (path, "no VSTPluginMain or main entry point; not a VST 2 plug-in");

        auto entry = reinterpret_cast<EntryPoint> (symbol);
        aeffect = entry (&Vst2Plugin::hostCallback);

        if (aeffect == nullptr)
            refuse (path, "the entry point returned no AEffect");

        if (aeffect->magic != vst2::kEffectMagic)
        {
            char hex[16];
            std::snprintf (hex, sizeof (hex), "0x%08x", static_cast<unsigned> (aeffect->magic));
            aeffect = nullptr; // not ours to touch any more
            refuse (path, std::string ("the AEffect has the wrong magic ") + hex + " (expected 'VstP')");
        }

        if (aeffect->dispatcher == nullptr || aeffect->setParameter == nullptr || aeffect->getParameter == nullptr)
        {
            aeffect = nullptr;
            refuse (path, "the AEffect lacks its dispatcher or parameter functions");
        }

        // The flag is set only after effOpen returns, so unload sends effClose only to a plug-in
        // that was opened.
        dispatch (vst2::effOpen);
        opened = true;
    }
    catch (...)
    {
        // The destructor does not run for a half-built object, so the library and the host slot
        // are released here.
        unload();
        throw;
    }
}

Vst2Plugin::~Vst2Plugin()
{
    unload();
}

// Works from any stage of loading, as each step checks its own flag or pointer. The order matters:
// processing stops before effClose, and dlclose comes last because the dispatcher's code lives in
// the library.
void Vst2Plugin::unload() noexcept
{
    if (resumed)
    {
        dispatch (vst2::effStopProcess);
        dispatch (vst2::effMainsChanged, 0, 0);
        resumed = false;
    }

    if (opened)
    {
        dispatch (vst2::effClose);
        opened = false;
    }

    aeffect = nullptr;

    if (library != nullptr)
    {
        ::dlclose (library);
        library = nullptr;
    }

    Vst2Plugin* self = this;
    // Clears the slot only if it holds this object; from here on a late callback finds no host and
    // gets 0.
    activeHost.compare_exchange_strong (self, nullptr);
}

std::intptr_t Vst2Plugin::dispatch (int opcode, int index, std::intptr_t value, void* ptr, float opt)
{
    return aeffect->dispatcher (aeffect, opcode, index, value, ptr, opt);
}

std::string Vst2Plugin::dispatchString (int opcode, int index)
{
    // Far larger than the interface's limits: plug-ins often write past them.
    char buffer[1024] {};
    dispatch (opcode, index, 0, buffer);
    // The buffer starts zeroed, so a plug-in that writes nothing gives an empty string, and this
    // last zero ends a text that fills it.
    buffer[sizeof (buffer) - 1] = 0;
    return buffer;
}

void Vst2Plugin::prepare (double sampleRate, int maxBlockSize)
{
    // Stored before the dispatches, so a plug-in that asks for the rate or block size while
    // handling them already gets the new values.
    currentSampleRate = sampleRate;
    currentBlockSize = maxBlockSize;
    dispatch (vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate));
    dispatch (vst2::effSetBlockSize, 0, maxBlockSize);
}

void Vst2Plugin::resume()
{
    if (resumed)
        return;

    // The transport restarts before the plug-in is switched on, so a time query made during the
    // switch sees the new run.
    hostTransport.restart();
    dispatch (vst2::effMainsChanged, 0, 1);
    dispatch (vst2::effStartProcess);
    resumed = true;
}

void Vst2Plugin::suspend()
{
    if (! resumed)
        return;

    dispatch (vst2::effStopProcess);
    dispatch (vst2::effMainsChanged, 0, 0);
    resumed = false;
}

void Vst2Plugin::sendEvents (std::span<const ScheduledMidiEvent> events, std::int64_t blockStart)
{
    // Set even when there are no events, as note-ons the plug-in sends during this block are dated
    // from it.
    outputBlockStart = blockStart;
    if (events.empty())
        return;

    // Both arrays get their full size before the loop: the block stores addresses of elements,
    // which growth would invalidate. They are members so that those addresses outlive this call.
    midiEvents.assign (events.size(), vst2::VstMidiEvent {});
    // Two slots hold the header, and at least two more follow because VstEvents itself declares
    // two event pointers.
    eventsBlock.assign (2 + std::max<std::size_t> (events.size(), 2), nullptr);

    for (std::size_t i = 0; i < events.size(); ++i)
    {
        auto& m = midiEvents[i];
        m.type = vst2::kVstMidiType;
        m.byteSize = static_cast<vst2::VstInt32> (sizeof (vst2::VstMidiEvent));
        // Offsets are kept inside the block: with start 512 and size 512, frame 1000 becomes 488,
        // a frame before 512 becomes 0 and one past the end becomes 511.
        m.deltaFrames = static_cast<vst2::VstInt32> (std::clamp<std::int64_t> (events[i].frame - blockStart, 0,
                                                                                 std::max (0, currentBlockSize - 1)));

        for (std::size_t b = 0; b < events[i].size; ++b)
            m.midiData[b] = static_cast<char> (events[i].bytes[b]);

        eventsBlock[2 + i] = reinterpret_cast<vst2::VstEvent*> (&m);
    }

    auto* header = reinterpret_cast<vst2::VstEvents*> (eventsBlock.data());
    header->numEvents = static_cast<vst2::VstInt32> (events.size());
    header->reserved = 0;

    dispatch (vst2::effProcessEvents, 0, 0, header);
}

void Vst2Plugin::process (float** inputs, float** outputs, int numFrames)
{
    // The flag is per thread, so a plug-in thread asking for its process level meanwhile is still
    // told it is a user thread.
    insideProcess = true;
    aeffect->processReplacing (aeffect, inputs, outputs, numFrames);
    insideProcess = false;
}

std::vector<std::uint8_t> Vst2Plugin::getChunk()
{
    void* data = nullptr;
    const auto size = dispatch (vst2::effGetChunk, 0, 0, &data);

    if (size <= 0 || data == nullptr)
        throw std::runtime_error ("the plug-in returned no state chunk");

    const auto* bytes = static_cast<const std::uint8_t*> (data);
    // The chunk's memory belongs to the plug-in, so the caller gets a copy.
    return { bytes, bytes + size };
}

void Vst2Plugin::setChunk (std::span<const std::uint8_t> chunk)
{
    // The plug-in receives a non-const pointer; give it a copy it may scribble on.
    std::vector<std::uint8_t> copy (chunk.begin(), chunk.end());
    dispatch (vst2::effSetChunk, 0, static_cast<std::intptr_t> (copy.size()), copy.data());
}

std::vector<int> Vst2Plugin::noteOnKeysFromPlugin() const
{
    // The list is copied under the lock, as a callback may append to it at the same moment.
    const std::scoped_lock sl (noteOnsLock);
    return noteOnKeysOut;
}

std::vector<std::pair<std::int64_t, int>> Vst2Plugin::noteOnsFromPlugin() const
{
    const std::scoped_lock sl (noteOnsLock);
    return noteOnsOut;
}

bool Vst2Plugin::takeEditorSizeRequest (int& width, int& height)
{
    // Reading and clearing are one step, so a request is handed out once and one arriving
    // meanwhile is not lost. Only the latest is kept: a newer size overwrites an unread one.
    const auto packed = requestedEditorSize.exchange (-1);

    if (packed < 0)
        return false;

    width = static_cast<int> (packed >> 32);
    height = static_cast<int> (packed & 0xffffffff);
    return true;
}

std::intptr_t Vst2Plugin::hostCallback (vst2::AEffect*, vst2::VstInt32 opcode, vst2::VstInt32 index,
                                        vst2::VstIntPtr value, void* ptr, float)
{
    // Answered without a host, so the version query works whether or not a plug-in holds the slot.
    if (opcode == vst2::audioMasterVersion)
        return kVstVersion;

    auto* host = activeHost.load();
    return host != nullptr ? host->answer (opcode, index, value, ptr) : 0;
}

std::intptr_t Vst2Plugin::answer (vst2::VstInt32 opcode, vst2::VstInt32 index, vst2::VstIntPtr value, void* ptr)
{
    switch (opcode)
    {
        case vst2::audioMasterGetSampleRate:
            return static_cast<std::intptr_t> (currentSampleRate);

        case vst2::audioMasterGetBlockSize:
            return currentBlockSize;

        case vst2::audioMasterGetTime:
        {
            // Each thread gets its own copy, valid until its next query.
            thread_local vst2::VstTimeInfo timeInfo;
            timeInfo = hostTransport.timeInfo (value);
            return reinterpret_cast<std::intptr_t> (&timeInfo);
        }

        case vst2::audioMasterProcessEvents:
        {
            if (const auto* events = static_cast<const vst2::VstEvents*> (ptr))
            {
                // This counts events of every type, while midiEventsOut counts only MIDI ones; a
                // negative count adds nothing and skips the loop.
                eventsOut += std::max (0, events->numEvents);

                for (int i = 0; i < events->numEvents; ++i)
                {
                    if (events->events[i] == nullptr || events->events[i]->type != vst2::kVstMidiType)
                        continue;

                    ++midiEventsOut;
                    const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*> (events->events[i]);
                    const auto status = static_cast<unsigned char> (midi->midiData[0]);
                    // A note-on with velocity 0 means note-off in MIDI, so it is not recorded.
                    if ((status & 0xf0) == 0x90 && midi->midiData[2] != 0)
                    {
                        const std::scoped_lock sl (noteOnsLock);
                        noteOnKeysOut.push_back (midi->midiData[1] & 0x7f);
                        // The offset is relative to the block: start 1024 and deltaFrames 10 give
                        // frame 1034.
                        noteOnsOut.emplace_back (outputBlockStart + midi->deltaFrames, midi->midiData[1] & 0x7f);
                    }
                }
            }
            return 1;
        }

        case vst2::audioMasterCanDo:
        {
            if (ptr == nullptr)
                return 0;

            static constexpr const char* supported[] { "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents",
                                                       "receiveVstMidiEvent", "sizeWindow", "sendVstTimeInfo" };
            const auto* asked = static_cast<const char*> (ptr);

            for (const auto* s : supported)
                if (std::strcmp (asked, s) == 0)
                    return 1;

            return 0;
        }

        case vst2::audioMasterGetVendorString:
        case vst2::audioMasterGetProductString:
            return copyHostString (ptr, hostName) ? 1 : 0;

        case vst2::audioMasterGetCurrentProcessLevel:
            return insideProcess ? vst2::kVstProcessLevelRealtime : vst2::kVstProcessLevelUser;

        case vst2::audioMasterSizeWindow:
            // The width comes in index and the height in value. Sizes outside 1 to 16384 are
            // turned down before either counter moves.
            if (index <= 0 || value <= 0 || index > 16384 || value > 16384)
                return 0;

            ++sizeRequests;
            if (refuseEditorSizes)
            {
                ++sizesRefused;
                return 0;
            }

            // The size is only stored here, for takeEditorSizeRequest to collect. Both halves are
            // positive, so a packed size cannot be mistaken for the -1 that means none.
            requestedEditorSize = (static_cast<std::int64_t> (index) << 32) | static_cast<std::int64_t> (value);
            return 1;

        case vst2::audioMasterWantMidi:
        case vst2::audioMasterBeginEdit:
        case vst2::audioMasterEndEdit:
        case vst2::audioMasterUpdateDisplay:
        case vst2::audioMasterIOChanged:
            return 1;

        case vst2::audioMasterAutomate:
        default:
            return 0;
    }
}
} // namespace vantor::render
