#pragma once

// The DSP utility module zu::zudsp: phasor, slew limiter, smoother, lookup table and swing.
#include "dsp/ZuPhasor.h"
#include "dsp/ZuSlide.h"
#include "dsp/ZuDynSmoother.h"
#include "dsp/ZuLookupTable.h"
#include "dsp/ZuSwinger.h"
