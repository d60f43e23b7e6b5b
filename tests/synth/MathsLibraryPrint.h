#pragma once
// A render checked against a print recorded from an earlier build holds only where the maths
// library answers exactly as on the machine that recorded it: the library picks its variant of
// cosine and sine for the processor when it loads, and two variants may differ in the last bit.
// Tests compare this print first and skip where it differs.
#include <cmath>
#include <cstdint>
#include <cstring>

inline uint64_t mathsLibraryPrint()
{
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h] (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*> (data);
        for (size_t k = 0; k < size; ++k)
            h = (h ^ bytes[k]) * 1099511628211ull;
    };

    for (int i = 0; i < 4096; ++i)
    {
        volatile double x = -20.0 + 0.00977 * i;   // volatile: worked out at run time, not by the compiler
        const double c = std::cos (x), s = std::sin (x);
        const float cf = std::cos ((float) x), sf = std::sin ((float) x);
        mix (&c, sizeof c);
        mix (&s, sizeof s);
        mix (&cf, sizeof cf);
        mix (&sf, sizeof sf);
    }
    return h;
}

/** The print of the machine the renders' prints were recorded on. */
constexpr uint64_t recordedMathsLibraryPrint = 0xb73210d2f4d51013ull;
