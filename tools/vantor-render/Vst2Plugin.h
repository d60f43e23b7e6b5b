#pragma once

#include "tools/vantor-render/HostTransport.h"
#include "tools/vantor-render/MidiEventQueue.h"
#include "tools/vantor-render/Vst2Interface.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <mutex>
#include <vector>

namespace vantor::render
{
/** One loaded VST 2.4 plug-in and the host side of its callback.

    The constructor loads the shared object, checks it (a 64-bit ELF shared object with a
    VSTPluginMain or main entry point returning an AEffect with the right magic) and sends
    effOpen; any fault throws std::runtime_error with a message meant for the user. The
    destructor suspends, sends effClose and unloads. Only one plug-in is loaded at a time, as
    the callback has to find its host before the plug-in's AEffect is known. */
class Vst2Plugin
{
public:
    explicit Vst2Plugin (const std::string& path);
    ~Vst2Plugin();

    Vst2Plugin (const Vst2Plugin&) = delete;
    Vst2Plugin& operator= (const Vst2Plugin&) = delete;

    vst2::AEffect& effect() noexcept { return *aeffect; }

    /** A plain dispatcher call. */
    std::intptr_t dispatch (int opcode, int index = 0, std::intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

    /** A dispatcher call that fills a text buffer (names, labels, displays). */
    std::string dispatchString (int opcode, int index = 0);

    /** Sends effSetSampleRate (Hz) and effSetBlockSize (samples); call while suspended. */
    void prepare (double sampleRate, int maxBlockSize);

    /** effMainsChanged 1 then effStartProcess; the transport restarts. */
    void resume();

    /** effStopProcess then effMainsChanged 0. */
    void suspend();

    bool isResumed() const noexcept { return resumed; }

    /** Sends the events of one block through effProcessEvents with their offsets inside the
        block. The events stay valid until the next call, as the interface requires. */
    void sendEvents (std::span<const ScheduledMidiEvent> events, std::int64_t blockStart);

    /** processReplacing for one block of at most the prepared block size. */
    void process (float** inputs, float** outputs, int numFrames);

    /** The plug-in's whole state (effGetChunk, bank) and its restoration (effSetChunk). */
    std::vector<std::uint8_t> getChunk();
    void setChunk (std::span<const std::uint8_t> chunk);

    HostTransport& transport() noexcept { return hostTransport; }

    double sampleRate() const noexcept { return currentSampleRate; }
    int blockSize() const noexcept { return currentBlockSize; }

    /** Events the plug-in sent to the host through audioMasterProcessEvents. */
    std::int64_t eventsFromPlugin() const noexcept { return eventsOut.load(); }
    std::int64_t midiEventsFromPlugin() const noexcept { return midiEventsOut.load(); }

    /** Keys of the note-ons the plug-in sent, in the order they arrived. */
    std::vector<int> noteOnKeysFromPlugin() const;
    /** Every note-on the plug-in sent back, as (frame, key) in the order it sent them. */
    std::vector<std::pair<std::int64_t, int>> noteOnsFromPlugin() const;

    /** The latest editor size asked for through audioMasterSizeWindow, once. */
    bool takeEditorSizeRequest (int& width, int& height);

    /** Whether the host answers audioMasterSizeWindow with 0 and keeps the window as it is, as
        some hosts do (it still says it can do "sizeWindow"). */
    void setRefusingEditorSizes (bool refuse) noexcept { refuseEditorSizes = refuse; }
    std::int64_t editorSizesRefused() const noexcept { return sizesRefused.load(); }
    /** How many sizes the editor has asked for so far, granted or refused. */
    std::int64_t editorSizeRequests() const noexcept { return sizeRequests.load(); }

private:
    static std::intptr_t hostCallback (vst2::AEffect* effect, vst2::VstInt32 opcode, vst2::VstInt32 index,
                                       vst2::VstIntPtr value, void* ptr, float opt);
    std::intptr_t answer (vst2::VstInt32 opcode, vst2::VstInt32 index, vst2::VstIntPtr value, void* ptr);
    void unload() noexcept;

    void* library = nullptr;
    vst2::AEffect* aeffect = nullptr;
    bool opened = false;
    bool resumed = false;
    double currentSampleRate = 48000.0;
    int currentBlockSize = 512;

    HostTransport hostTransport;

    std::vector<vst2::VstMidiEvent> midiEvents;
    std::vector<vst2::VstEvent*> eventsBlock; // a VstEvents header followed by the pointers

    std::atomic<std::int64_t> eventsOut { 0 };
    std::atomic<std::int64_t> midiEventsOut { 0 };
    mutable std::mutex noteOnsLock;
    std::vector<int> noteOnKeysOut;
    std::vector<std::pair<std::int64_t, int>> noteOnsOut;   // (frame, key)
    std::atomic<std::int64_t> outputBlockStart { 0 };        // first frame of the block being processed
    std::atomic<std::int64_t> requestedEditorSize { -1 }; // width << 32 | height, -1 = none
    std::atomic<bool> refuseEditorSizes { false };
    std::atomic<std::int64_t> sizesRefused { 0 };
    std::atomic<std::int64_t> sizeRequests { 0 };
};
} // namespace vantor::render
