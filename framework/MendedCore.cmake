# The framework's core module, mended where its text decoding fails on bytes that are no UTF-8.
#
# Its UTF-8 pointer counted a string by decoding it (an overlong form such as C1 81 as one
# one-byte character, a broken sequence by a rule of its own) but copied it byte for byte, so
# a file name holding such bytes overflowed the string it became in every directory list; its
# stepping skipped a sequence's promised bytes unchecked, past a name's end. The patch gives
# it one strict decoder for every walk, and a byte that starts no well-formed sequence becomes
# a character of its own that is written back as that byte: a name's bytes survive, and what
# is counted is what is written.
#
# The build uses a copy of the module in the build folder with that one header patched; the
# installed modules are never changed. Only needs the patch tool (build-essential brings it).
#
# Sets VANTOR_JUCE_MODULE_UNIT_FILES: the framework module units the build compiles (the mended
# core's in place of the installed core's).

set(_vantor_mended_root "${CMAKE_BINARY_DIR}/framework-mended")
set(_vantor_mended_header "juce_core/text/juce_CharPointer_UTF8.h")
set(_vantor_patch "${CMAKE_CURRENT_LIST_DIR}/juce_core-utf8-decoding.patch")

find_program(VANTOR_PATCH_PROGRAM patch REQUIRED)

# Everything of the module but the patched header is copied as it is (timestamps kept, so an
# unchanged file is not copied, nor rebuilt, again).
file(COPY "${JUCE_MODULES_DIR}/juce_core" DESTINATION "${_vantor_mended_root}"
     PATTERN "juce_CharPointer_UTF8.h" EXCLUDE)

# The installed header has CRLF line ends; the patch is kept with plain ones.
file(READ "${JUCE_MODULES_DIR}/${_vantor_mended_header}" _vantor_original)
string(REPLACE "\r\n" "\n" _vantor_original "${_vantor_original}")
set(_vantor_work "${CMAKE_BINARY_DIR}/CMakeFiles/framework-mended")
file(MAKE_DIRECTORY "${_vantor_work}")
file(WRITE "${_vantor_work}/original.h" "${_vantor_original}")
file(REMOVE "${_vantor_work}/patched.h")
execute_process(COMMAND "${VANTOR_PATCH_PROGRAM}" --batch --silent --no-backup-if-mismatch
                        -o "${_vantor_work}/patched.h" "${_vantor_work}/original.h" "${_vantor_patch}"
                RESULT_VARIABLE _vantor_patch_result OUTPUT_VARIABLE _vantor_patch_output ERROR_VARIABLE _vantor_patch_output)
if(NOT _vantor_patch_result EQUAL 0)
    message(FATAL_ERROR "The framework's ${_vantor_mended_header} does not take ${_vantor_patch} "
                        "(another framework version?):\n${_vantor_patch_output}")
endif()
# Written only when it changed: a new configure rebuilds nothing.
file(COPY_FILE "${_vantor_work}/patched.h" "${_vantor_mended_root}/${_vantor_mended_header}" ONLY_IF_DIFFERENT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${_vantor_patch}" "${JUCE_MODULES_DIR}/${_vantor_mended_header}")

# The core module's units come from the copy, and <juce_core/...> finds the copy first for
# every unit of the build: the mended folder leads the include path of the shared code target
# (see the top CMakeLists), and the core module's own usage requirements name it too.
get_target_property(_vantor_core_sources juce_core INTERFACE_SOURCES)
list(TRANSFORM _vantor_core_sources REPLACE "^${JUCE_MODULES_DIR}/juce_core/" "${_vantor_mended_root}/juce_core/")
set_target_properties(juce_core PROPERTIES INTERFACE_SOURCES "${_vantor_core_sources}")
get_target_property(_vantor_core_includes juce_core INTERFACE_INCLUDE_DIRECTORIES)
set_target_properties(juce_core PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_vantor_mended_root};${_vantor_core_includes}")
set(VANTOR_MENDED_FRAMEWORK_DIR "${_vantor_mended_root}")

file(GLOB VANTOR_JUCE_MODULE_UNIT_FILES "${JUCE_MODULES_DIR}/*/juce_*.cpp")
list(FILTER VANTOR_JUCE_MODULE_UNIT_FILES EXCLUDE REGEX "^${JUCE_MODULES_DIR}/juce_core/")
file(GLOB _vantor_core_units "${_vantor_mended_root}/juce_core/juce_*.cpp")
list(APPEND VANTOR_JUCE_MODULE_UNIT_FILES ${_vantor_core_units})
