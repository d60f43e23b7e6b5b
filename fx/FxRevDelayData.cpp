#include "fx/FxRevDelayData.h"

// Everything is shared with the simple delay's model; only the prefix and tree type differ.
