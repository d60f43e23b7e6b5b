/*
 * Builds the ordered parameter list of the global synth section together with a table that says
 * how each position is decoded. createParamMap has to run before values arrive: its helpers append
 * an ID and a matching Decode, which holds the conversion and usually the address of the field to
 * write. setParamValAt then needs only the position to find the entry, convert the value and store
 * it. Storing a modulation source or depth also refreshes the state of its target, found through
 * the group and index in the entry. The order of the add calls therefore defines what each
 * position means.
 */
#include "model/SynthGlobalData.h"
#include "model/ZuModSlots.h"
#include "model/ZuValueConvert.h"

#include <algorithm>

namespace
{
// Target groups of updateModActiveStates.
enum TargetGroup
{
    // The level and pan groups of the oscillators must alternate in this order, because
    // createParamMap computes them as mixerOsc1 + 2 * n and mixerOsc1Pan + 2 * n. For n = 2 that
    // gives 4 and 5, mixerOsc3 and mixerOsc3Pan.
    mixerOsc1, mixerOsc1Pan, mixerOsc2, mixerOsc2Pan, mixerOsc3, mixerOsc3Pan, mixerNoise, mixerNoisePan,
    portamento, vibRate, vibDelay, vibFade, vibOsc1Depth, vibOsc2Depth, modOscCtrl, modOscCtrl2,
    vecTune, vecFine, vecVol, vecPan, vecXPos, vecYPos, vibOsc3Depth, vibOsc4Depth,
    rotSpeed, rotWidth, pathGlobalTime
};
} // namespace

//==============================================================================
void SynthGlobalData::addId (const juce::String& id, Decode decode)
{
    // The table has a fixed size, so a surplus ID stops a debug build and is otherwise dropped. It
    // is left out of both the list and the table, which keeps the two aligned.
    jassert (ids.size() < numParamIds);
    if (ids.size() >= numParamIds)
        return;

    // The current list size is the index of the ID about to be added, so the entry has to be
    // written before the list grows.
    decodeTable[(size_t) ids.size()] = decode;
    ids.add (id);
}

void SynthGlobalData::addFloat (const juce::String& id, RelaxedAtomic<float>& field, Conversion conversion)
{
    Decode d;
    d.conversion = conversion;
    // The entry keeps the field's address rather than a value. The fields belong to this object,
    // so its table serves this instance only.
    d.floatField = &field;
    addId (id, d);
}

void SynthGlobalData::addInt (const juce::String& id, RelaxedAtomic<int>& field)
{
    Decode d;
    d.conversion = Conversion::asInt;
    d.intField = &field;
    addId (id, d);
}

void SynthGlobalData::addBool (const juce::String& id, RelaxedAtomic<bool>& field, Conversion conversion)
{
    Decode d;
    d.conversion = conversion;
    d.boolField = &field;
    addId (id, d);
}

// Adds five consecutive positions for one modulatable parameter: the value, both sources, then
// both depths. With the value at position P, "_modsrc2" is at P + 2 and "_moddep1" at P + 3. The
// source and depth entries carry the group and index, so that a change to any of the four can find
// the whole target again.
void SynthGlobalData::addTarget (const juce::String& id, ModTarget& target, int group, int index,
                                 Conversion valueConversion)
{
    addFloat (id, target.value, valueConversion);

    for (int slot = 0; slot < 2; ++slot)
    {
        Decode d;
        d.conversion = Conversion::modSource;
        d.intField = &target.modsrc[slot];
        d.group = group;
        d.index = index;
        addId (id + "_modsrc" + juce::String (slot + 1), d);
    }

    for (int slot = 0; slot < 2; ++slot)
    {
        Decode d;
        d.conversion = Conversion::modDepth;
        d.floatField = &target.moddep[slot];
        d.group = group;
        d.index = index;
        addId (id + "_moddep" + juce::String (slot + 1), d);
    }
}

//==============================================================================
void SynthGlobalData::createParamMap()
{
    ids.clearQuick();
    ids.ensureStorageAllocated (numParamIds);
    // Clearing the table along with the list lets the map be rebuilt without entries left over
    // from an earlier run.
    decodeTable.fill ({});

    // mixer
    for (int n = 0; n < 3; ++n)
    {
        const auto osc = "synth_mixer_osc" + juce::String (n + 1);
        addTarget (osc, synth_mixer_osc[n], mixerOsc1 + 2 * n);
        addTarget (osc + "pan", synth_mixer_oscpan[n], mixerOsc1Pan + 2 * n, 0, Conversion::clampedPan);
    }
    addTarget ("synth_mixer_noise", synth_mixer_noise, mixerNoise);
    addTarget ("synth_mixer_noisepan", synth_mixer_noisepan, mixerNoisePan, 0, Conversion::clampedPan);

    // Only two of the three unit modes are added here; the third follows after the Mod OSC
    // entries. Moving it up beside them would shift every position in between.
    addInt ("stepseqmenv1_mode", stepseqmenv_mode[0]);
    addInt ("stepseqmenv2_mode", stepseqmenv_mode[1]);
    addTarget ("synth_port", synth_port, portamento);

    // voices, tuning, master stage, sub-oscillator
    addInt ("synth_portmode", synth_portmode);
    addInt ("synth_voicemode", synth_voicemode);
    addInt ("synth_voicenumb", synth_voicenumb);
    addFloat ("synth_transp", synth_transp);
    addFloat ("synth_fine", synth_fine);
    addFloat ("synth_mastervol", synth_mastervol);
    addBool ("synth_masterlim", synth_masterlim);
    addFloat ("pbrange_lo", pbrange_lo);
    addFloat ("pbrange_hi", pbrange_hi);
    addBool ("synth_sub_onoff", synth_sub_onoff);
    addInt ("synth_sub_wave", synth_sub_wave);
    addInt ("synth_sub_oct", synth_sub_oct);
    addInt ("synth_sub_master", synth_sub_master);
    addBool ("synth_oscsync", synth_oscsync);

    // vibrato, oscillators 1 and 2
    addTarget ("synth_vib_rate", synth_vib_rate, vibRate);
    addTarget ("synth_vib_delay", synth_vib_delay, vibDelay);
    addTarget ("synth_vib_fade", synth_vib_fade, vibFade);
    addTarget ("synth_vib_osc1dep", synth_vib_osc1dep, vibOsc1Depth);
    addTarget ("synth_vib_osc2dep", synth_vib_osc2dep, vibOsc2Depth);

    // oscillator section and Mod OSC
    addInt ("oscmode", oscmode);
    addInt ("synth_modosc_mode", synth_modosc_mode);
    addInt ("synth_modosc_syncmode", synth_modosc_syncmode);
    addTarget ("synth_modosc_ctrl", synth_modosc_ctrl, modOscCtrl);
    addTarget ("synth_modosc_ctrl2", synth_modosc_ctrl2, modOscCtrl2);

    // later rows: boost, source settings, FM options, MIDI out
    addInt ("stepseqmenv3_mode", stepseqmenv_mode[2]);
    addBool ("synth_masterboost", synth_masterboost, Conversion::boost);
    addInt ("settings_modsrc1", settings_modsrc1);
    addInt ("settings_modsrc2", settings_modsrc2);
    addInt ("settings_monomode", settings_monomode);
    addInt ("synth_modosc_fmopt", synth_modosc_fmopt);
    for (int k = 0; k < 7; ++k)
        addInt ("settings_modsrcmpstate" + juce::String (k + 1), settings_modsrcmpstate[k]);
    addBool ("synth_modosc_fmpunch", synth_modosc_fmpunch);
    addBool ("midioutonoff", midioutonoff);

    // vector oscillator wave units
    for (int n = 0; n < 4; ++n)
    {
        const auto unit = "vec_osc" + juce::String (n + 1);
        addFloat (unit + "_oct", vec_osc[n].oct, Conversion::octave);
        // The four wave units share one group per parameter, and n tells them apart. The mixer
        // targets have a group each instead.
        addTarget (unit + "_tune", vec_osc[n].tune, vecTune, n);
        addTarget (unit + "_fine", vec_osc[n].fine, vecFine, n);
        addTarget (unit + "_vol", vec_osc[n].vol, vecVol, n);
        addTarget (unit + "_pan", vec_osc[n].pan, vecPan, n, Conversion::clampedPan);
    }

    // XY pad, vibrato on oscillators 3 and 4
    addInt ("vec_osc_ctrlmode", vec_osc_ctrlmode);
    addTarget ("vec_xy_xpos", vec_xy_xpos, vecXPos);
    addTarget ("vec_xy_ypos", vec_xy_ypos, vecYPos);
    addTarget ("synth_vib_osc3dep", synth_vib_osc3dep, vibOsc3Depth);
    addTarget ("synth_vib_osc4dep", synth_vib_osc4dep, vibOsc4Depth);

    // rotary motion
    addBool ("vec_rotm_onoff", vec_rotm_onoff);
    addInt ("vec_rotm_dir", vec_rotm_dir);
    addFloat ("vec_rotm_ph", vec_rotm_ph);
    addBool ("vec_rotm_sync", vec_rotm_sync);
    addInt ("vec_rotm_synctyp", vec_rotm_synctyp);
    addInt ("vec_rotm_syncspd", vec_rotm_syncspd);
    addTarget ("vec_rotm_fspd", vec_rotm_fspd, rotSpeed);
    addTarget ("vec_rotm_wid", vec_rotm_wid, rotWidth);

    // path
    addInt ("vec_path_mode", vec_path_mode);
    addBool ("vec_path_tindiv", vec_path_tindiv);
    addTarget ("vec_path_gtime", vec_path_gtime, pathGlobalTime);
    addFloat ("vec_path_gtimemul", vec_path_gtimemul, Conversion::timeMul);
    for (int k = 0; k < 5; ++k)
        addFloat ("vec_path_itime" + juce::String (k + 1), vec_path_itime[k]);
    for (int k = 0; k < 5; ++k)
        addFloat ("vec_path_itimemul" + juce::String (k + 1), vec_path_itimemul[k], Conversion::timeMul);

    // rotation speed multiplier, solo, start phase and phase link
    addFloat ("vec_rotm_spdmul", vec_rotm_spdmul, Conversion::speedMul);
    addBool ("mulccassign", mulccassign);
    for (int n = 0; n < 4; ++n)
    {
        // A solo entry has no field of its own. The four switches share vecSoloIndex, and the
        // entry's index says which unit was switched.
        Decode d;
        d.conversion = Conversion::solo;
        d.index = n;
        addId ("vec_osc" + juce::String (n + 1) + "_solo", d);
    }
    for (int n = 0; n < 4; ++n)
        addInt ("vec_osc" + juce::String (n + 1) + "_ph", vec_osc[n].ph);

    // Unit 1 has no phase-link switch; this entry keeps the list in step with units 2..4.
    addId ("vec_osc1_phlinkdummy", {});
    for (int n = 1; n < 4; ++n)
        addBool ("vec_osc" + juce::String (n + 1) + "_phlink", vec_osc[n].phlink);

    // addId already refuses a surplus, so what this check can still find is a list that came out
    // too short.
    jassert (ids.size() == numParamIds);
}

//==============================================================================
void SynthGlobalData::setParamValAt (int position, float value)
{
    if (! vantor::isStorable (value))
        return;

    if (position < 0 || position >= numParamIds)
        return;

    // No ID is compared here; the position alone selects the entry, and the conversion decides
    // which of its pointers is used.
    const auto& d = decodeTable[(size_t) position];

    switch (d.conversion)
    {
        case Conversion::none:
            break;

        case Conversion::asFloat:
            *d.floatField = value;
            break;

        // Keeps the pan just inside the ends of its range: 0 is stored as 0.000001 and 1 as
        // 0.999999.
        case Conversion::clampedPan:
            *d.floatField = std::max (1.0e-6f, std::min (value, 0.999999f));
            break;

        case Conversion::asInt:
            *d.intField = vantor::toWhole (value);
            break;

        case Conversion::asBool:
            *d.boolField = vantor::toSwitch (value);
            break;

        case Conversion::boost:
            *d.boolField = vantor::toSwitch (value);
            // Raised on every store of the boost switch, even when its value stays the same.
            boostChanged = true;
            break;

        // Shifts the menu index so that 2 becomes octave 0; 0 becomes -2.
        case Conversion::octave:
            *d.floatField = value - 2.0f;
            break;

        // Maps 0..1 to a factor of 1..30, so 0.5 becomes 15.5 and the factor never reaches zero
        // within that range.
        case Conversion::timeMul:
            *d.floatField = value * 29.0f + 1.0f;
            break;

        // Maps 0..1 to a factor of 1..20; 0.5 becomes 10.5.
        case Conversion::speedMul:
            *d.floatField = value * 19.0f + 1.0f;
            break;

        case Conversion::solo:
            // At most one unit is soloed, and the last one switched on wins. Switching a unit off
            // clears the solo only if that unit holds it: with index 1 soloed, turning on index 2
            // stores 2, and a later "off" for index 1 leaves 2 in place. Without that test, the
            // late "off" would cancel the newer solo.
            if (vantor::toSwitch (value))
                vecSoloIndex = d.index;
            else if (vecSoloIndex.load() == d.index)
                vecSoloIndex = -1;
            break;

        case Conversion::modSource:
            *d.intField = vantor::toModSource (value);
            // The source must be stored first, because the update reads the target's fields back
            // instead of taking the new value as an argument.
            updateModActiveStates (d.group, d.index);
            break;

        // A depth change can alter the state as well as a source change can, so both take the same
        // path.
        case Conversion::modDepth:
            *d.floatField = value;
            updateModActiveStates (d.group, d.index);
            break;
    }
}

//==============================================================================
SynthGlobalData::ModTarget* SynthGlobalData::targetOf (int group, int index) noexcept
{
    // The index matters only to the four vector unit groups; the others ignore it. An index
    // outside 0..3 gives a null pointer for those groups, so the array is never read out of range.
    const bool validUnit = index >= 0 && index < 4;

    switch (group)
    {
        case mixerOsc1:      return &synth_mixer_osc[0];
        case mixerOsc1Pan:   return &synth_mixer_oscpan[0];
        case mixerOsc2:      return &synth_mixer_osc[1];
        case mixerOsc2Pan:   return &synth_mixer_oscpan[1];
        case mixerOsc3:      return &synth_mixer_osc[2];
        case mixerOsc3Pan:   return &synth_mixer_oscpan[2];
        case mixerNoise:     return &synth_mixer_noise;
        case mixerNoisePan:  return &synth_mixer_noisepan;
        case portamento:     return &synth_port;
        case vibRate:        return &synth_vib_rate;
        case vibDelay:       return &synth_vib_delay;
        case vibFade:        return &synth_vib_fade;
        case vibOsc1Depth:   return &synth_vib_osc1dep;
        case vibOsc2Depth:   return &synth_vib_osc2dep;
        case modOscCtrl:     return &synth_modosc_ctrl;
        case modOscCtrl2:    return &synth_modosc_ctrl2;
        case vecTune:        return validUnit ? &vec_osc[index].tune : nullptr;
        case vecFine:        return validUnit ? &vec_osc[index].fine : nullptr;
        case vecVol:         return validUnit ? &vec_osc[index].vol : nullptr;
        case vecPan:         return validUnit ? &vec_osc[index].pan : nullptr;
        case vecXPos:        return &vec_xy_xpos;
        case vecYPos:        return &vec_xy_ypos;
        case vibOsc3Depth:   return &synth_vib_osc3dep;
        case vibOsc4Depth:   return &synth_vib_osc4dep;
        case rotSpeed:       return &vec_rotm_fspd;
        case rotWidth:       return &vec_rotm_wid;
        case pathGlobalTime: return &vec_path_gtime;
        default:             return nullptr;
    }
}

void SynthGlobalData::updateModActiveStates (int group, int index)
{
    // An unknown group or unit yields null and leaves everything as it was.
    if (auto* t = targetOf (group, index))
    {
        // The state is worked out from both source and depth pairs together, so changing one slot
        // still takes the other into account. modActive is derived from the same result and holds
        // whether it is nonzero.
        const int state = vantor::modStateOf (t->modsrc[0], t->moddep[0], t->modsrc[1], t->moddep[1]);
        t->modState = state;
        t->modActive = state != 0;
    }
}
