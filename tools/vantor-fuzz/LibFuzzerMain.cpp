// The libFuzzer executable of one target; VANTOR_FUZZ_ENTRY names its entry point.
#include "tools/vantor-fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    vantorFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return VANTOR_FUZZ_ENTRY (data, size);
}
