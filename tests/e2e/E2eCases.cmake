# One end-to-end case per run: cmake -DCASE=<name> -DHOST=... -DPLUGIN=... -P E2eCases.cmake
# Every run of the host is echoed with its exit status and output, so a failing case shows
# what the host said.
cmake_minimum_required(VERSION 3.22)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# Editor cases: a 24-bit screen large enough for the shots, and openbox as the window manager.
set(DISPLAY_LAUNCHER ${XVFB_RUN} -a -s "-screen 0 1920x1200x24" ${WITH_WM})

# run_host(<prefix> SUCCEEDS|FAILS|USAGE <host arguments>...)
# Runs the host and requires exit status 0, 1 (refused) or 2 (bad command line); a crash or
# any other status fails the case. Sets <prefix>_out (stdout) and <prefix>_err (stderr).
function(run_host prefix outcome)
    set(expected_SUCCEEDS 0)
    set(expected_FAILS 1)
    set(expected_USAGE 2)
    set(want ${expected_${outcome}})

    execute_process(COMMAND ${HOST_LAUNCHER} ${HOST} ${ARGN}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 1200)

    string(LENGTH "${out}" out_length)
    if(out_length GREATER 4000)
        string(SUBSTRING "${out}" 0 4000 shown)
        set(shown "${shown}\n... (${out_length} characters)")
    else()
        set(shown "${out}")
    endif()
    message(STATUS "vantor-render ${ARGN}\n  exit: ${rc}\n  stdout:\n${shown}\n  stderr:\n${err}")

    if(rc MATCHES "timeout")
        message(FATAL_ERROR "the host was still running after 1200 s: it hung, or the machine is far too busy; "
                            "the last \"editor visit\" line above says how far it got")
    elseif(NOT "${rc}" STREQUAL "${want}")
        message(FATAL_ERROR "expected exit status ${want}, got '${rc}'")
    endif()

    set(${prefix}_out "${out}" PARENT_SCOPE)
    set(${prefix}_err "${err}" PARENT_SCOPE)
endfunction()

# expect_lines(<text> <line>...): each line must appear as a whole line of the text.
function(expect_lines text)
    foreach(line IN LISTS ARGN)
        string(FIND "\n${text}" "\n${line}\n" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "missing output line '${line}'")
        endif()
    endforeach()
endfunction()

# expect_match(<text> <regex>): the text is searched with a newline in front, so "\nkey="
# also finds the first line.
function(expect_match text regex)
    if(NOT "\n${text}" MATCHES "${regex}")
        message(FATAL_ERROR "output does not match '${regex}'")
    endif()
endfunction()

# expect_png_size(<file> <width> <height>): the PNG header's image size.
function(expect_png_size file width height)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "no PNG file ${file}")
    endif()
    file(READ ${file} signature LIMIT 8 HEX)
    if(NOT signature STREQUAL "89504e470d0a1a0a")
        message(FATAL_ERROR "${file} is not a PNG file")
    endif()
    file(READ ${file} size OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${size}" 0 8 w)
    string(SUBSTRING "${size}" 8 8 h)
    math(EXPR w "0x${w}")
    math(EXPR h "0x${h}")
    if(NOT w EQUAL width OR NOT h EQUAL height)
        message(FATAL_ERROR "${file} is ${w} x ${h}, expected ${width} x ${height}")
    endif()
endfunction()

function(expect_no_match text regex)
    if("\n${text}" MATCHES "${regex}")
        message(FATAL_ERROR "output unexpectedly matches '${regex}'")
    endif()
endfunction()

function(expect_file_size path bytes)
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "'${path}' was not written")
    endif()
    file(SIZE "${path}" size)
    if(NOT size EQUAL bytes)
        message(FATAL_ERROR "'${path}' has ${size} bytes, expected ${bytes}")
    endif()
endfunction()

# A WAV file of the host: 58 header bytes, then 8 bytes per stereo float frame.
function(expect_wav path frames)
    math(EXPR bytes "58 + ${frames} * 8")
    expect_file_size("${path}" ${bytes})
endfunction()

function(expect_level_lines text)
    if(EXPECT_SILENCE)
        expect_lines("${text}" "peak_left=0.000000" "peak_right=0.000000" "rms_left=0.000000" "rms_right=0.000000")
    else()
        expect_no_match("${text}" "\npeak_left=0\\.000000\n")
        expect_no_match("${text}" "\npeak_right=0\\.000000\n")
    endif()
endfunction()

# param_index(<var> <name>): the index of the parameter with that name, from --list-params.
function(param_index var name)
    if(NOT DEFINED list_params_output)
        execute_process(COMMAND ${HOST} ${PLUGIN} --list-params
            RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "--list-params failed (${rc}): ${err}")
        endif()
        set(list_params_output "${out}" PARENT_SCOPE)
    else()
        set(out "${list_params_output}")
    endif()
    if(NOT "\n${out}" MATCHES "\nparam\\.([0-9]+)=[^\t\n]*\t${name}\t")
        message(FATAL_ERROR "no parameter named '${name}'")
    endif()
    message(STATUS "parameter '${name}' has index ${CMAKE_MATCH_1}")
    set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

if(CASE MATCHES "^(parameters_read_back|state_round_trip|garbage_chunk_is_survived|damaged_chunks_are_survived)$")
    param_index(C "${CONTINUOUS_PARAM}")
    param_index(S "${STEPPED_PARAM}")
endif()

if(CASE STREQUAL "identity")
    run_host(r SUCCEEDS ${PLUGIN} --info)
    expect_lines("${r_out}"
        "unique_id=Zu43"
        "unique_id_number=1517630515"
        "version=66560"
        "vendor_version=66560"
        "num_inputs=0"
        "num_outputs=2"
        "num_params=2239"
        "has_editor=1"
        "is_synth=1"
        "program_chunks=1"
        "can_replacing=1"
        "effect_name=VANTOR"
        "vendor=Vornik"
        "plug_category=2"
        "vst_version=2400"
        "can_do.receiveVstEvents=1"
        "can_do.receiveVstMidiEvent=1")
    expect_match("${r_out}" "\nmidi_input_channels=[0-9]+\n")
    expect_match("${r_out}" "\ntail_size=-?[0-9]+\n")

elseif(CASE STREQUAL "raw_opcode")
    # effGetTailSize by number: the synth's tail never ends.
    run_host(r SUCCEEDS ${PLUGIN} --opcode 52)
    expect_lines("${r_out}" "opcode.52=2147483647")

elseif(CASE STREQUAL "render_notes")
    run_host(r SUCCEEDS ${PLUGIN} --rate 44100 --block 256 --tempo 140 --play --seconds 1.5
        --notes "60@0:0.5:100,64@0.25:0.5:90,67@0.5:0.25:80,60@0.5:0.5:127"
        --out ${WORK_DIR}/notes.wav)
    expect_lines("${r_out}" "frames=66150" "audio_seconds=1.500000" "non_finite=0" "midi_events_sent=8")
    expect_match("${r_out}" "\nprocess_cpu_seconds=[0-9]+\\.[0-9]+\n")
    expect_level_lines("${r_out}")
    expect_wav(${WORK_DIR}/notes.wav 66150)

    # An odd block size with a note on frame 17, the first of the second block; without
    # --seconds the render runs to the last note-off (0.75 s = frame 36000 at 48 kHz) plus
    # one second.
    run_host(r SUCCEEDS ${PLUGIN} --block 17
        --notes "48@0:0.25:100,50@0.000354:0.25:100,52@0.5:0.25:100" --out ${WORK_DIR}/odd.wav)
    expect_lines("${r_out}" "frames=84001" "non_finite=0" "midi_events_sent=6")
    expect_wav(${WORK_DIR}/odd.wav 84001)

elseif(CASE STREQUAL "render_midi_file")
    # two_notes.mid: four events, the last at 0.9 s (frame 43200 at 48 kHz), plus one second.
    run_host(r SUCCEEDS ${PLUGIN} --midi ${DATA_DIR}/two_notes.mid --out ${WORK_DIR}/midi.wav)
    expect_lines("${r_out}" "midi_file_events=4" "midi_events_sent=4" "frames=91201" "non_finite=0")
    expect_level_lines("${r_out}")
    expect_wav(${WORK_DIR}/midi.wav 91201)

elseif(CASE STREQUAL "midi_voices_and_envelopes")
    # Plays a MIDI file of three overlapping notes and checks on the rendered audio that each
    # note adds a voice, and that attack and release take the times the envelope is set to:
    # attack 0.2 (about 133 ms), release 0.3 (about 285 ms), full sustain.
    param_index(ATK "Synth AmpEnv Atk")
    param_index(REL "Synth AmpEnv Rel")
    param_index(SUS "Synth AmpEnv Sus")
    execute_process(COMMAND ${VOICE_CHECK} write-midi ${WORK_DIR}/three_notes.mid RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "could not write the MIDI file")
    endif()

    run_host(r SUCCEEDS ${PLUGIN} --block 256 --set ${ATK}=0.2 --set ${REL}=0.3 --set ${SUS}=1
        --midi ${WORK_DIR}/three_notes.mid --seconds 3.0 --out ${WORK_DIR}/three_notes.wav)
    expect_lines("${r_out}" "midi_file_events=6" "midi_events_sent=6" "frames=144000" "non_finite=0")

    execute_process(COMMAND ${VOICE_CHECK} check ${WORK_DIR}/three_notes.wav
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message(STATUS "${out}${err}")
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the rendered audio does not show the expected voices and envelope")
    endif()

elseif(CASE STREQUAL "init_patch_pitch")
    # The default patch plays A4 at 440 Hz.
    run_host(r SUCCEEDS ${PLUGIN} --notes "69@0:1.5:100" --seconds 1.6 --out ${WORK_DIR}/a4.wav)
    expect_lines("${r_out}" "non_finite=0")
    execute_process(COMMAND ${VOICE_CHECK} pitch ${WORK_DIR}/a4.wav 440
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message(STATUS "${out}${err}")
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "A4 does not sound at 440 Hz")
    endif()

elseif(CASE STREQUAL "every_section_pitch")
    # Each of the six oscillator sections plays A4 at 440 Hz.
    param_index(OSCMODE "Osc Mode")
    foreach(mode RANGE 0 5)
        math(EXPR thousandths "${mode} * 1000 / 7")
        set(value "0.${thousandths}")
        if(thousandths LESS 100)
            set(value "0.0${thousandths}")
        endif()
        # 1/7 steps round to the mode on the parameter's step grid.
        run_host(r SUCCEEDS ${PLUGIN} --set ${OSCMODE}=${value} --notes "69@0:1.5:100" --seconds 1.6
            --out ${WORK_DIR}/section${mode}.wav)
        expect_lines("${r_out}" "non_finite=0")
        execute_process(COMMAND ${VOICE_CHECK} pitch ${WORK_DIR}/section${mode}.wav 440
            RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
        message(STATUS "oscmode ${mode}: ${out}${err}")
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "oscmode ${mode} does not play A4 at 440 Hz")
        endif()
    endforeach()

elseif(CASE STREQUAL "midi_effect_chain")
    # Transposer (+2), harmonizer (+7) and note echo (four echoes) in that order: key 60
    # comes back to the host as 62 and 69, each played once and echoed four times.
    run_host(r SUCCEEDS ${PLUGIN} --state-out ${WORK_DIR}/plain.chunk)
    execute_process(COMMAND ${VOICE_CHECK} set-midifx-order ${WORK_DIR}/plain.chunk ${WORK_DIR}/chain.chunk
        "MIDIFX:20 30 70" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "could not set the MIDI-effect order in the chunk")
    endif()
    param_index(TP "FX TP")
    param_index(HARM "FX Harm P-Shift1")
    param_index(MIDIOUT "Midi Out On/Off")
    # The note starts after the restore has settled (a restore resets the notes shortly after).
    run_host(r SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/chain.chunk --set ${TP}=0.583333 --set ${HARM}=0.597222
        --set ${MIDIOUT}=1 --notes "60@0.5:0.2:100" --seconds 2)
    expect_lines("${r_out}" "midi_out_keys=62,69" "midi_out_note_ons=10" "non_finite=0")

elseif(CASE STREQUAL "init_patch_eight_voices")
    # A chord of eight keys plays eight voices with the default voice count.
    set(notes "")
    foreach(key RANGE 60 67)
        list(APPEND notes "${key}@0:1.5:100")
    endforeach()
    string(REPLACE ";" "," notes "${notes}")
    run_host(r SUCCEEDS ${PLUGIN} --notes "${notes}" --seconds 1.6 --out ${WORK_DIR}/chord.wav)
    expect_lines("${r_out}" "non_finite=0")
    execute_process(COMMAND ${VOICE_CHECK} chord ${WORK_DIR}/chord.wav 60 8
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message(STATUS "${out}${err}")
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the chord does not sound on eight voices")
    endif()

elseif(CASE STREQUAL "parameters_read_back")
    # A short render between setting and reading back: processing must not move them.
    run_host(r SUCCEEDS ${PLUGIN} --set ${C}=0.25 --set ${S}=0.37 --notes "60@0:0.05:100" --seconds 0.1
        --get ${C} --get ${S})
    expect_lines("${r_out}" "get.${C}=0.250000" "get.${S}=0.375000" "non_finite=0")

    # The extremes are kept exactly.
    run_host(r SUCCEEDS ${PLUGIN} --set ${C}=1 --set ${S}=0 --get ${C} --get ${S})
    expect_lines("${r_out}" "get.${C}=1.000000" "get.${S}=0.000000")

    run_host(r SUCCEEDS ${PLUGIN} --list-params)
    expect_lines("${r_out}" "params=2239")
    string(REGEX MATCHALL "\nparam\\.[0-9]+=[0-9.]+\t[^\t\n]+\t" rows "\n${r_out}")
    list(LENGTH rows count)
    if(NOT count EQUAL 2239)
        message(FATAL_ERROR "expected 2239 named parameter rows, found ${count}")
    endif()

elseif(CASE STREQUAL "state_round_trip")
    run_host(a SUCCEEDS ${PLUGIN} --set ${C}=0.25 --state-out ${WORK_DIR}/a.bin)
    expect_match("${a_out}" "\nstate_out_bytes=[1-9][0-9]*\n")

    # Restored in a fresh instance, then changed further and saved again.
    run_host(b SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/a.bin --set ${S}=0.37 --get ${C} --get ${S}
        --state-out ${WORK_DIR}/b.bin)
    expect_lines("${b_out}" "get.${C}=0.250000" "get.${S}=0.375000")

    # A third instance sees both changes, also after rendering.
    run_host(c SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/b.bin --notes "60@0:0.05:100" --get ${C} --get ${S})
    expect_lines("${c_out}" "get.${C}=0.250000" "get.${S}=0.375000" "non_finite=0")

    # A chunk restored once and saved again keeps its bytes through a fresh instance: the
    # first restore passes each value through the normalised range once, after that nothing
    # changes.
    run_host(d SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/a.bin --state-out ${WORK_DIR}/a2.bin)
    run_host(e SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/a2.bin --state-out ${WORK_DIR}/a3.bin)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/a2.bin ${WORK_DIR}/a3.bin
        RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        message(FATAL_ERROR "the chunk changed on a restore/save round trip")
    endif()

    # The chunk is the state document in the framework's binary form: root VANTOR, the version
    # first, the seven trees in order.
    file(READ ${WORK_DIR}/a2.bin text OFFSET 8)
    expect_match("${text}" "<VANTOR pluginVersion=\"1\\.4[0-9]*\" presetName=\"Init\" preset_author=\"\" preset_cate=\"100000\" preset_rating=\"400003\" midifx_lock=\"0\" audiofx_lock=\"0\" ")
    expect_match("${text}" "<mpenv_master>.*<midifx .*<velocurve.*<scale.*<arp_master>.*<fxrack_master .*<uistate ")

elseif(CASE STREQUAL "damaged_chunks_are_survived")
    # A chunk cut short does not unpack: it changes nothing, and the plug-in keeps playing.
    run_host(a SUCCEEDS ${PLUGIN} --set ${C}=0.25 --set ${S}=0.37 --state-out ${WORK_DIR}/a.bin)
    execute_process(COMMAND head -c 4000 ${WORK_DIR}/a.bin OUTPUT_FILE ${WORK_DIR}/truncated.bin RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "could not cut the chunk short")
    endif()
    run_host(r SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/truncated.bin --get ${C}
        --notes "60@0:0.1:100" --seconds 0.2)
    expect_lines("${r_out}" "get.${C}=0.000000" "non_finite=0")

    # A readable document in which the value 0.25 has become "nan": that parameter falls back
    # to its default while the others load. The framework reads at most the bytes that are
    # there, so the original header (magic and a size) stays in front of the shorter text.
    execute_process(COMMAND head -c 8 ${WORK_DIR}/a.bin OUTPUT_FILE ${WORK_DIR}/nan.bin RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "could not copy the chunk header")
    endif()
    file(READ ${WORK_DIR}/a.bin text OFFSET 8)
    string(REPLACE "=\"0.25\"" "=\"nan\"" damaged "${text}")
    file(APPEND ${WORK_DIR}/nan.bin "${damaged}")
    run_host(n SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/nan.bin --get ${C} --get ${S}
        --notes "60@0:0.1:100" --seconds 0.2)
    expect_lines("${n_out}" "get.${C}=0.000000" "get.${S}=0.375000" "non_finite=0")

elseif(CASE STREQUAL "garbage_chunk_is_survived")
    # Bytes that are no state at all: the plug-in must keep working with its state unchanged.
    run_host(r SUCCEEDS ${PLUGIN} --state-in ${DATA_DIR}/two_notes.mid --get ${C}
        --notes "60@0:0.1:100" --seconds 0.2)
    expect_lines("${r_out}" "get.${C}=0.000000" "non_finite=0")

elseif(CASE STREQUAL "cycles")
    run_host(r SUCCEEDS ${PLUGIN} --cycles 20 --notes "60@0:0.01:100")
    expect_lines("${r_out}" "cycles_completed=20")

elseif(CASE STREQUAL "refuse_missing_plugin")
    run_host(r FAILS ${WORK_DIR}/no-such-plugin.so --info)
    expect_match("${r_err}" "cannot load plug-in .*No such file")

elseif(CASE STREQUAL "refuse_not_a_shared_object")
    run_host(r FAILS ${DATA_DIR}/two_notes.mid --info)
    expect_match("${r_err}" "not a shared object")

elseif(CASE STREQUAL "refuse_not_a_vst_plugin")
    run_host(r FAILS /lib/x86_64-linux-gnu/libm.so.6 --info)
    expect_match("${r_err}" "no VSTPluginMain or main entry point")

elseif(CASE STREQUAL "refuse_null_effect")
    run_host(r FAILS ${NULL_EFFECT} --info)
    expect_match("${r_err}" "returned no AEffect")

elseif(CASE STREQUAL "refuse_bad_magic")
    run_host(r FAILS ${BAD_MAGIC} --info)
    expect_match("${r_err}" "wrong magic")

elseif(CASE STREQUAL "refuse_unreadable_midi")
    run_host(r FAILS ${PLUGIN} --midi ${WORK_DIR}/missing.mid --out ${WORK_DIR}/x.wav)
    expect_match("${r_err}" "cannot read MIDI file")
    if(EXISTS ${WORK_DIR}/x.wav)
        message(FATAL_ERROR "a WAV file was written despite the error")
    endif()

elseif(CASE STREQUAL "refuse_malformed_midi")
    run_host(r FAILS ${PLUGIN} --midi ${CMAKE_CURRENT_LIST_FILE})
    expect_match("${r_err}" "malformed MIDI file")

elseif(CASE STREQUAL "refuse_unreadable_chunk")
    run_host(r FAILS ${PLUGIN} --state-in ${WORK_DIR}/missing.bin)
    expect_match("${r_err}" "cannot read state chunk file")

    file(WRITE ${WORK_DIR}/empty.bin "")
    run_host(r FAILS ${PLUGIN} --state-in ${WORK_DIR}/empty.bin)
    expect_match("${r_err}" "state chunk file .* is empty")

elseif(CASE STREQUAL "refuse_bad_parameter_index")
    run_host(r FAILS ${PLUGIN} --set 2239=0.5)
    expect_match("${r_err}" "parameter index 2239 is out of range")
    run_host(r FAILS ${PLUGIN} --get 100000)
    expect_match("${r_err}" "out of range")

elseif(CASE STREQUAL "refuse_bad_arguments")
    run_host(r USAGE)
    expect_match("${r_err}" "no plug-in given")
    run_host(r USAGE ${PLUGIN} --bogus)
    expect_match("${r_err}" "unknown option")
    run_host(r USAGE ${PLUGIN} --set 0=1.5)
    run_host(r USAGE ${PLUGIN} --notes "60@0:1")
    run_host(r USAGE ${PLUGIN} --rate fast)
    run_host(r SUCCEEDS --help)
    expect_match("${r_out}" "--state-in FILE")

elseif(CASE STREQUAL "editor")
    set(HOST_LAUNCHER ${DISPLAY_LAUNCHER})
    run_host(r SUCCEEDS ${PLUGIN} --editor)
    expect_match("${r_out}" "\neditor_width=[1-9][0-9]*\n")
    expect_match("${r_out}" "\neditor_height=[1-9][0-9]*\n")
    expect_lines("${r_out}" "editor_x_errors=0")

elseif(CASE STREQUAL "editor_png")
    # The image is the whole window at the stored scale; effEditGetRect reports that size.
    # Asked for more than the screen holds, the window opens at the largest size that leaves
    # room for a host's toolbar and a title bar on the screen (1920 x 1200 less 40 x 100); the
    # fixed aspect ratio then takes the height from the width.
    set(HOST_LAUNCHER ${DISPLAY_LAUNCHER})
    foreach(shot "0.5;602;375;4" "1.25;1505;937;11" "8;1765;1099;18")
        list(GET shot 0 scale)
        list(GET shot 1 width)
        list(GET shot 2 height)
        list(GET shot 3 scheme)
        set(png ${WORK_DIR}/editor-${scale}.png)
        run_host(r SUCCEEDS ${PLUGIN} --editor-png ${png} --scale ${scale} --scheme ${scheme})
        expect_lines("${r_out}" "editor_width=${width}" "editor_height=${height}" "editor_x_errors=0")
        expect_png_size(${png} ${width} ${height})
    endforeach()
    # The run's own settings stay in its temporary home.
    if(EXISTS "$ENV{HOME}/.config/Vornik/VANTOR/VANTOR.ini")
        file(READ "$ENV{HOME}/.config/Vornik/VANTOR/VANTOR.ini" settings)
        if(settings MATCHES "skinmode\" val=\"(4|11|18)\"")
            message(FATAL_ERROR "the editor run wrote its scheme into the user's settings")
        endif()
    endif()

elseif(CASE STREQUAL "editor_open_close_loop")
    set(HOST_LAUNCHER ${DISPLAY_LAUNCHER})
    run_host(r SUCCEEDS ${PLUGIN} --editor-cycles 50 --scale 0.6)
    expect_lines("${r_out}" "editor_cycles_completed=50")

elseif(CASE MATCHES "^editor_closes_with_([a-z_]+)(\\.host_window_first)?$")
    # A window of the editor is opened with real clicks (at scale 1, in window pixels) while
    # notes play; then the host closes the editor and unloads the plug-in, fifty times. The host
    # keeps Xlib's default X error handler, so any X error the plug-in causes ends the run. The
    # ".host_window_first" case destroys the host's window before closing the editor, as some
    # hosts do.
    set(window ${CMAKE_MATCH_1})
    set(order)
    if(CMAKE_MATCH_2)
        set(order --destroy-window-first)
    endif()
    # The preset windows need a library with files in it: "Held" (the plug-in's own state
    # written as a preset) and "A Broken" (no preset), in its "User" folder.
    set(library ${WORK_DIR}/library)
    file(MAKE_DIRECTORY ${library}/User)
    run_host(r SUCCEEDS ${PLUGIN} --state-out ${WORK_DIR}/held.chunk)
    # The chunk is the framework's binary wrapping of the preset's XML: 8 bytes of header, the
    # text, a closing zero. The zero stays out of the file: with it the library does not list
    # "Held" at all, and the preset windows could not be reached.
    file(SIZE ${WORK_DIR}/held.chunk chunk_size)
    math(EXPR text_size "${chunk_size} - 9")
    file(READ ${WORK_DIR}/held.chunk held OFFSET 8 LIMIT ${text_size})
    file(WRITE ${library}/User/Held.vantor "${held}")
    file(WRITE "${library}/User/A Broken.vantor" "this is not a preset\n")
    file(SHA256 ${library}/User/Held.vantor held_before)
    set(HOST_LAUNCHER ${DISPLAY_LAUNCHER})
    # Each click waits until what the click before did shows, and the last for the window it
    # opens (--await-change at a point that window covers, --await-window for a window of its
    # own): on a busy machine that takes long, and a fixed wait would close the editor before
    # the window is there, testing nothing. A wait that runs out fails the run.
    set(menu --click 281,14)
    # The browser with "Held" loaded from its row: Edit and Trash show only for a current preset.
    # The browser shows its lists at once and their rows once it has read the library, which a
    # busy machine takes long to do: the click waits for the row's text ("Held" at 660 to 698),
    # not for the list. The next click waits until the menu bar shows the loaded preset's name.
    set(held_loaded --click 931,14 --await-drawn 679,77 --click 700,77 --await-change 434,14)
    # After a click on a rack page's tab, the page's menu (the button at its top right).
    set(rack_menu --await-change 1188,528 --click 1188,528)
    # For the preset windows, a point of the last visit's picture that only the open window
    # paints in its ground colour (beneath it lie the preset list or the selected row).
    set(inside)
    if(window STREQUAL "save_as_form")
        set(clicks --click 706,14 --await-change 700,92)
    elseif(window STREQUAL "plugin_menu")
        set(clicks ${menu} --await-change 500,180)
    elseif(window STREQUAL "about_message")
        # The message darkens the whole editor.
        set(clicks ${menu} --menu-click 315,283 --await-change 100,300)
    elseif(window STREQUAL "folder_chooser")
        # "Set Preset Folder Location" opens its chooser inside the editor, over its middle.
        set(clicks ${menu} --menu-click 383,65 --await-change 602,375)
    elseif(window STREQUAL "midi_learn_window")
        # The macro button's window, with its Momentary/Toggle choice.
        set(clicks --right-click 1064,448 --await-change 960,440)
    elseif(window STREQUAL "knob_midi_learn_window")
        # The window every other learnable control opens (here the filter's Cutoff knob).
        set(clicks --right-click 615,277 --await-change 615,394)
    elseif(window STREQUAL "refusal_message")
        # The ">" arrow loads the first preset of the folder, "A Broken", which is refused.
        set(clicks --click 602,14 --await-change 100,300)
    elseif(window STREQUAL "floating_window")
        set(clicks --click 598,443 --await-change 810,510)
    elseif(window STREQUAL "unit_preset_menu")
        set(clicks --click 20,42 --await-change 60,64)
    elseif(window STREQUAL "midi_fx_rack_menu")
        set(clicks --click 45,584 ${rack_menu} --await-change 1100,400)
    elseif(window STREQUAL "audio_fx_rack_menu")
        set(clicks --click 45,615 ${rack_menu} --await-change 1100,400)
    elseif(window STREQUAL "rack_save_chooser")
        # The rack menu's "Save as..." opens its file chooser inside the editor, over its middle.
        set(clicks --click 45,584 ${rack_menu} --menu-click 1054,372 --await-change 602,375)
    elseif(window STREQUAL "preset_browser")
        set(clicks --click 931,14 --await-change 60,300)
    elseif(window STREQUAL "edit_window")
        set(inside 1040,340)
        set(clicks ${held_loaded} --click 1176,45 --await-change ${inside})
    elseif(window STREQUAL "delete_question")
        set(inside 1000,665)
        set(clicks ${held_loaded} --click 1178,705 --await-change ${inside})
    elseif(window STREQUAL "overwrite_question")
        # "Save" asks before it writes over the loaded preset's file.
        set(inside 640,90)
        set(clicks ${held_loaded} --click 639,14 --await-change ${inside})
    else()
        message(FATAL_ERROR "no clicks for the window '${window}'")
    endif()
    # The last visit's picture shows whether the clicks still open the window.
    set(probe)
    if(inside)
        set(probe --editor-probe ${inside})
    endif()
    run_host(r SUCCEEDS ${PLUGIN} --editor-sessions 50 --scale 1 --x-default-errors --play-while-open
             --preset-folder ${library} --hold 0.05 ${order} ${clicks}
             --editor-png ${WORK_DIR}/last-visit.png ${probe})
    if(inside)
        expect_lines("${r_out}" "editor_probe=${inside},303030")
    endif()
    # Each load opens at the scale the run started from: a window the host destroyed first
    # leaves the stored scale alone.
    expect_lines("${r_out}" "editor_sessions_completed=50" "editor_x_errors=0" "editor_width=1204"
                 "editor_height=750")
    # Closing with a question open answers nothing: the library is as it was.
    file(SHA256 ${library}/User/Held.vantor held_after)
    if(NOT held_after STREQUAL held_before OR NOT EXISTS "${library}/User/A Broken.vantor")
        message(FATAL_ERROR "closing the editor with '${window}' open changed the preset library")
    endif()

elseif(CASE STREQUAL "editor_wait_that_runs_out_says_what_it_saw")
    # The About item of the main menu shows its message inside the editor, so a wait for a new
    # window after it runs out: the failure names the menu's result, where the input focus was
    # and the windows shown, not only what did not come.
    set(HOST_LAUNCHER ${DISPLAY_LAUNCHER})
    run_host(r FAILS ${PLUGIN} --editor-sessions 1 --scale 1 --x-default-errors --hold 0.05
             --click 281,14 --menu-click 315,283 --await-window)
    expect_match("${r_err}" "no new window showed within 30 s of the click before; what the host saw: ")
    # Closed on the click, as a rule; a busy machine may close it unchosen (the fault the account
    # is there to show), which is an account too.
    expect_match("${r_err}" "the last menu's item at 315,283 \\(lit when pressed\\) went [0-9.]+ s after the press, (after|before) the release \\(at [0-9.]+ s\\): the menu closed (on the click, its item there chosen|unchosen \\(result 0\\), not by the click); ")
    expect_match("${r_err}" "; the input focus is on [^;]+\\(0x[0-9a-f]+\\); where it went, against the last press: [^;]+; ")
    expect_match("${r_err}" "; windows shown, top first: .*0x[0-9a-f]+ the host's window in its frame [0-9]+x[0-9]+ at ")

elseif(CASE STREQUAL "editor_sizes_the_host_gives")
    # The plug-in menu's "Resize" items: 60 % at (585,173), 200 % at (588,537). The clicks into
    # the menu and its submenu wait until each has opened, and the size is read once the editor
    # has it, however late on a busy machine.
    set(HOST_LAUNCHER ${DISPLAY_LAUNCHER})
    set(resize --await-resize --click 281,14 --menu-click 317,147)
    run_host(r SUCCEEDS ${PLUGIN} --editor-sessions 1 --scale 1 --x-default-errors ${resize} --menu-click 585,173)
    expect_lines("${r_out}" "editor_width=722" "editor_height=450")
    # A host that refuses the new size keeps its window: the editor goes back to that size.
    run_host(r SUCCEEDS ${PLUGIN} --editor-sessions 1 --scale 1 --x-default-errors --refuse-size ${resize} --menu-click 585,173)
    expect_lines("${r_out}" "editor_width=1204" "editor_height=750")
    expect_match("${r_out}" "\neditor_sizes_refused=[1-9]")
    # More than the screen holds (1920 x 1200) is held to the screen at once, as on reopening,
    # with room for a host's toolbar and a title bar.
    run_host(r SUCCEEDS ${PLUGIN} --editor-sessions 1 --scale 1 --x-default-errors ${resize} --menu-click 588,537)
    expect_lines("${r_out}" "editor_width=1765" "editor_height=1100")

elseif(CASE STREQUAL "editor_window_destroyed_first_keeps_the_scale")
    # The host destroys its window before closing the editor, with nothing of the editor open:
    # the size the framework then reads from the dead window (0 x 0) is not stored as the
    # user's scale, so each later load opens at the scale the run started from.
    set(HOST_LAUNCHER ${DISPLAY_LAUNCHER})
    run_host(r SUCCEEDS ${PLUGIN} --editor-sessions 3 --scale 1 --x-default-errors --destroy-window-first --hold 0.05)
    expect_lines("${r_out}" "editor_sessions_completed=3" "editor_x_errors=0" "editor_width=1204" "editor_height=750")

elseif(CASE STREQUAL "editor_careless_host")
    # Opened again without a close, closed twice, idle calls after the close: with a dialog
    # open and notes playing, nothing ends the host.
    set(HOST_LAUNCHER ${DISPLAY_LAUNCHER})
    run_host(r SUCCEEDS ${PLUGIN} --editor-sessions 10 --scale 1 --x-default-errors --play-while-open --bad-closes
             --hold 0.05 --click 706,14 --await-change 700,92)
    expect_lines("${r_out}" "editor_sessions_completed=10" "editor_x_errors=0")

elseif(CASE STREQUAL "editor_long_run")
    # 200 visits of the editor in one load while a chord plays and two host threads automate
    # parameters: the floating window, each bottom page in turn and the browser are opened in
    # each. The output stays finite and memory does not grow after the warm-up.
    set(HOST_LAUNCHER ${DISPLAY_LAUNCHER})
    run_host(r SUCCEEDS ${PLUGIN} --editor-sessions 1 --editor-cycles 200 --scale 1 --x-default-errors
             --play-while-open --automation-threads 2 --click-settle 0.05 --hold 0
             --click 598,443 --rotate-click 45,553 --rotate-click 45,584 --rotate-click 45,615 --rotate-click 45,646
             --click 931,14 --max-rss-growth-mb 40)
    expect_lines("${r_out}" "editor_sessions_completed=1" "editor_visits=200" "editor_x_errors=0")

elseif(CASE STREQUAL "editor_refuses_bad_values")
    run_host(r USAGE ${PLUGIN} --editor-png ${WORK_DIR}/x.png --scale 0.3)
    expect_match("${r_err}" "--scale: 0.3 is outside 0.4 .. 8")
    run_host(r USAGE ${PLUGIN} --editor-png ${WORK_DIR}/x.png --scale 9)
    run_host(r USAGE ${PLUGIN} --editor-png ${WORK_DIR}/x.png --scheme 19)
    run_host(r USAGE ${PLUGIN} --editor-png ${WORK_DIR}/x.png --scheme -1)
    run_host(r USAGE ${PLUGIN} --editor-png ${WORK_DIR}/x.png --scale nan)
    run_host(r USAGE ${PLUGIN} --scale 1)
    run_host(r USAGE ${PLUGIN} --editor-cycles 0)
    run_host(r USAGE ${PLUGIN} --editor-png ${WORK_DIR}/x.png --editor-probe 3,4)
    set(HOST_LAUNCHER ${CMAKE_COMMAND} -E env --unset=DISPLAY)
    run_host(r FAILS ${PLUGIN} --editor-png ${WORK_DIR}/x.png)
    expect_match("${r_err}" "needs an X display, and DISPLAY is not set")
    if(EXISTS ${WORK_DIR}/x.png)
        message(FATAL_ERROR "a PNG was written without a display")
    endif()

elseif(CASE STREQUAL "arpeggiator_chord")
    # The arpeggiator alone in the chain, its defaults (layer 1, "Up", 1/16, tempo clock): a
    # chord held with the transport running comes back to the host as one note per sixteenth
    # of the host's tempo, over the chord's keys only.
    run_host(r SUCCEEDS ${PLUGIN} --state-out ${WORK_DIR}/plain.chunk)
    execute_process(COMMAND ${VOICE_CHECK} set-midifx-order ${WORK_DIR}/plain.chunk ${WORK_DIR}/arp.chunk
        "MIDIFX:80" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "could not set the MIDI-effect order in the chunk")
    endif()
    param_index(MIDIOUT "Midi Out On/Off")
    # Held from 0.5 s to 1.45 s: at 120 BPM steps start at 0.5, 0.625, ... 1.375 s (eight);
    # at 60 BPM at 0.5, 0.75, 1.0 and 1.25 s (four). The note starts after the restore settled.
    set(chord "60@0.5:0.95:100,64@0.5:0.95:100,67@0.5:0.95:100")
    run_host(r SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/arp.chunk --set ${MIDIOUT}=1 --tempo 120 --play
        --notes "${chord}" --seconds 2)
    expect_lines("${r_out}" "midi_out_keys=60,64,67" "midi_out_note_ons=8" "non_finite=0")
    # "Up" plays the keys in rising order; the first step sounds with the chord, and from there
    # every step follows a sixteenth (6000 frames at 48 kHz) after the one before.
    string(REGEX MATCH "\nmidi_out_note_on_list=([^\n]*)" found "\n${r_out}")
    string(REGEX MATCHALL "[0-9]+@[0-9]+" steps "${CMAKE_MATCH_1}")
    set(expected_keys 60 64 67 60 64 67 60 64)
    set(previous "")
    set(index 0)
    foreach(step IN LISTS steps)
        string(REPLACE "@" ";" parts "${step}")
        list(GET parts 0 key)
        list(GET parts 1 frame)
        list(GET expected_keys ${index} want)
        if(NOT key EQUAL want)
            message(FATAL_ERROR "step ${index} played key ${key}, expected ${want}")
        endif()
        if(index EQUAL 0 AND NOT frame EQUAL 24000)
            message(FATAL_ERROR "the first step sounds at frame ${frame}, not with the chord at 24000")
        endif()
        if(index GREATER 1)
            math(EXPR gap "${frame} - ${previous}")
            if(gap LESS 5998 OR gap GREATER 6002)
                message(FATAL_ERROR "steps ${index} and the one before are ${gap} frames apart")
            endif()
        endif()
        set(previous ${frame})
        math(EXPR index "${index} + 1")
    endforeach()
    run_host(r SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/arp.chunk --set ${MIDIOUT}=1 --tempo 60 --play
        --notes "${chord}" --seconds 2)
    expect_lines("${r_out}" "midi_out_keys=60,64,67" "midi_out_note_ons=4" "non_finite=0")
    # One held key and a block size that is no divisor of the step: still one note per step.
    run_host(r SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/arp.chunk --set ${MIDIOUT}=1 --tempo 120 --play
        --block 300 --notes "72@0.5:0.95:100" --seconds 2)
    expect_lines("${r_out}" "midi_out_keys=72" "midi_out_note_ons=8" "non_finite=0")

elseif(CASE STREQUAL "exports_only_entry_points")
    # A host finds the plug-in through its dynamic symbols: the two guarded VST2 entry names
    # must be all it can find, the framework's own VST2 entry in particular hidden.
    if(NOT NM)
        message(FATAL_ERROR "no nm to read the plug-in's symbols with")
    endif()
    execute_process(COMMAND ${NM} -D --defined-only ${PLUGIN}
        RESULT_VARIABLE rc OUTPUT_VARIABLE symbols ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "nm failed: ${err}")
    endif()
    string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
    set(names "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^.* " "" name "${line}")
        list(APPEND names "${name}")
    endforeach()
    list(SORT names)
    if(NOT names STREQUAL "VSTPluginMain;main")
        message(FATAL_ERROR "the plug-in exports ${names}, not just VSTPluginMain and main")
    endif()

elseif(CASE STREQUAL "arpeggiator_block_sizes")
    # The same chord through the arpeggiator's defaults (1/16 at 120 BPM, 6000 frames a step)
    # at three host block sizes. The chord falls at frame 24240, at a different place inside
    # a block of each size; the first step sounds with it and the second one step later, so
    # neither depends on where the host's blocks begin.
    run_host(r SUCCEEDS ${PLUGIN} --state-out ${WORK_DIR}/plain.chunk)
    execute_process(COMMAND ${VOICE_CHECK} set-midifx-order ${WORK_DIR}/plain.chunk ${WORK_DIR}/arp.chunk
        "MIDIFX:80" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "could not set the MIDI-effect order in the chunk")
    endif()
    param_index(MIDIOUT "Midi Out On/Off")
    foreach(block 32 256 1024)
        run_host(r SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/arp.chunk --set ${MIDIOUT}=1 --tempo 120 --play
            --block ${block} --notes "60@0.505:0.5:100,64@0.505:0.5:100" --seconds 1.2)
        string(REGEX MATCH "\nmidi_out_note_on_list=([^\n]*)" found "\n${r_out}")
        string(REGEX MATCHALL "[0-9]+@[0-9]+" steps "${CMAKE_MATCH_1}")
        list(LENGTH steps count)
        if(count LESS 2)
            message(FATAL_ERROR "block ${block}: ${count} steps, expected at least two")
        endif()
        list(GET steps 0 first)
        list(GET steps 1 second)
        if(NOT first STREQUAL "60@24240")
            message(FATAL_ERROR "block ${block}: the first step is ${first}, not key 60 at frame 24240")
        endif()
        string(REGEX REPLACE "^([0-9]+)@([0-9]+)$" "\\1;\\2" parts "${second}")
        list(GET parts 0 key)
        list(GET parts 1 frame)
        if(NOT key EQUAL 64 OR frame LESS 30239 OR frame GREATER 30241)
            message(FATAL_ERROR "block ${block}: the second step is ${second}, not key 64 at frame 30240 (+-1)")
        endif()
    endforeach()

# ==== audio-effect delay case ===========================================================
elseif(CASE STREQUAL "audio_fx_delay_echo")
    # The simple delay alone in the rack with its defaults (dotted 1/8, feedback 0.5, mix
    # 0.25) at 120 BPM: a short note played after the chain's fade-in (about 200 ms) repeats
    # every 0.375 s in the rendered audio.
    run_host(r SUCCEEDS ${PLUGIN} --state-out ${WORK_DIR}/plain.chunk)
    execute_process(COMMAND ${VOICE_CHECK} set-fx-order ${WORK_DIR}/plain.chunk ${WORK_DIR}/delay.chunk
        "FxChain:100" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "could not set the audio-effect order in the chunk")
    endif()
    run_host(r SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/delay.chunk --tempo 120 --notes "60@0.3:0.05:100"
        --seconds 2.5 --out ${WORK_DIR}/delay.wav)
    expect_lines("${r_out}" "non_finite=0")
    execute_process(COMMAND ${VOICE_CHECK} echo-spacing ${WORK_DIR}/delay.wav 0.375
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message(STATUS "${out}${err}")
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the delay's echoes do not come at 0.375 s")
    endif()
# ==== end of audio-effect delay case ====================================================

elseif(CASE STREQUAL "audio_fx_every_type")
    # Every effect type alone in the rack, placed there by a state chunk, does to a played note
    # what that type does (voice_envelope_check fx-type holds each to its own expectation:
    # echo spacing, attenuation above the cutoff, a ceiling, a gain curve, a rate), and all
    # twenty-five in one chain stay finite and bounded. The delays and the reverb hear a short
    # note and what follows it; the others a long one, held past every effect's settling.
    # Effects that do nothing audible at their defaults (an open filter, flat EQ bands, a
    # threshold above the signal, no shift) get one setting that engages them.
    param_index(SVF_CUTOFF "FX SVF Cutoff")
    param_index(EQ_LOW_GAIN "FX EQ3B LoGain")
    param_index(COMP_THRESHOLD "FX Comp Thresh")
    param_index(LOFI_LOWPASS "FX Lofi LP")
    param_index(CLIP_DRIVE "FX Clip Drive")
    param_index(OD_DRIVE "FX OD/Dist Drive")
    param_index(UTILITY_GAIN "FX Utility Gain")
    param_index(SHIFT_FREQUENCY "FX FreqShift Freq")
    param_index(PITCH_TUNE "FX GrainShift Tune")
    param_index(GATE_THRESHOLD "FX NoiseGate Thresh")
    set(engage_15 --set ${SVF_CUTOFF}=0.3)
    set(engage_26 --set ${LOFI_LOWPASS}=0.1)
    set(engage_27 --set ${CLIP_DRIVE}=0.3)
    set(engage_28 --set ${OD_DRIVE}=0.6)
    set(engage_33 --set ${UTILITY_GAIN}=0.3)
    set(engage_17 --set ${EQ_LOW_GAIN}=1)
    set(engage_29 --set ${COMP_THRESHOLD}=0.2)
    set(engage_24 --set ${SHIFT_FREQUENCY}=0.75)           # +0.5: 111.2 Hz up
    set(engage_25 --set ${PITCH_TUNE}=0.7916667)           # +7 semitones on -12..12
    set(engage_30 --set ${GATE_THRESHOLD}=1)               # 0 dB, above the note

    set(play_short --tempo 120 --notes "48@0.3:0.05:110" --seconds 2.5)
    set(play_long --tempo 120 --notes "48@0.05:3:110" --seconds 3.5)
    set(short_types 10 11 12 13 14 32)
    run_host(r SUCCEEDS ${PLUGIN} --state-out ${WORK_DIR}/plain.chunk)
    foreach(kind short long)
        run_host(r SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/plain.chunk ${play_${kind}} --out ${WORK_DIR}/plain_${kind}.wav)
    endforeach()
    set(all "FxChain:")
    foreach(type RANGE 10 34)
        if(type GREATER 10)
            string(APPEND all " ")
        endif()
        string(APPEND all "${type}0")
        execute_process(COMMAND ${VOICE_CHECK} set-fx-order ${WORK_DIR}/plain.chunk ${WORK_DIR}/t${type}.chunk
            "FxChain:${type}0" RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "could not set the audio-effect order in the chunk")
        endif()
        if(type IN_LIST short_types)
            set(kind short)
        else()
            set(kind long)
        endif()
        run_host(r SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/t${type}.chunk ${engage_${type}} ${play_${kind}}
            --out ${WORK_DIR}/t${type}.wav)
        expect_lines("${r_out}" "non_finite=0")
        execute_process(COMMAND ${VOICE_CHECK} fx-type ${type} ${WORK_DIR}/plain_${kind}.wav ${WORK_DIR}/t${type}.wav
            RESULT_VARIABLE rc OUTPUT_VARIABLE out)
        message(STATUS "type ${type}:\n${out}")
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "type ${type}:\n${out}")
        endif()
    endforeach()

    execute_process(COMMAND ${VOICE_CHECK} set-fx-order ${WORK_DIR}/plain.chunk ${WORK_DIR}/all.chunk "${all}"
        RESULT_VARIABLE rc)
    run_host(r SUCCEEDS ${PLUGIN} --state-in ${WORK_DIR}/all.chunk --tempo 120
        --notes "48@0.05:1.5:127,60@0.05:1.5:127,67@0.05:1.5:127,72@0.05:1.5:127" --seconds 4 --out ${WORK_DIR}/all.wav)
    expect_lines("${r_out}" "non_finite=0")
    foreach(side left right)
        string(REGEX MATCH "\npeak_${side}=([0-9.]+)" found "\n${r_out}")
        if("${CMAKE_MATCH_1}" STREQUAL "" OR CMAKE_MATCH_1 GREATER 4.0 OR CMAKE_MATCH_1 LESS 0.001)
            message(FATAL_ERROR "the full rack's ${side} peak '${CMAKE_MATCH_1}' is not audible and bounded")
        endif()
    endforeach()

else()
    message(FATAL_ERROR "unknown case '${CASE}'")
endif()
