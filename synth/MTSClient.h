#pragma once

/** Per-instance microtuning client.

    A tuning master publishes a table of 128 note frequencies through a shared master library
    that lives in the same process; every client reads that table. While no master library is
    found, or its master is not connected, every note keeps twelve-tone equal temperament with
    A4 = 440 Hz at note 69.

    Where the master library is looked for: the file named by the environment variable
    VANTOR_MTS_LIBRARY when it is set and not empty (then only that file), otherwise libMTS.so
    in /usr/local/lib, /usr/lib and /usr/lib/x86_64-linux-gnu, in that order.

    When it is looked for: the process-wide connection (library handle, entry points and the
    master's table pointers) is made when the first client of the process registers, and
    dropped when the last one deregisters. A library installed, or VANTOR_MTS_LIBRARY changed,
    while clients exist is therefore seen by the clients registered after all of them are
    gone. Looking the library up at registration (on the thread that builds the processor)
    rather than while the shared object loads keeps file access out of static initialisation
    and lets a test choose the library by setting the variable before it registers. */
class MTSClient
{
public:
    MTSClient();

    double noteFreqs[128];           // Hz, the client's own equal-tempered frequencies, note n at index n
    char scaleName[17];              // the client's own scale name, "12-TET"
    bool filterChannelOk = false;    // a note-filter query named MIDI channel 0-15 (never made here)
    bool freqChannelOk = false;      // the last frequency query named MIDI channel 0-15
    bool freqQueried = false;        // a frequency query has been made
};

/** Creates a client (never null) and registers it with the master library when one is found.
    Message thread: may open the master library. */
MTSClient* MTS_RegisterClient();

/** Deregisters and destroys a client made by MTS_RegisterClient; does nothing for null.
    Message thread: closes the master library after the last client. */
void MTS_DeregisterClient (MTSClient* client);

/** Factor by which a note is retuned relative to twelve-tone equal temperament: the master's
    frequency of the note over its equal-tempered frequency while a master is connected, 1
    otherwise (exactly 1.0 for a null client). The note keeps its low seven bits, so -1 is
    note 127; channel -1 means "any channel". A table entry that is not a finite positive
    frequency counts as equal temperament for that note.
    Audio thread: no allocation, no lock, one call into the master library. */
double MTS_RetuningAsRatio (MTSClient* client, char midinote, char midichannel);
