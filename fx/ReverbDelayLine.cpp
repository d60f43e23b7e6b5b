#include "fx/ReverbDelayLine.h"
