#pragma once

#include "gui/foundation/ShownInPanelWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiFxArpData;
class ZuMidiFX_ArpSeq;

/** A marker over the step an arpeggiator layer is playing, hidden while it plays nothing. It
    polls the engine's current step (timer 0) only while it is shown in the editor and enabled;
    a housekeeping timer (2), itself running only while shown, checks that condition again. */
class Arp_StepLedPanel : public juce::Component,
                         public juce::MultiTimer
{
public:
    static constexpr int pollTimer = 0, housekeepingTimer = 2;
    static constexpr int pollMs = 40, housekeepingMs = 500;

    Arp_StepLedPanel (ZuMidiFX_ArpSeq* owner, MidiFxArpData& data, int unitIndex);
    ~Arp_StepLedPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void enablementChanged() override;
    void timerCallback (int id) override;

    void setBaseBoundsList (const juce::RectangleList<int>& cells);
    void updatePos();
    void setColorMode (int mode);
    void setColours (juce::Colour background, juce::Colour marker);

    bool isMarkerShown() const { return marker.isVisible(); }
    juce::Rectangle<float> getMarkerBounds() const { return markerRect; }

private:
    void takeGeometry();
    void shownChanged (bool shown);
    void checkPolling();

    MidiFxArpData& data;
    const int unitIndex;
    juce::Array<juce::Rectangle<int>> cells;
    float markerY = 0, markerW = 0, markerH = 0;
    juce::Rectangle<float> markerRect;
    juce::Colour background { 0xff202020 }, markerColour { 0xff202020 };
    int lastStep = -1;
    int skinMode = 0;
    juce::DrawableRectangle marker;
    ShownInPanelWatcher shownWatcher { *this, [this] (bool shown) { shownChanged (shown); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Arp_StepLedPanel)
};
