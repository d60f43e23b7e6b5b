// The framework's VST2 client, compiled here in place of its own unit so that its entry points
// take names of their own. Hosts reach it through Vst2DispatchGuard (plugin/vst2/Vst2DispatchGuard.cpp),
// which exports the names they look up and puts the guard in front of the dispatcher.
#define VSTPluginMain vantorFrameworkVstEntry
#define main_plugin vantorFrameworkMainAlias

// The client's alias keeps the assembler name "main"; weak, so the guarded "main" wins the link.
#pragma weak vantorFrameworkMainAlias

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp>

#include <functional>
#include <vector>

// Defined with the editor (plugin/PluginEditor.cpp).
void vantorCloseEditorWindows (const juce::AudioPlayHead* instance);
bool vantorAnyEditorOpen() noexcept;
void vantorHostRefusedEditorSize (const juce::AudioPlayHead* instance, int width, int height);
void vantorFinishEditorEdits (const juce::AudioPlayHead* instance);
void vantorFinishPendingLoad (const juce::AudioPlayHead* instance);
void vantorFinishEditsBeforeState (const juce::AudioPlayHead* instance);
// Defined with the processor (plugin/PluginProcessor.cpp).
bool vantorStateOfInstance (const juce::AudioPlayHead* instance, bool onlyCurrentProgram, std::vector<char>& into);
bool vantorParameterTextOfInstance (const juce::AudioPlayHead* instance, int index, float value, juce::String& text);

namespace
{
// The instance behind `effectObject`, as the editor finds its own (by the play head), when an
// editor may be open and the caller is the message thread; null otherwise.
const juce::AudioPlayHead* instanceForEditor (void* effectObject)
{
    if (effectObject != nullptr && vantorAnyEditorOpen() && juce::MessageManager::existsAndIsCurrentThread())
        return static_cast<JuceVSTWrapper*> (effectObject);
    return nullptr;
}
} // namespace

// The host answered the editor's size request of the instance behind `effectObject` with 0.
void vantorEditorSizeRefused (void* effectObject, int width, int height)
{
    if (auto* instance = instanceForEditor (effectObject))
        vantorHostRefusedEditorSize (instance, width, height);
}

// The host closes the editor of the instance behind `effectObject`: what the musician started in
// it is finished now (as the message thread, inside the host's call).
void vantorFinishEditsBeforeEditorCloses (void* effectObject)
{
    if (auto* instance = instanceForEditor (effectObject))
        vantorFinishEditorEdits (instance);
}

// A preset load of the editor of the instance behind `effectObject` still waiting for its fade
// is made now (as the message thread, inside the host's call).
void vantorFinishPendingPresetLoad (void* effectObject)
{
    if (auto* instance = instanceForEditor (effectObject))
        vantorFinishPendingLoad (instance);
}

// The host takes the state of the instance behind `effectObject` while its editor is open:
// what the musician started in it is finished first (as the message thread, inside the call).
void vantorFinishEditsBeforeStateIsTaken (void* effectObject)
{
    if (auto* instance = instanceForEditor (effectObject))
        vantorFinishEditsBeforeState (instance);
}

// Runs `request` with the calling thread as the framework's message thread: the framework's own
// message thread, if it was running, is parked until the request is done (as the framework's
// entry and editor calls do themselves), and while any of its editors holds the host-driven
// event loop the caller takes the message thread from whichever host thread last had it. The
// guard (plugin/vst2/Vst2DispatchGuard.cpp) runs one such request at a time, so the caller is the only
// thread dispatching messages, and a wait for the message thread inside the request (closing an
// instance waits for it) ends at once instead of waiting for a host thread that may be waiting
// for the guard. Not for the close of the last instance: that ends the framework, and the parked
// message thread would be started again after it.
// `closeEditorWindowsFirst`: every window the editor of the instance behind `effectObject` opened
// is closed first. The framework keeps an editor alive while any modal component exists and
// deletes it later from its own thread, after the host's window is gone; with nothing left open
// it deletes it at once.
std::intptr_t vantorRunAsMessageThread (void* effectObject, bool closeEditorWindowsFirst,
                                        const std::function<std::intptr_t()>& request)
{
    juce::SharedResourcePointer<juce::HostDrivenEventLoop> hostDrivenEventLoop;
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    if (closeEditorWindowsFirst && effectObject != nullptr && vantorAnyEditorOpen())
        vantorCloseEditorWindows (static_cast<JuceVSTWrapper*> (effectObject));

    return request();
}

// The state of the instance behind `effectObject`, written by its processor into `into` (the
// taking thread's own buffer), not through the framework's one chunk per instance, which it
// frees again later from its own timer.
bool vantorTakeState (void* effectObject, bool onlyCurrentProgram, std::vector<char>& into)
{
    return effectObject != nullptr
        && vantorStateOfInstance (static_cast<JuceVSTWrapper*> (effectObject), onlyCurrentProgram, into);
}

// The text of parameter `index` of the instance behind `effectObject` at `value`, written into
// the host's `dest` as the framework writes a parameter's text (24 bytes and the terminator).
bool vantorParameterText (void* effectObject, int index, float value, char* dest)
{
    juce::String text;
    if (effectObject == nullptr || dest == nullptr
        || ! vantorParameterTextOfInstance (static_cast<JuceVSTWrapper*> (effectObject), index, value, text))
        return false;
    text.copyToUTF8 (dest, 24 + 1);
    return true;
}

// Runs `request` on the calling thread while nothing of the message thread's runs: with no editor
// open the framework's own message thread runs the timers and updates, and waits between two of
// its messages for as long as the request runs; while an editor holds the host-driven event loop
// that thread is parked, and only the holder of the guard's turn, which the caller holds,
// dispatches messages. The calling thread stays what it is (the audio thread is never made the
// message thread). Under the guard's turn, with an instance open: the instances hold the
// framework's message thread object, so looking at it here never starts one.
std::intptr_t vantorBesideTheMessageThread (const std::function<std::intptr_t()>& request)
{
    juce::SharedResourcePointer<juce::MessageThread> messageThread;
    if (! messageThread->isRunning() || juce::MessageManager::existsAndIsCurrentThread())
        return request();

    const juce::MessageManagerLock betweenTwoMessages;
    return request();
}

// Above 0 while this thread's passes over the framework's message queue stop at the messages
// that waited as they began (the framework's unit, as the project builds it, defines it).
namespace juce
{
extern thread_local int messagePassesStopAtWaiting;
}

// Dispatches the messages that wait as the call begins, with the calling thread as the message
// thread, as the host's idle call does, if the framework's own message thread is parked (while
// any of its editors holds the host-driven event loop); otherwise does nothing, as that thread
// dispatches them itself. The framework's own idle handling goes on until the queue is empty,
// and a host that sets parameters without pause from another thread posts the editor an update
// for every one: the idle call, and every host call waiting for the guard's lock (the close),
// never ended. Here a marker posted first closes the pass: what the host sends meanwhile waits
// for the next idle call (the framework's unit, as the project builds it, stops each of its
// passes over the queue at the messages that waited as it began while the thread asks for it,
// so none runs on for good). Only under the guard's lock, with an instance open: the instances
// hold the framework's message thread object, so looking at it here never starts one.
bool vantorDispatchWaitingMessages()
{
    juce::SharedResourcePointer<juce::MessageThread> messageThread;
    if (messageThread->isRunning())
        return false;

    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    const juce::ScopedValueSetter<int> passesStopAtWaiting (juce::messagePassesStopAtWaiting,
                                                            juce::messagePassesStopAtWaiting + 1);

    struct EndOfPass final : juce::MessageManager::MessageBase
    {
        void messageCallback() override { reached = true; }
        bool reached = false;   // (read and written on the message thread only)
    };
    const juce::ReferenceCountedObjectPtr<EndOfPass> end (new EndOfPass());
    if (! end->post())
        return true;   // the framework is shutting down: nothing to dispatch

    // Each framework pass handles at least the message at the front, so the marker is reached
    // after as many passes as messages waited before it, at most; a pass that finds nothing
    // (the marker already taken by a dispatch nested in one of the messages) ends it as well.
    while (! end->reached && juce::dispatchNextMessageOnSystemQueue (true))
        ;
    return true;
}

#include <dlfcn.h>

// Hosts differ in how they take an X error: some install a handler that counts it, others keep
// Xlib's default one, which ends the whole process. The editor's window lives inside the host's
// and can be gone before the editor hears of it (a host may destroy its window before closing
// the editor); the framework then still speaks to the dead window on its own connection to the
// server. While an editor may be open, errors on that connection are dropped here, and every
// other error goes on to the host's handler as before.
namespace
{
using XErrorHandlerFunction = int (*) (::Display*, XErrorEvent*);
using XSetErrorHandlerFunction = XErrorHandlerFunction (*) (XErrorHandlerFunction);

XErrorHandlerFunction hostXErrorHandler = nullptr;
bool editorXErrorHandlerInstalled = false;
void* x11Library = nullptr;   // held while the handler is installed: the framework unloads its own on shutdown

int dropEditorXErrors (::Display* display, XErrorEvent* event)
{
    if (auto* windowing = juce::XWindowSystem::getInstanceWithoutCreating())
        if (display == windowing->getDisplay())
            return 0;

    return hostXErrorHandler != nullptr ? hostXErrorHandler (display, event) : 0;
}

XSetErrorHandlerFunction setErrorHandlerFunction()
{
    return x11Library != nullptr ? reinterpret_cast<XSetErrorHandlerFunction> (dlsym (x11Library, "XSetErrorHandler"))
                                 : nullptr;
}
} // namespace

void vantorInstallEditorXErrorHandler()
{
    if (editorXErrorHandlerInstalled)
        return;

    // Only Xlib as already loaded (by the host or the framework); without it there is no X.
    x11Library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (auto setHandler = setErrorHandlerFunction())
    {
        hostXErrorHandler = setHandler (&dropEditorXErrors);
        editorXErrorHandlerInstalled = true;
    }
    else if (x11Library != nullptr)
    {
        dlclose (x11Library);
        x11Library = nullptr;
    }
}

void vantorRemoveEditorXErrorHandler()
{
    if (! editorXErrorHandlerInstalled)
        return;
    editorXErrorHandlerInstalled = false;

    // The host's handler comes back; one the host installed after ours stays in place.
    auto setHandler = setErrorHandlerFunction();
    const auto current = setHandler (hostXErrorHandler);
    if (current != &dropEditorXErrors)
        setHandler (current);
    hostXErrorHandler = nullptr;

    dlclose (x11Library);
    x11Library = nullptr;
}
