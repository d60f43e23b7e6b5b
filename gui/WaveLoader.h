/*
 * A bare component that accepts its constructor arguments and keeps none of them.
 */
#pragma once
#include "gui/ZuGuiBase.h"
class VecUnitWavePanel;
class WaveLoader : public juce::Component
{
public:
    WaveLoader (int, int, juce::ValueTree, VecUnitWavePanel&) {}
};
