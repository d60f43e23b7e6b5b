#pragma once

// The plug-in binary interface, kept in its own namespace so that the host's code can sit
// next to other code that sees the same structures (the tests link the shared plug-in code).
namespace vantor::render::vst2
{
#include "pluginterfaces/vst2.x/aeffectx.h"
} // namespace vantor::render::vst2
