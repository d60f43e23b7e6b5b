#include "gui/MappableButton.h"
