#include "gui/ZuComboBox.h"
