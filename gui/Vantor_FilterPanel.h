#pragma once

#include "gui/FiltInputButton.h"

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

class SynthGlobalData; class FilterData;

/** The two filters. A stand-in with its final shape: it shows nothing yet. */
class Vantor_FilterPanel : public ZuGuiBase
{
public:
    Vantor_FilterPanel (SynthGlobalData&, FilterData&);
    ~Vantor_FilterPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void presetChanged();
    void reset();
    /** Redraws the response curve of filter index 0 or 1. */
    virtual void updateFiltGraph (int filterIndex);
    /** Re-applies the enabling rules after a filter type changed. */
    virtual void filtTypeChanged();

    int headerHeight = 0;   // set by the upper panel before each layout
    FiltInputButton filterInput1, filterInput2;   // the input selectors of the first and second filter

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_FilterPanel)
};
