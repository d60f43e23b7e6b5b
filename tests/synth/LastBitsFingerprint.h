#pragma once
// What moves the last bits of a render without any change to the code, as one fingerprint, so
// that bit-exact prints of renders apply only where everything they were recorded under
// answers alike:
// - the maths library, which picks its variant of each function for the processor when it
//   loads (with fused multiply-add where the processor has it and AVX2, else without); two
//   variants may differ in the last bit;
// - the estimate instructions (reciprocal and reciprocal square root), whose results are the
//   processor's own: the instruction set bounds their error (1.5 x 2^-12) and no more, and
//   processors of different makers return different bits for the same input. The maths
//   library's answers cannot show them;
// - the compiler and the framework's version, which decide what is worked out at compile time
//   and in which order.
// Renders gate on every machine through the stored renders (StoredRender.h); bit-exact prints
// are an extra for the machines whose fingerprint they were recorded under.
#include <juce_core/juce_core.h>
#include <xmmintrin.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

namespace lastbits
{
inline void mixBytes (uint64_t& h, const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
}

/** The answers of every function of the maths library the voices and effects call, in double
    and in float, at 8,192 points. */
inline uint64_t mathsLibraryPrint()
{
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h] (double d, float f)
    {
        mixBytes (h, &d, sizeof d);
        mixBytes (h, &f, sizeof f);
    };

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

/** This processor's answers to the estimate instructions the engine uses, for every mantissa:
    the reciprocal over [1, 2) and the reciprocal square root over [1, 4) (its answer also
    depends on the exponent's parity). Outside those ranges the answers only rescale. */
inline uint64_t estimateInstructionPrint()
{
    uint64_t h = 14695981039346656037ull;
    alignas (16) float out[4];

    for (uint32_t exponent : { 127u, 128u })
    {
        for (uint32_t m = 0; m < (1u << 23); m += 4)
        {
            alignas (16) float in[4];
            for (uint32_t k = 0; k < 4; ++k)
            {
                const uint32_t bits = (exponent << 23) | (m + k);
                std::memcpy (&in[k], &bits, sizeof (float));
            }
            const auto x = _mm_load_ps (in);
            if (exponent == 127u)
            {
                _mm_store_ps (out, _mm_rcp_ps (x));
                mixBytes (h, out, sizeof out);
            }
            for (uint32_t k = 0; k < 4; ++k)
                out[k] = _mm_cvtss_f32 (_mm_rsqrt_ss (_mm_set_ss (in[k])));
            mixBytes (h, out, sizeof out);
        }
    }
    return h;
}

/** The compiler, its floating-point settings and the framework's version. */
inline std::string buildDescription()
{
    std::ostringstream s;
    s << "compiler " << __VERSION__ << ", framework " << JUCE_MAJOR_VERSION << "." << JUCE_MINOR_VERSION << "." << JUCE_BUILDNUMBER;
#if defined (__FMA__)
    s << ", FMA";
#endif
#if defined (__AVX__)
    s << ", AVX";
#endif
#if defined (__FAST_MATH__)
    s << ", fast maths";
#endif
    return s.str();
}

struct Fingerprint
{
    uint64_t mathsLibrary = 0, estimates = 0, build = 0, combined = 0;

    std::string describe() const
    {
        std::ostringstream s;
        s << std::hex << "0x" << combined << " (maths library 0x" << mathsLibrary << ", estimate instructions 0x"
          << estimates << ", " << buildDescription() << ")";
        return s.str();
    }
};

/** Worked out once per run (about a tenth of a second). */
inline const Fingerprint& fingerprint()
{
    static const Fingerprint f = []
    {
        Fingerprint r;
        r.mathsLibrary = mathsLibraryPrint();
        r.estimates = estimateInstructionPrint();
        const auto build = buildDescription();
        r.build = 14695981039346656037ull;
        mixBytes (r.build, build.data(), build.size());
        r.combined = 14695981039346656037ull;
        for (const auto part : { r.mathsLibrary, r.estimates, r.build })
            mixBytes (r.combined, &part, sizeof part);
        return r;
    }();
    return f;
}
} // namespace lastbits
