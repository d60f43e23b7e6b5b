#include "synth/MTSClient.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>

#include <dlfcn.h>

namespace
{
/** Equal-tempered frequency of note n in Hz, A4 = 440 Hz at note 69. */
double equalTemperedHz (int n) noexcept
{
    return 440.0 * std::exp ((n - 69) * std::log (2.0) / 12.0);
}

/** The process-wide connection to the tuning master's library, shared by every client. */
class mtsclientglobal
{
public:
    using VoidFn            = void (*)();
    using BoolFn            = bool (*)();
    using NoteFilterFn      = bool (*) (char note, char channel);
    using TableFn           = const double* (*)();
    using ChannelTableFn    = const double* (*) (char channel);
    using ChannelFlagFn     = bool (*) (char channel);
    using NameFn            = const char* (*)();

    mtsclientglobal()
    {
        for (int n = 0; n < 128; ++n)
            inverse12Tet[n] = std::exp ((69 - n) * std::log (2.0) / 12.0) / 440.0;
    }

    ~mtsclientglobal()
    {
        // A client still alive at unload may yet be asked for a ratio: keep its library mapped.
        if (clients == 0)
            unload();
    }

    mtsclientglobal (const mtsclientglobal&) = delete;
    mtsclientglobal& operator= (const mtsclientglobal&) = delete;

    /** Counts a new client; the first one opens the library and fetches the table pointers. */
    void addClient()
    {
        const std::lock_guard<std::mutex> guard (registrationLock);

        if (clients++ == 0)
        {
            load_lib();

            if (MTS_GetTuningTable != nullptr)
                masterTable = MTS_GetTuningTable();

            for (int c = 0; c < 16; ++c)
                channelTables[c] = MTS_GetMultiChannelTuningTable != nullptr ? MTS_GetMultiChannelTuningTable ((char) c) : nullptr;
        }

        if (MTS_RegisterClient != nullptr)
            MTS_RegisterClient();
    }

    /** Counts a client gone; the last one closes the library. */
    void removeClient()
    {
        const std::lock_guard<std::mutex> guard (registrationLock);

        if (MTS_DeregisterClient != nullptr)
            MTS_DeregisterClient();

        if (clients > 0 && --clients == 0)
            unload();
    }

    /** A master is connected: the library gave a table and says so. */
    bool isOnline() const noexcept
    {
        return masterTable != nullptr && MTS_HasMaster != nullptr && MTS_HasMaster();
    }

    // Entry points of the master library, null unless found.
    VoidFn MTS_RegisterClient = nullptr;
    VoidFn MTS_DeregisterClient = nullptr;
    BoolFn MTS_HasMaster = nullptr;
    NoteFilterFn MTS_ShouldFilterNote = nullptr;
    NoteFilterFn MTS_ShouldFilterNoteMultiChannel = nullptr;
    TableFn MTS_GetTuningTable = nullptr;
    ChannelTableFn MTS_GetMultiChannelTuningTable = nullptr;
    ChannelFlagFn MTS_UseMultiChannelTuning = nullptr;
    NameFn MTS_GetScaleName = nullptr;

    double inverse12Tet[128];                     // s, period of note n in equal temperament
    const double* masterTable = nullptr;          // Hz x 128, the master's table, read at every query
    const double* channelTables[16] = {};         // Hz x 128 per MIDI channel, null when not offered

private:
    /** Opens the first library that the environment or the usual folders offer and looks up
        the entry points by name; whatever is missing stays null. */
    void load_lib()
    {
        const char* named = std::getenv ("VANTOR_MTS_LIBRARY");

        if (named != nullptr && *named != '\0')
        {
            libHandle = dlopen (named, RTLD_NOW | RTLD_LOCAL);
        }
        else
        {
            for (const char* path : { "/usr/local/lib/libMTS.so", "/usr/lib/libMTS.so", "/usr/lib/x86_64-linux-gnu/libMTS.so" })
                if ((libHandle = dlopen (path, RTLD_NOW | RTLD_LOCAL)) != nullptr)
                    break;
        }

        if (libHandle == nullptr)
        {
            dlerror();   // leave no stale error text behind for the host
            return;
        }

        MTS_RegisterClient = find<VoidFn> ("MTS_RegisterClient");
        MTS_DeregisterClient = find<VoidFn> ("MTS_DeregisterClient");
        MTS_HasMaster = find<BoolFn> ("MTS_HasMaster");
        MTS_ShouldFilterNote = find<NoteFilterFn> ("MTS_ShouldFilterNote");
        MTS_ShouldFilterNoteMultiChannel = find<NoteFilterFn> ("MTS_ShouldFilterNoteMultiChannel");
        MTS_GetTuningTable = find<TableFn> ("MTS_GetTuningTable");
        MTS_GetMultiChannelTuningTable = find<ChannelTableFn> ("MTS_GetMultiChannelTuningTable");
        MTS_UseMultiChannelTuning = find<ChannelFlagFn> ("MTS_UseMultiChannelTuning");
        MTS_GetScaleName = find<NameFn> ("MTS_GetScaleName");
    }

    /** Forgets every entry point and table, then closes the library. */
    void unload()
    {
        MTS_RegisterClient = nullptr;
        MTS_DeregisterClient = nullptr;
        MTS_HasMaster = nullptr;
        MTS_ShouldFilterNote = nullptr;
        MTS_ShouldFilterNoteMultiChannel = nullptr;
        MTS_GetTuningTable = nullptr;
        MTS_GetMultiChannelTuningTable = nullptr;
        MTS_UseMultiChannelTuning = nullptr;
        MTS_GetScaleName = nullptr;
        masterTable = nullptr;
        std::fill (std::begin (channelTables), std::end (channelTables), nullptr);

        if (libHandle != nullptr)
            dlclose (libHandle);

        libHandle = nullptr;
    }

    template <typename Fn>
    Fn find (const char* name) const
    {
        return reinterpret_cast<Fn> (dlsym (libHandle, name));
    }

    void* libHandle = nullptr;   // the opened master library, null when none
    int clients = 0;             // registered clients of the process
    std::mutex registrationLock; // registration may come from several instances' threads
};

mtsclientglobal& global()
{
    static mtsclientglobal state;
    return state;
}

/** Frequency over the equal-tempered frequency of note n; a broken entry keeps the note in tune. */
double ratioOf (double hz, int n, const mtsclientglobal& g) noexcept
{
    return std::isfinite (hz) && hz > 0.0 ? hz * g.inverse12Tet[n] : 1.0;
}
} // namespace

MTSClient::MTSClient()
{
    for (int n = 0; n < 128; ++n)
        noteFreqs[n] = equalTemperedHz (n);

    std::strcpy (scaleName, "12-TET");
}

MTSClient* MTS_RegisterClient()
{
    auto* client = new MTSClient();
    global().addClient();
    return client;
}

void MTS_DeregisterClient (MTSClient* client)
{
    if (client == nullptr)
        return;

    global().removeClient();
    delete client;
}

double MTS_RetuningAsRatio (MTSClient* client, char midinote, char midichannel)
{
    if (client == nullptr)
        return 1.0;

    client->freqChannelOk = (midichannel & 0xF0) == 0;
    client->freqQueried = true;
    const int n = midinote & 0x7F;

    const auto& g = global();

    if (! g.isOnline())
        return ratioOf (client->noteFreqs[n], n, g);

    if (client->filterChannelOk && client->freqChannelOk && g.MTS_UseMultiChannelTuning != nullptr
        && g.MTS_UseMultiChannelTuning (midichannel) && g.channelTables[midichannel & 0x0F] != nullptr)
        return ratioOf (g.channelTables[midichannel & 0x0F][n], n, g);

    return ratioOf (g.masterTable[n], n, g);
}
