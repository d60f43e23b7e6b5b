#pragma once

#include "model/MidiFxDataModelBase.h"
#include <array>
#include <atomic>

/** Settings of the scaler: the root, the root-shift mode and the twelve-entry scale map.
    A parsed map waits in `scaleMap` with `mapChanged` set until the engine exchanges it out
    under `modelLock` at the start of its next block. The model listens to the scale tree handle it
    is given and applies a changed property's text as a scale string. */
class MidiFxScaleData : public MidiFxDataModelBase,
                        private juce::ValueTree::Listener
{
public:
    explicit MidiFxScaleData (juce::ValueTree scaleTree);
    ~MidiFxScaleData() override;

    void createParamMap() override;
    void setParamValAt (int position, float value) override;
    void updateVtState() override;

    /** Stores and parses "SCALE:" followed by up to twelve integers (each -1 = mute, or
        0..12 semitones above the root). Entries without a number keep their own pitch class.
        The same text arriving twice is parsed once. */
    void setNewScaleWithString (const juce::String& scaleText);

    std::atomic<float> root { 0.0f };         // root key as a pitch class, 0..11
    std::atomic<bool> rootShift { false };    // the map works on absolute pitch classes
    /** Reads a scale text as the engine plays it: the first six characters are skipped unread,
        the rest splits at each space, tab or line end, each token is an optional sign and leading
        digits (none: 0), above 12 reads 12 and below 0 reads -1; entries without a token keep
        their own pitch class. The editor's map grid reads texts through this too. */
    static std::array<int, 12> parseScaleText (const juce::String& scaleText) noexcept;

    std::atomic<bool> mapChanged { true };    // `scaleMap` holds a map not yet taken over
    std::atomic<bool> rootChanged { true };   // `root` not yet taken over
    int scaleMap[12] { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };   // hand-over slot, under modelLock
    juce::String scaleString;                 // the last text accepted, under modelLock

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::ValueTree scaleVt;
};
