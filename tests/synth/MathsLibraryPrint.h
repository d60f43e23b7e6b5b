#pragma once
// Renders checked against prints recorded from an earlier build. Two things can move the last
// bit of a sample without any change to the code:
// - the maths library, which picks its variant of each function for the processor when it
//   loads (with fused multiply-add where the processor has it and AVX2, else without), and two
//   variants may differ in the last bit. Tests compare the library's print with those of the
//   libraries the renders were checked on first, and skip where it answers as none of them.
// - the machine: the same build, from the same commit, renders other last bits on some
//   machines than on others, with every variant of the library giving one render on each
//   (not explained yet). Each render keeps the print of each machine it was recorded on, and
//   matches when it matches one of them: a change to the voices' arithmetic moves them all.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>

/** The maths libraries the renders were checked on, by the print of their answers. */
constexpr std::array<uint64_t, 2> knownMathsLibraryPrints {
    0x405d22be41b1c4fcull,     // with FMA and AVX2
    0xa9deb8a06aae7ed5ull,     // without (AVX or SSE2 only)
};

/** The prints of one render, from each machine it was recorded on. */
using RecordedPrints = std::array<uint64_t, 2>;

inline bool matchesARecording (uint64_t print, const RecordedPrints& recorded)
{
    return std::find (recorded.begin(), recorded.end(), print) != recorded.end();
}

inline uint64_t mathsLibraryPrint()
{
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h] (double d, float f)
    {
        unsigned char bytes[sizeof d + sizeof f];
        std::memcpy (bytes, &d, sizeof d);
        std::memcpy (bytes + sizeof d, &f, sizeof f);
        for (const auto b : bytes)
            h = (h ^ b) * 1099511628211ull;
    };

    // Every function of the library the voices and effects call, in double and in float.
    for (int i = 0; i < 8192; ++i)
    {
        volatile double v = -20.0 + 0.004883 * i;   // volatile: worked out at run time, not by the compiler
        const double x = v, a = std::abs (x) + 0.01, u = x / 20.5;
        const auto xf = (float) x, af = (float) a, uf = (float) u;

        mix (std::sin (x), std::sin (xf));
        mix (std::cos (x), std::cos (xf));
        mix (std::tan (x), std::tan (xf));
        mix (std::exp (x), std::exp (xf));
        mix (std::exp2 (x), std::exp2 (xf));
        mix (std::log (a), std::log (af));
        mix (std::log2 (a), std::log2 (af));
        mix (std::log10 (a), std::log10 (af));
        mix (std::pow (a, 1.37), std::pow (af, 1.37f));
        mix (std::pow (2.0, u * 9.0), std::pow (2.0f, uf * 9.0f));
        mix (std::sinh (u * 4.0), std::sinh (uf * 4.0f));
        mix (std::cosh (u * 4.0), std::cosh (uf * 4.0f));
        mix (std::tanh (x * 0.3), std::tanh (xf * 0.3f));
        mix (std::atan (x), std::atan (xf));
        mix (std::atan2 (x, 3.0), std::atan2 (xf, 3.0f));
        mix (std::asin (u), std::asin (uf));
        mix (std::acos (u), std::acos (uf));
        mix (std::hypot (x, 1.3), std::hypot (xf, 1.3f));
        const auto z = std::exp (std::complex<double> (u, x));
        mix (z.real(), (float) z.imag());
    }
    return h;
}

/** True where this machine's maths library answers as one the renders were checked on. */
inline bool mathsLibraryIsKnown()
{
    static const auto print = mathsLibraryPrint();
    return std::find (knownMathsLibraryPrints.begin(), knownMathsLibraryPrints.end(), print) != knownMathsLibraryPrints.end();
}
