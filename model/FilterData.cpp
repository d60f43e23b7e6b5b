/*
 * Maps the 63 filter parameter positions to atomic fields and keeps a smoothed copy of mode,
 * cutoff and resonance for a display. setParamValAt stores changes and refreshes the slot flags
 * when a source or depth changes. The display records are shared under displayLock: setParamValAt
 * and runIdleDisplayUpdate only try the lock, while timerCallback waits for it. Work that finds
 * the lock busy is remembered in pendingTypeOff or displayTick and picked up later. The order
 * built in createParamMap must match the case numbers in setParamValAt.
 */
#include "model/FilterData.h"
#include "model/ZuModSlots.h"
#include "model/ZuValueConvert.h"

FilterData::FilterData()
{
    // Both records default to index 0, so the second one is given its own here.
    std::get<3> (filter[1].displayState) = 1;
    startTimer (0, 150);
}

FilterData::~FilterData()
{
    // The timer base class is destroyed after the members, so the timer is stopped while the lock
    // and records that timerCallback uses still exist.
    stopTimer (0);
}

void FilterData::createParamMap()
{
    ids.clearQuick();

    // Adds the parameter, then all its sources, then all its depths; three slots take seven
    // positions and two slots take five.
    auto addWithSlots = [this] (const juce::String& base, int numSlots)
    {
        ids.add (base);
        for (int k = 1; k <= numSlots; ++k)
            ids.add (base + "_modsrc" + juce::String (k));
        for (int k = 1; k <= numSlots; ++k)
            ids.add (base + "_moddep" + juce::String (k));
    };

    for (int n = 1; n <= 2; ++n)
    {
        const auto prefix = "synth_filter" + juce::String (n);
        ids.add (prefix + "_type");
        ids.add (prefix + "_pole");
        addWithSlots (prefix + "_cf", 3);
        addWithSlots (prefix + "_reso", 2);
        addWithSlots (prefix + "_modenv", 2);
        ids.add (prefix + "_key");
        ids.add (prefix + "_drive");
        ids.add (prefix + "_osc1in");
        ids.add (prefix + "_osc2in");
        ids.add (prefix + "_osc3in");
        ids.add (prefix + "_noizin");
        ids.add (prefix + "_envsrc");
    }

    // Two filters of 26 IDs fill positions 0 to 51, so the shared ones begin at 52.
    ids.add ("synth_filter_route");
    addWithSlots ("synth_filter_parabal", 2);
    addWithSlots ("synth_filter_cflink", 2);
}

void FilterData::setParamValAt (int position, float value)
{
    const int p = position;

    if (p < 0 || ! vantor::isStorable (value))
        return;

    // Positions 26 and above address filter 2; once shifted, 26 and above are the shared fields.
    const int n = p < idsPerFilter ? 0 : 1;
    // Position 28 becomes filter 2 with q 2, its cutoff. Position 52 becomes q 26, the route, and
    // position 62 becomes q 36, the last case.
    const int q = p < idsPerFilter ? p : p - idsPerFilter;
    auto& f = filter[(size_t) n];

    switch (q)
    {
        case 0:
        {
            const int type = vantor::toWhole (value);
            // The type is stored before a switch-off is queued, because timerCallback reads it
            // back to decide whether the queued switch-off still holds.
            f.synth_filterN_type = type;
            // Only switching off touches the display record here; other types reach it through
            // runIdleDisplayUpdate.
            if (type == 0)
            {
                const juce::ScopedTryLock sl (displayLock);
                if (sl.isLocked())
                {
                    std::get<0> (f.displayState) = 0;
                    displayChanged = true;
                }
                else
                {
                    // Sets this filter's bit without disturbing the other one; with both filters
                    // waiting the value is 3.
                    pendingTypeOff.fetch_or (1 << n);
                }
            }
            break;
        }
        case 1:  f.synth_filterN_pole = vantor::toWhole (value); break;
        case 2:  f.synth_filterN_cf = value; break;
        // Either a source or a depth can turn a slot on or off, so both recompute the flags. The
        // field is stored first because the recomputation reads it back.
        case 3:  f.synth_filterN_cf_modsrc1 = vantor::toModSource (value); updateModActiveStates (0, n); break;
        case 4:  f.synth_filterN_cf_modsrc2 = vantor::toModSource (value); updateModActiveStates (0, n); break;
        case 5:  f.synth_filterN_cf_modsrc3 = vantor::toModSource (value); updateModActiveStates (0, n); break;
        case 6:  f.synth_filterN_cf_moddep1 = value; updateModActiveStates (0, n); break;
        case 7:  f.synth_filterN_cf_moddep2 = value; updateModActiveStates (0, n); break;
        case 8:  f.synth_filterN_cf_moddep3 = value; updateModActiveStates (0, n); break;
        case 9:  f.synth_filterN_reso = value; break;
        case 10: f.synth_filterN_reso_modsrc1 = vantor::toModSource (value); updateModActiveStates (1, n); break;
        case 11: f.synth_filterN_reso_modsrc2 = vantor::toModSource (value); updateModActiveStates (1, n); break;
        case 12: f.synth_filterN_reso_moddep1 = value; updateModActiveStates (1, n); break;
        case 13: f.synth_filterN_reso_moddep2 = value; updateModActiveStates (1, n); break;
        case 14: f.synth_filterN_modenv = value; break;
        case 15: f.synth_filterN_modenv_modsrc1 = vantor::toModSource (value); updateModActiveStates (2, n); break;
        case 16: f.synth_filterN_modenv_modsrc2 = vantor::toModSource (value); updateModActiveStates (2, n); break;
        case 17: f.synth_filterN_modenv_moddep1 = value; updateModActiveStates (2, n); break;
        case 18: f.synth_filterN_modenv_moddep2 = value; updateModActiveStates (2, n); break;
        case 19: f.synth_filterN_key = value; break;
        case 20: f.synth_filterN_drive = value; break;
        case 21: f.synth_filterN_osc1in = vantor::toSwitch (value); break;
        case 22: f.synth_filterN_osc2in = vantor::toSwitch (value); break;
        case 23: f.synth_filterN_osc3in = vantor::toSwitch (value); break;
        case 24: f.synth_filterN_noizin = vantor::toSwitch (value); break;
        case 25: f.synth_filterN_envsrc = vantor::toWhole (value); break;
        case 26: synth_filter_route = vantor::toWhole (value); break;
        case 27: synth_filter_parabal = value; break;
        // Kinds 3 and 4 ignore the filter number, so the 1 passed here selects nothing.
        case 28: synth_filter_parabal_modsrc1 = vantor::toModSource (value); updateModActiveStates (3, 1); break;
        case 29: synth_filter_parabal_modsrc2 = vantor::toModSource (value); updateModActiveStates (3, 1); break;
        case 30: synth_filter_parabal_moddep1 = value; updateModActiveStates (3, 1); break;
        case 31: synth_filter_parabal_moddep2 = value; updateModActiveStates (3, 1); break;
        case 32: synth_filter_cflink = value; break;
        case 33: synth_filter_cflink_modsrc1 = vantor::toModSource (value); updateModActiveStates (4, 1); break;
        case 34: synth_filter_cflink_modsrc2 = vantor::toModSource (value); updateModActiveStates (4, 1); break;
        case 35: synth_filter_cflink_moddep1 = value; updateModActiveStates (4, 1); break;
        case 36: synth_filter_cflink_moddep2 = value; updateModActiveStates (4, 1); break;
        default: break;
    }
}

void FilterData::updateModActiveStates (int kind, int filterIndex)
{
    using vantor::slotInUse;

    if (kind >= 0 && kind <= 2 && (filterIndex < 0 || filterIndex > 1))
        return;

    switch (kind)
    {
        case 0:
        {
            auto& f = filter[(size_t) filterIndex];
            // Each slot is tested once and the result feeds both its own flag and the summary, so
            // one call cannot derive them from different readings of a field that another thread
            // is writing.
            const bool slot1 = slotInUse (f.synth_filterN_cf_modsrc1, f.synth_filterN_cf_moddep1);
            const bool slot2 = slotInUse (f.synth_filterN_cf_modsrc2, f.synth_filterN_cf_moddep2);
            const bool slot3 = slotInUse (f.synth_filterN_cf_modsrc3, f.synth_filterN_cf_moddep3);
            f.synth_filterN_cf_slotActive[0] = slot1;
            f.synth_filterN_cf_slotActive[1] = slot2;
            f.synth_filterN_cf_slotActive[2] = slot3;
            f.synth_filterN_cf_modActive = slot1 || slot2 || slot3;
            break;
        }
        case 1:
        {
            auto& f = filter[(size_t) filterIndex];
            f.synth_filterN_reso_modActive = vantor::modStateOf (f.synth_filterN_reso_modsrc1, f.synth_filterN_reso_moddep1,
                                                                 f.synth_filterN_reso_modsrc2, f.synth_filterN_reso_moddep2) != 0;
            break;
        }
        case 2:
        {
            auto& f = filter[(size_t) filterIndex];
            f.synth_filterN_modenv_modActive = vantor::modStateOf (f.synth_filterN_modenv_modsrc1, f.synth_filterN_modenv_moddep1,
                                                                   f.synth_filterN_modenv_modsrc2, f.synth_filterN_modenv_moddep2) != 0;
            break;
        }
        case 3:
            synth_filter_parabal_modActive = vantor::modStateOf (synth_filter_parabal_modsrc1, synth_filter_parabal_moddep1,
                                                                 synth_filter_parabal_modsrc2, synth_filter_parabal_moddep2) != 0;
            break;
        case 4:
        {
            const bool slot1 = slotInUse (synth_filter_cflink_modsrc1, synth_filter_cflink_moddep1);
            const bool slot2 = slotInUse (synth_filter_cflink_modsrc2, synth_filter_cflink_moddep2);
            synth_filter_cflink_slotActive[0] = slot1;
            synth_filter_cflink_slotActive[1] = slot2;
            synth_filter_cflink_modActive = slot1 || slot2;
            break;
        }
        default:
            break;
    }
}

void FilterData::timerCallback (int timerId)
{
    if (timerId != 0)
        return;

    displayTick = true;

    // Finish a switch-off whose display write found the lock busy.
    if (pendingTypeOff.load() != 0)
    {
        const juce::ScopedLock sl (displayLock);
        // Taking and clearing the bits in one step leaves a switch-off queued after this point for
        // the next tick.
        const int bits = pendingTypeOff.exchange (0);

        for (int n = 0; n < 2; ++n)
        {
            // The filter may have been switched on again since its bit was set; its type is then
            // not 0 and the stale switch-off is dropped.
            if ((bits & (1 << n)) != 0 && filter[(size_t) n].synth_filterN_type == 0)
            {
                std::get<0> (filter[(size_t) n].displayState) = 0;
                displayChanged = true;
            }
        }
    }
}

// Offsets the slope within each type's group: type 1 with pole 2 gives 3, type 3 with pole 1 gives
// 6. Band-pass ignores the slope; an unknown type, or a slope outside 0 to 2 for the other two,
// gives 0, the code for off.
int FilterData::modeCodeOf (int type, int pole) noexcept
{
    if (type == 1 && pole >= 0 && pole <= 2)
        return 1 + pole;
    if (type == 2)
        return 4;
    if (type == 3 && pole >= 0 && pole <= 2)
        return 5 + pole;
    return 0;
}

void FilterData::runIdleDisplayUpdate() noexcept
{
    if (! displayTick.load())
        return;

    const juce::ScopedTryLock sl (displayLock);
    if (! sl.isLocked())
        return;

    // Cleared only once the lock is held, so a busy lock leaves the request standing, and before
    // the work, so a tick raised meanwhile causes another pass.
    displayTick = false;

    for (int n = 0; n < 2; ++n)
    {
        auto& f = filter[(size_t) n];
        // These names refer into displayState, so the old values must be compared before the
        // record is overwritten below.
        auto& [mode, cutoff, reso, index] = f.displayState;

        // Averaging target and old position halves the distance on each pass: with cutoff 0.5,
        // link 0 and an old position of 1.0 it gives 0.75, then 0.625. The limit is needed because
        // the link can push the result outside 0 to 1.
        const float newCutoff = juce::jlimit (0.0f, 1.0f, (f.synth_filterN_cf + synth_filter_cflink + cutoff) * 0.5f);
        const float newReso = (f.synth_filterN_reso + reso) * 0.5f;
        const int newMode = modeCodeOf (f.synth_filterN_type, f.synth_filterN_pole);

        // When nothing differs the flag is left as it is, so a settled record does not report a
        // change.
        if (newReso != reso || newCutoff != cutoff || newMode != mode || index != n)
        {
            f.displayState = { newMode, newCutoff, newReso, n };
            displayChanged = true;
        }
    }
}
