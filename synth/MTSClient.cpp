#include "synth/MTSClient.h"

#include <cmath>
#include <cstring>

MTSClient::MTSClient()
{
    for (int n = 0; n < 128; ++n)
        noteFreqs[n] = 440.0 * std::exp ((n - 69) * std::log (2.0) / 12.0);

    std::strcpy (scaleName, "12-TET");
}

MTSClient* MTS_RegisterClient()
{
    return new MTSClient();
}

void MTS_DeregisterClient (MTSClient* client)
{
    delete client;
}

double MTS_RetuningAsRatio (MTSClient* client, char, char)
{
    if (client != nullptr)
        client->freqQueried = true;

    return 1.0;
}
