#include "plugin/ZuMidiLearnHandler.h"

ZuMidiLearnHandler::ZuMidiLearnHandler()
{
    prepare();
}

void ZuMidiLearnHandler::prepare()
{
    menuCcMap.clearQuick();
    for (int i = 0; i < 128; ++i)
        menuCcMap.add ({});
}

void ZuMidiLearnHandler::timerCallback()
{
    stopTimer();
    menuLearnArmed = false;
}
