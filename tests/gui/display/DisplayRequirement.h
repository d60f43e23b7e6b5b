#pragma once
// A display test skips where nothing can show it a window or send it real input (a plain
// `ctest` on a machine without Xvfb or the XTest extension), but fails where the run must test
// the editor for real: test.sh, and so CI, sets VANTOR_REQUIRE_DISPLAY=1, and a skip there would
// let a run that tested nothing pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace displaytest
{
inline bool displayRequired()
{
    const char* v = std::getenv ("VANTOR_REQUIRE_DISPLAY");
    return v != nullptr && *v != 0 && std::strcmp (v, "0") != 0;
}
} // namespace displaytest

#define VANTOR_DISPLAY_UNAVAILABLE(reason)                                              \
    do                                                                                  \
    {                                                                                   \
        if (displaytest::displayRequired())                                             \
            FAIL() << reason << " (VANTOR_REQUIRE_DISPLAY=1: this run needs it)";      \
        else                                                                            \
            GTEST_SKIP() << reason;                                                     \
    } while (false)

/** Skips (or fails, see above) the test when no X display is set. */
#define VANTOR_REQUIRE_X_DISPLAY()                                                      \
    do                                                                                  \
    {                                                                                   \
        if (std::getenv ("DISPLAY") == nullptr)                                         \
            VANTOR_DISPLAY_UNAVAILABLE ("no X display: run through tests/gui/run-with-display.sh"); \
    } while (false)

/** Skips (or fails) the test when `input` (a RealInput) cannot reach the server's XTest. */
#define VANTOR_REQUIRE_XTEST(input)                                                     \
    do                                                                                  \
    {                                                                                   \
        if (! (input).isAvailable())                                                    \
            VANTOR_DISPLAY_UNAVAILABLE ("no XTest extension on the display (or built without libxtst-dev)"); \
    } while (false)
