/*
 * Instantiates the header's phasor templates once, matching their extern declarations.
 */
#include "dsp/ZuSsePhasor.h"

template class ZuSsePhasor<float>;
template class ZuSsePhasor<double>;
