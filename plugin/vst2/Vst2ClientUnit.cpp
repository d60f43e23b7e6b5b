// The framework's VST2 client, compiled here in place of its own unit so that its entry points
// take names of their own. Hosts reach it through Vst2DispatchGuard (plugin/Vst2DispatchGuard.cpp),
// which exports the names they look up and puts the guard in front of the dispatcher.
#define VSTPluginMain vantorFrameworkVstEntry
#define main_plugin vantorFrameworkMainAlias

// The client's alias keeps the assembler name "main"; weak, so the guarded "main" wins the link.
#pragma weak vantorFrameworkMainAlias

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp>
