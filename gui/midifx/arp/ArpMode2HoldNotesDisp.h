#pragma once

#include "gui/foundation/ShownInPanelWatcher.h"
#include "gui/foundation/Vantor_ColorTheme.h"
#include "gui/midifx/arp/MidiNoteTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class MidiFxArpData;
class ZuMidiFX_ArpSeq;

/** The names of the (up to four) lowest notes an arpeggiator layer holds, the lowest at the
    bottom, in the rows of the note grid beside it. Polls the engine (timers 0 and 1) only while
    it is shown in the editor and enabled; a housekeeping timer (2), itself running only while
    shown, checks that condition again. */
class ArpMode2HoldNotesDisp : public juce::Component,
                              public juce::MultiTimer
{
public:
    static constexpr int takeOverTimer = 0, repaintTimer = 1, housekeepingTimer = 2;
    static constexpr int pollMs = 60, housekeepingMs = 1000;

    ArpMode2HoldNotesDisp (ZuMidiFX_ArpSeq* owner, int unitIndex, MidiFxArpData& data);
    ~ArpMode2HoldNotesDisp() override;

    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int id) override;
    void setColorMode (int mode);

    const std::vector<int>& getNotes() const noexcept { return notes; }
    /** Cell 0 is the bottom row. */
    juce::Rectangle<float> getCell (int index) const { return cells[index]; }
    juce::String getNoteName (int note) const { return table->name (note); }

private:
    void shownChanged (bool shown);
    void checkPolling();

    juce::SharedResourcePointer<MidiNoteTable> table;
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    bool newNotes = false, drawNames = true;
    const int unitIndex;
    int skinMode = 0;
    juce::Array<juce::Rectangle<float>> cells;
    MidiFxArpData& data;
    std::vector<int> notes;
    ShownInPanelWatcher shownWatcher { *this, [this] (bool shown) { shownChanged (shown); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpMode2HoldNotesDisp)
};
