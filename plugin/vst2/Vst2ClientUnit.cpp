// The framework's VST2 client, compiled here in place of its own unit so that its entry points
// take names of their own. Hosts reach it through Vst2DispatchGuard (plugin/Vst2DispatchGuard.cpp),
// which exports the names they look up and puts the guard in front of the dispatcher.
#define VSTPluginMain vantorFrameworkVstEntry
#define main_plugin vantorFrameworkMainAlias

// The client's alias keeps the assembler name "main"; weak, so the guarded "main" wins the link.
#pragma weak vantorFrameworkMainAlias

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp>

#include <functional>

// Defined with the editor (plugin/PluginEditor.cpp).
void vantorCloseEditorWindows (const juce::AudioPlayHead* instance);
bool vantorAnyEditorOpen() noexcept;
void vantorHostRefusedEditorSize (const juce::AudioPlayHead* instance, int width, int height);

// The host answered the editor's size request of the instance behind `effectObject` with 0.
void vantorEditorSizeRefused (void* effectObject, int width, int height)
{
    if (effectObject != nullptr && vantorAnyEditorOpen() && juce::MessageManager::existsAndIsCurrentThread())
        vantorHostRefusedEditorSize (static_cast<JuceVSTWrapper*> (effectObject), width, height);
}

// Closes every window the editor of the instance behind `effectObject` opened, on the message
// thread, before `request` (a host's editor close, open or unload) reaches the framework. The
// framework keeps an editor alive while any modal component exists and deletes it later from
// its own thread, after the host's window is gone; with nothing left open it deletes it at once.
// `holdDuringRequest`: the calling thread stays the message thread until the request is done,
// so nothing runs on the framework's own message thread in between (not for an unload, whose
// request may end the framework's message thread itself).
std::intptr_t vantorCloseEditorWindowsThen (void* effectObject, bool holdDuringRequest,
                                            const std::function<std::intptr_t()>& request)
{
    if (effectObject == nullptr || ! vantorAnyEditorOpen())
        return request();

    {
        juce::SharedResourcePointer<juce::HostDrivenEventLoop> messageThread;
        vantorCloseEditorWindows (static_cast<JuceVSTWrapper*> (effectObject));
        if (holdDuringRequest)
            return request();
    }
    return request();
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
