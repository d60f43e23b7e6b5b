#pragma once

#include "model/ZuDataModelBase.h"
#include "model/RelaxedAtomic.h"
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>
#include <array>
#include <atomic>
#include <tuple>

/** Parameter mirror of the dual filter (26 parameters per filter and 11 shared ones), the flags
    that say which modulation slots are in use, and the display exchange through which the
    filter engines and the synthesiser tell the editor's filter display what to draw.

    Parameter fields are relaxed atomics written by whichever thread changed the parameter and
    read by the engines each block. Only the display records cross under `displayLock`; the flags
    `displayTick` (raised by the 150 ms timer, consumed by the idle display update) and
    `displayChanged` (raised by display writers, cleared by the display) are atomic. */
class FilterData : public ZuDataModelBase,
                   private juce::MultiTimer
{
public:
    static constexpr int idsPerFilter = 26;     // IDs listed per filter
    static constexpr int numIds = 63;           // two filters and 11 shared IDs

    /** What the display draws for one filter: mode code (0 off, 1-3 low-pass 12/18/24 dB,
        4 band-pass, 5-7 high-pass 12/18/24 dB), cutoff position 0..1, resonance position 0..1,
        filter index 0-1. */
    using DisplayState = std::tuple<int, float, float, int>;

    /** One filter; "N" in a name stands for the filter number of the record. */
    struct FilterUnitData
    {
        RelaxedAtomic<int> synth_filterN_type { 0 };  // 0 off, 1 low-pass, 2 band-pass, 3 high-pass
        RelaxedAtomic<int> synth_filterN_pole { 0 };  // 0, 1, 2: 12, 18, 24 dB per octave

        RelaxedAtomic<float> synth_filterN_cf { 0.9f };            // normalised cutoff 0..1
        RelaxedAtomic<float> synth_filterN_cf_moddep1 { 0.0f };    // slot depths -1..1
        RelaxedAtomic<float> synth_filterN_cf_moddep2 { 0.0f };
        RelaxedAtomic<float> synth_filterN_cf_moddep3 { 0.0f };
        RelaxedAtomic<int> synth_filterN_cf_modsrc1 { 0 };         // slot sources 0 none, 1-23
        RelaxedAtomic<int> synth_filterN_cf_modsrc2 { 0 };
        RelaxedAtomic<int> synth_filterN_cf_modsrc3 { 0 };
        std::array<RelaxedAtomic<bool>, 3> synth_filterN_cf_slotActive {}; // cutoff slot k in use
        RelaxedAtomic<bool> synth_filterN_cf_modActive { false };  // any cutoff slot in use

        RelaxedAtomic<float> synth_filterN_reso { 0.0f };  // resonance 0..1
        RelaxedAtomic<float> synth_filterN_reso_moddep1 { 0.0f };
        RelaxedAtomic<float> synth_filterN_reso_moddep2 { 0.0f };
        RelaxedAtomic<int> synth_filterN_reso_modsrc1 { 0 };
        RelaxedAtomic<int> synth_filterN_reso_modsrc2 { 0 };
        RelaxedAtomic<bool> synth_filterN_reso_modActive { false };

        RelaxedAtomic<float> synth_filterN_modenv { 0.0f };  // envelope amount -1..1
        RelaxedAtomic<float> synth_filterN_modenv_moddep1 { 0.0f };
        RelaxedAtomic<float> synth_filterN_modenv_moddep2 { 0.0f };
        RelaxedAtomic<int> synth_filterN_modenv_modsrc1 { 0 };
        RelaxedAtomic<int> synth_filterN_modenv_modsrc2 { 0 };
        RelaxedAtomic<bool> synth_filterN_modenv_modActive { false };

        RelaxedAtomic<float> synth_filterN_key { 0.0f };    // key tracking 0..1
        RelaxedAtomic<float> synth_filterN_drive { 0.0f };  // drive 0..1
        RelaxedAtomic<int> synth_filterN_envsrc { 0 };      // envelope feeding the amount, 0-3 for Env1-Env4
        RelaxedAtomic<bool> synth_filterN_osc1in { true };  // input selectors: oscillators 1-3 and noise
        RelaxedAtomic<bool> synth_filterN_osc2in { true };
        RelaxedAtomic<bool> synth_filterN_osc3in { true };
        RelaxedAtomic<bool> synth_filterN_noizin { true };

        DisplayState displayState { 0, 1.0f, 0.0f, 0 };   // guarded by displayLock
    };

    FilterData();
    ~FilterData() override;

    /** Clears `ids` and lists the 63 filter IDs in decoding order. */
    void createParamMap() override;

    /** Stores one parameter change; a position outside the ID list or a non-finite value changes nothing.
        Safe on the audio thread: no allocation and no waiting (the display record is written
        only when its lock is free at once, otherwise the timer finishes the write). */
    void setParamValAt (int position, float value) override;

    /** Recomputes the slot flags of one modulatable parameter: kind 0 cutoff, 1 resonance,
        2 envelope amount of filter[filter]; 3 balance, 4 cutoff link (filter ignored).
        Other kinds, or a filter outside 0-1 for kinds 0-2, do nothing. */
    void updateModActiveStates (int kind, int filter) override;
    using ZuDataModelBase::updateModActiveStates;

    /** Timer 0 (every 150 ms, message thread) raises `displayTick`. */
    void timerCallback (int timerId) override;

    /** The idle display update, run by the block render while no key is held: when
        `displayTick` is set, each filter's display record moves halfway toward the parameter
        values and `displayChanged` is raised where a record changed. It never waits: when the
        display holds the lock at that moment, the tick stays set for the next block. */
    void runIdleDisplayUpdate() noexcept;

    /** Mode code of a type and slope, as the display draws it (see DisplayState). */
    static int modeCodeOf (int type, int pole) noexcept;

    RelaxedAtomic<int> synth_filter_route { 0 };  // 0 serial, 1 parallel

    RelaxedAtomic<float> synth_filter_cflink { 0.0f };  // cutoff offset added to both filters, -1..1
    RelaxedAtomic<float> synth_filter_cflink_moddep1 { 0.0f };
    RelaxedAtomic<float> synth_filter_cflink_moddep2 { 0.0f };
    RelaxedAtomic<int> synth_filter_cflink_modsrc1 { 0 };
    RelaxedAtomic<int> synth_filter_cflink_modsrc2 { 0 };
    std::array<RelaxedAtomic<bool>, 2> synth_filter_cflink_slotActive {};
    RelaxedAtomic<bool> synth_filter_cflink_modActive { false };

    RelaxedAtomic<float> synth_filter_parabal { 0.5f };  // parallel balance, 0 all filter 1, 1 all filter 2
    RelaxedAtomic<float> synth_filter_parabal_moddep1 { 0.0f };
    RelaxedAtomic<float> synth_filter_parabal_moddep2 { 0.0f };
    RelaxedAtomic<int> synth_filter_parabal_modsrc1 { 0 };
    RelaxedAtomic<int> synth_filter_parabal_modsrc2 { 0 };
    RelaxedAtomic<bool> synth_filter_parabal_modActive { false };

    std::array<FilterUnitData, 2> filter;       // index 0 filter 1, index 1 filter 2

    std::atomic<bool> displayTick { false };    // raised every 150 ms, consumed by the idle display update
    std::atomic<bool> displayChanged { true };  // a display record changed; cleared by the display
    std::array<juce::Path, 2> savedCurvePaths;  // the display's last curves, message thread only
    juce::CriticalSection displayLock;          // guards both display records and displayChanged

private:
    // Bit k: filter k was switched off while the display lock was busy; the timer writes
    // the record's mode code then.
    std::atomic<int> pendingTypeOff { 0 };

    JUCE_DECLARE_NON_COPYABLE (FilterData)
};
