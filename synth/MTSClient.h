#pragma once

/** Per-instance microtuning client. While no tuning master is reachable every note keeps
    twelve-tone equal temperament with A4 = 440 Hz at note 69. */
class MTSClient
{
public:
    MTSClient();

    double noteFreqs[128];          // Hz, the client's own equal-tempered frequencies
    char scaleName[17];             // "12-TET"
    bool filterChannelOk = false;
    bool freqChannelOk = false;
    bool freqQueried = false;
};

/** Creates a client (never null). */
MTSClient* MTS_RegisterClient();

/** Releases a client made by MTS_RegisterClient; does nothing for null. */
void MTS_DeregisterClient (MTSClient* client);

/** Retuning factor of a note relative to twelve-tone equal temperament; 1 without a master.
    Safe to call on the audio thread. */
double MTS_RetuningAsRatio (MTSClient* client, char midinote, char midichannel);
