#!/usr/bin/env bash
# Renders the same MIDI through the render host for VANTOR and for Debian's VST2 synthesizers
# (amsynth, ZynAddSubFX, Kars), alternately, and prints median CPU cost per second of audio and
# per voice with the ratio VANTOR / peer. Run with --help.

set -euo pipefail

usage ()
{
    cat <<'EOF'
Usage: tools/scripts/peer-bench.sh [options]

Builds VANTOR.so and the render host (in $VANTOR_BUILD, default build/), installs the peer
synthesizers from Debian when missing (amsynth, zynaddsubfx-vst, dpf-plugins-vst), then renders
each scenario through the render host. Each round renders every configuration of a scenario
once, in turn, so that VANTOR and its peers see the same machine load; medians are taken over
the rounds. The host measures the CPU time of its rendering thread inside processReplacing.

Scenarios (48 kHz, 256-sample blocks, notes held for the whole render):
  a        8 voices: VANTOR's Init patch, and the Init patch with filter 1 at resonance 0.3 and
           cutoff 0.5, against amsynth's and ZynAddSubFX's default patches
  b        16 voices (synth_voicenumb 14) for each of VANTOR's six oscillator sections,
           against amsynth's default voice
  c        3OSC with 7 unison lanes on both oscillators of the Init patch, against amsynth
  d        the Pluck section against Kars, 8 strings re-plucked every second
  e        the full audio-effect rack (all 25 types) behind 8 voices, as a share of one core
  f        each effect type alone in the rack behind 8 voices, minus the empty rack
           (in e, f and memory the notes start 0.5 s in, after the restored state settles)
  p        cost of a host parameter change: before every block the host sets the next 64
           parameters, in turn over all of them, behind 8 held voices; mean CPU time of one
           setParameter call for VANTOR, amsynth and ZynAddSubFX
  silence  no note: empty rack, and the full rack with every unit switched off
  memory   peak resident memory (VmHWM) of the host at 48 kHz, 512-sample blocks, 8 voices and
           the full rack

Options:
  --runs N         rounds per scenario (default 5)
  --seconds S      render length in seconds (default 30)
  --only LIST      comma-separated scenarios to run (default a,b,c,d,e,f,p,silence,memory)
  --no-build       use the existing build as it is
  --help           this text

Columns: cpu_per_s is CPU seconds per second of audio (1.0 = one full core in real time),
per_voice divides it by the voices sounding, ratio is VANTOR / peer per voice. Each
scenario first checks that every plug-in really sounds the requested voices: the level of all
notes together against the two halves played apart, in level and in CPU cost (both 1.00
when no voice is lost; a master limiter or saturation lowers the level figure only).
EOF
}

RUNS=5
SECONDS_LEN=30
ONLY="a,b,c,d,e,f,p,silence,memory"
BUILD=1

while [ $# -gt 0 ]; do
    case "$1" in
        --runs) RUNS="${2:?--runs needs a value}"; shift 2 ;;
        --seconds) SECONDS_LEN="${2:?--seconds needs a value}"; shift 2 ;;
        --only) ONLY="${2:?--only needs a value}"; shift 2 ;;
        --no-build) BUILD=0; shift ;;
        --help|-h) usage; exit 0 ;;
        *) echo "peer-bench: unknown option '$1'" >&2; usage >&2; exit 2 ;;
    esac
done

[[ "$RUNS" =~ ^[1-9][0-9]*$ ]] || { echo "peer-bench: --runs takes a positive whole number" >&2; exit 2; }
[[ "$SECONDS_LEN" =~ ^[0-9]+(\.[0-9]+)?$ ]] && awk -v s="$SECONDS_LEN" 'BEGIN { exit !(s >= 1) }' \
    || { echo "peer-bench: --seconds takes a number of at least 1" >&2; exit 2; }

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

PEER_PACKAGES=( amsynth zynaddsubfx-vst dpf-plugins-vst time )
vantor_install_packages "${PEER_PACKAGES[@]}"

if [ "$BUILD" -eq 1 ]; then
    vantor_configure >/dev/null
    cmake --build "$VANTOR_BUILD" -j "$VANTOR_JOBS" --target Vantor_VST vantor-render >/dev/null
fi

HOST="$VANTOR_BUILD/tools/vantor-render/vantor-render"
VANTOR="$VANTOR_BUILD/Vantor_artefacts/Release/VST/VANTOR.so"
AMSYNTH="$(dpkg -L amsynth | grep -m1 '/vst/amsynth.*\.so$')"
ZYN="$(dpkg -L zynaddsubfx-vst | grep -m1 '/ZynAddSubFX\.so$')"
KARS="$(dpkg -L dpf-plugins-vst | grep -m1 '/Kars-vst\.so$')"

for f in "$HOST" "$VANTOR" "$AMSYNTH" "$ZYN" "$KARS"; do
    [ -f "$f" ] || { echo "peer-bench: missing $f" >&2; exit 1; }
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
COMMON=( --rate 48000 --block 256 )

# ---- VANTOR parameters by catalogue id and plain value ---------------------------------
# The host sets parameters by index and normalised value; the catalogue rows give each id's
# display name and range, and the plug-in's parameter list gives the name's index.
"$HOST" "$VANTOR" --list-params > "$WORK/params.txt"

vset ()   # vset ID VALUE -> "--set INDEX=NORMALISED"
{
    local row name lo hi index
    row="$(grep -h -m1 "{ *[0-9]*, *\"$1\"," "$VANTOR_ROOT"/plugin/params/ParamRows_*.inc)" \
        || { echo "peer-bench: no parameter '$1'" >&2; exit 1; }
    name="$(sed -E 's/^[^"]*"[^"]*", *"([^"]*)".*/\1/' <<<"$row")"
    lo="$(sed -E 's/^[^"]*"[^"]*", *"[^"]*", *([-0-9.]+)f?, *([-0-9.]+)f?.*/\1/' <<<"$row")"
    hi="$(sed -E 's/^[^"]*"[^"]*", *"[^"]*", *([-0-9.]+)f?, *([-0-9.]+)f?.*/\2/' <<<"$row")"
    index="$(awk -F'\t' -v n="$name" '$2 == n { sub(/^param\./, "", $1); sub(/=.*/, "", $1); print $1; exit }' \
        "$WORK/params.txt")"
    [ -n "$index" ] || { echo "peer-bench: the plug-in has no parameter named '$name'" >&2; exit 1; }
    awk -v i="$index" -v v="$2" -v lo="$lo" -v hi="$hi" 'BEGIN { printf "--set %d=%.6f", i, (v - lo) / (hi - lo) }'
}

# A state chunk of the Init patch with the given audio-effect rack order ("" for none).
"$HOST" "$VANTOR" --state-out "$WORK/init.chunk" >/dev/null
chunk_with_rack ()   # chunk_with_rack OUT TYPE_IDS...
{
    local order="FxChain:" t
    for t in "${@:2}"; do order+="${t}0 "; done
    ORDER="${order% }" perl -0777 -e '
        binmode STDIN; binmode STDOUT;
        my $b = <STDIN>;
        die "not a state chunk\n" unless substr ($b, 0, 4) eq "VC2!";
        my $text = substr ($b, 8); $text =~ s/\0.*//s;
        $text =~ s/ fx_order="[^"]*"/ fx_order="$ENV{ORDER}"/ or die "no fx_order in the chunk\n";
        print "VC2!", pack ("V", length ($text) + 1), $text, "\0";' < "$WORK/init.chunk" > "$1"
}

FX_TYPES=( $(seq 10 34) )
FX_NAMES=( "Simple Delay" "Reverse Delay" "Mod Delay" "Grain Delay" "Lofi Delay" "SVF" "Formant"
           "3 Band EQ" "Comb Filter" "Dual Comb" "Chorus" "Flanger" "Phaser" "Tremolo/Panner"
           "Freq Shifter" "Pitch Shifter" "Lofi" "Clipper" "OD/Dist" "Comp" "Gate" "EnvShaper"
           "Reverb" "Utility" "Oscillo" )
FX_ONOFF=( fx_delay_onoff fx_revdelay_onoff fx_moddelay_onoff fx_graindelay_onoff fx_lofidelay_onoff
           fx_svf_onoff fx_formant_onoff fx_eq3_onoff fx_comb_onoff fx_dualcomb_onoff fx_chorus_onoff
           fx_flanger_onoff fx_phaser_onoff fx_trepan_onoff fx_freqshift_onoff fx_grainshift_onoff
           fx_lofi_onoff fx_clip_onoff fx_oddist_onoff fx_comp_onoff fx_ngate_onoff fx_envshaper_onoff
           fx_reverb_onoff fx_utility_onoff fx_scope_onoff )
chunk_with_rack "$WORK/empty.chunk"
chunk_with_rack "$WORK/full.chunk" "${FX_TYPES[@]}"

# ---- notes ------------------------------------------------------------------------------
# Keys a fourth apart: no two share a pitch class below twelve voices, so their levels add.
keys () { local n="$1" k; for ((k = 0; k < n; ++k)); do echo $((36 + 5 * k)); done; }
# Notes start at NOTE_START seconds: after a state chunk is restored the plug-in drops notes
# of its first blocks, so the rack scenarios start them half a second in.
NOTE_START=0
held () { local list="" k; for k in "$@"; do list+="${k}@${NOTE_START}:${SECONDS_LEN}:100,"; done; echo "${list%,}"; }
plucked ()   # each key struck again every second
{
    local list="" k t
    for ((t = 0; t < ${SECONDS_LEN%.*}; ++t)); do
        for k in "$@"; do list+="${k}@${t}:0.9:100,"; done
    done
    echo "${list%,}"
}

# ---- measuring --------------------------------------------------------------------------
# render PLUGIN ARGS... -> prints "cpu audio rms" of one render; any failure stops the bench.
render ()
{
    local out
    out="$("$HOST" "$@" 2>&1)" || { echo "peer-bench: render failed: $*" >&2; echo "$out" >&2; exit 1; }
    awk -F= '/^process_cpu_seconds=/ { c = $2 } /^audio_seconds=/ { a = $2 } /^rms_left=/ { r = $2 }
             END { print c, a, r }' <<<"$out"
}

median () { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# polyphony PLUGIN "ARGS" KEYS... -> "level L, cost C": level and CPU cost of all keys together
# against the sum of the two interleaved halves played apart. A plug-in that drops voices
# falls below 1.00 in both; a master limiter or saturation lowers only the level figure.
polyphony ()
{
    local plugin="$1" args="$2"; shift 2
    local all=() even=() odd=() i=0 k
    for k in "$@"; do all+=("$k"); if ((i++ % 2)); then odd+=("$k"); else even+=("$k"); fi; done
    local ra re ro
    ra="$(SECONDS_LEN=2 render "$plugin" "${COMMON[@]}" $args --seconds 2 --notes "$(SECONDS_LEN=2 held "${all[@]}")")"
    re="$(SECONDS_LEN=2 render "$plugin" "${COMMON[@]}" $args --seconds 2 --notes "$(SECONDS_LEN=2 held "${even[@]}")")"
    ro="$(SECONDS_LEN=2 render "$plugin" "${COMMON[@]}" $args --seconds 2 --notes "$(SECONDS_LEN=2 held "${odd[@]}")")"
    awk -v a="$ra" -v e="$re" -v o="$ro" 'BEGIN {
        split (a, A, " "); split (e, E, " "); split (o, O, " ")
        d = E[3] * E[3] + O[3] * O[3]; c = E[1] + O[1]
        printf "level %.2f, cost %.2f", (d > 0 ? A[3] * A[3] / d : 0), (c > 0 ? A[1] / c : 0) }'
}

# run_group TITLE: renders the configurations in CFG ("LABEL|PLUGIN|VOICES|ARGS|NOTES") in turn,
# RUNS rounds, and prints their medians; VANTOR rows get the ratio against the label in PEER.
declare -a CFG=()
declare -A MED=() PCOUNT=()
run_group ()
{
    local title="$1"
    echo
    echo "== $title  ($RUNS rounds, ${SECONDS_LEN} s each)"
    local n=${#CFG[@]} r c
    declare -A samples=()
    for ((r = 0; r < RUNS; ++r)); do
        for ((c = 0; c < n; ++c)); do
            IFS='|' read -r label plugin voices args notes <<<"${CFG[$c]}"
            local res
            res="$(render "$plugin" "${COMMON[@]}" $args --seconds "$SECONDS_LEN" ${notes:+--notes "$notes"})"
            samples[$c]+="$(awk '{ printf "%.9f", $1 / $2 }' <<<"$res") "
        done
    done
    printf '%-34s %7s %10s %11s %8s\n' config voices cpu_per_s per_voice ratio
    for ((c = 0; c < n; ++c)); do
        IFS='|' read -r label plugin voices args notes <<<"${CFG[$c]}"
        local med
        med="$(tr ' ' '\n' <<<"${samples[$c]}" | grep . | median)"
        MED["$label"]="$med"
        MED["$label/per"]="$(awk -v m="$med" -v v="$voices" 'BEGIN { printf "%.9f", (v > 0 ? m / v : m) }')"
    done
    for ((c = 0; c < n; ++c)); do
        IFS='|' read -r label plugin voices args notes <<<"${CFG[$c]}"
        local per="${MED["$label/per"]}"
        local ratio="-"
        [[ "$label" == VANTOR* ]] && [ -n "${PEER:-}" ] && ratio="$(awk -v a="$per" -v b="${MED["$PEER/per"]}" \
            'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
        printf '%-34s %7s %10.6f %11.6f %8s\n' "$label" "$voices" "${MED[$label]}" "$per" "$ratio"
    done
    CFG=()
}

want () { [[ ",$ONLY," == *",$1,"* ]]; }

echo "VANTOR / peer benchmark: host $HOST"
echo "peers: $AMSYNTH, $ZYN, $KARS"

K8=( $(keys 8) )
K16=( $(keys 16) )
V16="$(vset synth_voicenumb 14)"
SECTIONS=( "2OSC + SUB" "3OSC" "Mod OSC" "PD OSC" "Vec OSC" "Pluck OSC" )

if want a; then
    echo
    echo "polyphony check, 8 keys: VANTOR $(polyphony "$VANTOR" "" "${K8[@]}");" \
         "amsynth $(polyphony "$AMSYNTH" "" "${K8[@]}"); ZynAddSubFX $(polyphony "$ZYN" "" "${K8[@]}")"
    RESO="$(vset synth_filter1_reso 0.3) $(vset synth_filter1_cf 0.5)"
    CFG=( "VANTOR Init|$VANTOR|8||$(held "${K8[@]}")"
          "VANTOR Init, filter 1 reso 0.3 cf 0.5|$VANTOR|8|$RESO|$(held "${K8[@]}")"
          "amsynth default|$AMSYNTH|8||$(held "${K8[@]}")"
          "ZynAddSubFX default|$ZYN|8||$(held "${K8[@]}")" )
    PEER="amsynth default" run_group "(a) 8 held voices; ratio VANTOR / amsynth (targets: Init <= 1.0, reso 0.3 <= 1.5)"
fi

if want b; then
    echo
    echo "polyphony check, 16 keys: VANTOR $(polyphony "$VANTOR" "$V16" "${K16[@]}");" \
         "amsynth $(polyphony "$AMSYNTH" "" "${K16[@]}")"
    CFG=( "amsynth default|$AMSYNTH|16||$(held "${K16[@]}")" )
    for s in 0 1 2 3 4 5; do
        CFG+=( "VANTOR ${SECTIONS[$s]}|$VANTOR|16|$V16 $(vset oscmode "$s")|$(held "${K16[@]}")" )
    done
    PEER="amsynth default" run_group "(b) 16 voices per oscillator section; ratio VANTOR / amsynth (target <= 4.0)"
fi

if want c; then
    U7="$(vset oscmode 1) $(vset synth_osc1_unison 3) $(vset synth_osc2_unison 3)"
    CFG=( "amsynth default|$AMSYNTH|8||$(held "${K8[@]}")"
          "VANTOR 3OSC 1 lane|$VANTOR|8|$(vset oscmode 1)|$(held "${K8[@]}")"
          "VANTOR 3OSC 7 lanes|$VANTOR|8|$U7|$(held "${K8[@]}")" )
    PEER="amsynth default" run_group "(c) 3OSC, 7 unison lanes on oscillators 1 and 2, 8 voices; ratio VANTOR / amsynth (target <= 4.0)"
fi

if want d; then
    P="$(vset oscmode 5)"
    echo
    echo "polyphony check, 8 keys: VANTOR Pluck $(polyphony "$VANTOR" "$P" "${K8[@]}"); Kars $(polyphony "$KARS" "" "${K8[@]}")"
    CFG=( "Kars default|$KARS|8||$(plucked "${K8[@]}")"
          "VANTOR Pluck OSC|$VANTOR|8|$P|$(plucked "${K8[@]}")" )
    PEER="Kars default" run_group "(d) 8 strings re-plucked every second; ratio VANTOR / Kars"
fi

if want p; then
    echo
    echo "== (p) host parameter change: mean CPU time of one setParameter call, 64 calls before every"
    echo "   block over all parameters in turn, 8 held voices ($RUNS rounds, ${SECONDS_LEN} s each)"
    declare -A PSAMPLES=()
    PCFG=( "VANTOR Init|$VANTOR" "amsynth default|$AMSYNTH" "ZynAddSubFX default|$ZYN" )
    for ((r = 0; r < RUNS; ++r)); do
        for cfg in "${PCFG[@]}"; do
            IFS='|' read -r label plugin <<<"$cfg"
            out="$("$HOST" "$plugin" "${COMMON[@]}" --seconds "$SECONDS_LEN" --notes "$(held "${K8[@]}")" \
                   --param-sweep 64 2>&1)" || { echo "peer-bench: render failed: $label" >&2; echo "$out" >&2; exit 1; }
            PSAMPLES["$label"]+="$(sed -n 's/^param_change_mean_ns=//p' <<<"$out") "
            PCOUNT["$label"]="$(sed -n 's/^param_changes=//p' <<<"$out")"
        done
    done
    printf '%-34s %10s %14s %8s\n' config params_set mean_ns_per_set ratio
    declare -A PMED=()
    for cfg in "${PCFG[@]}"; do
        IFS='|' read -r label plugin <<<"$cfg"
        PMED["$label"]="$(tr ' ' '\n' <<<"${PSAMPLES[$label]}" | grep . | median)"
    done
    for cfg in "${PCFG[@]}"; do
        IFS='|' read -r label plugin <<<"$cfg"
        ratio="-"
        [[ "$label" == VANTOR* ]] && ratio="$(awk -v a="${PMED[$label]}" -v b="${PMED["amsynth default"]}" \
            'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
        printf '%-34s %10s %14.1f %8s\n' "$label" "${PCOUNT[$label]}" "${PMED[$label]}" "$ratio"
    done
    echo "targets: VANTOR at most 1000 ns per change and at most 4 times amsynth"
fi

NOTE_START=0.5

if want e; then
    CFG=( "VANTOR Init, empty rack|$VANTOR|8|--state-in $WORK/empty.chunk|$(held "${K8[@]}")"
          "VANTOR Init, full rack|$VANTOR|8|--state-in $WORK/full.chunk|$(held "${K8[@]}")" )
    PEER="" run_group "(e) full audio-effect rack behind 8 voices (target: cpu_per_s < 0.25 with the rack)"
fi

if want f; then
    CFG=( "empty rack|$VANTOR|8|--state-in $WORK/empty.chunk|$(held "${K8[@]}")" )
    for i in "${!FX_TYPES[@]}"; do
        chunk_with_rack "$WORK/fx${FX_TYPES[$i]}.chunk" "${FX_TYPES[$i]}"
        CFG+=( "${FX_TYPES[$i]} ${FX_NAMES[$i]}|$VANTOR|8|--state-in $WORK/fx${FX_TYPES[$i]}.chunk|$(held "${K8[@]}")" )
    done
    PEER="" run_group "(f) each effect type alone behind 8 voices"
    echo
    printf '%-34s %12s %14s\n' "effect type" "cost_per_s" "share_of_core"
    for i in "${!FX_TYPES[@]}"; do
        label="${FX_TYPES[$i]} ${FX_NAMES[$i]}"
        awk -v l="$label" -v m="${MED[$label]}" -v e="${MED["empty rack"]}" \
            'BEGIN { printf "%-34s %12.6f %13.2f%%\n", l, m - e, 100 * (m - e) }'
    done
fi

if want silence; then
    OFF=""
    for id in "${FX_ONOFF[@]}"; do OFF+="$(vset "$id" 0) "; done
    CFG=( "no note, empty rack|$VANTOR|0|--state-in $WORK/empty.chunk|"
          "no note, full rack all off|$VANTOR|0|--state-in $WORK/full.chunk $OFF|" )
    PEER="" run_group "silence (target: cpu_per_s < 0.01 of the real-time budget)"
fi

if want memory; then
    echo
    echo "== memory: peak resident set (VmHWM) of the host process, 48 kHz, 512-sample blocks, 8 voices"
    for cfg in "VANTOR Init, full rack|$VANTOR|--state-in $WORK/full.chunk" "amsynth default|$AMSYNTH|"; do
        IFS='|' read -r label plugin args <<<"$cfg"
        kib="$( { /usr/bin/time -f 'vmhwm_kib=%M' "$HOST" "$plugin" --rate 48000 --block 512 $args \
                  --seconds 5 --notes "$(SECONDS_LEN=5 held "${K8[@]}")" >/dev/null; } 2>&1 | sed -n 's/^vmhwm_kib=//p')"
        awk -v l="$label" -v k="$kib" 'BEGIN { printf "%-34s %8.1f MiB (target < 96 MiB for VANTOR)\n", l, k / 1024 }'
    done
fi
