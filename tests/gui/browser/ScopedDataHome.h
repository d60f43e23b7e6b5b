#pragma once
// The desktop keeps its trash under the user's data folder, which XDG_DATA_HOME names. A test
// points it at a fresh folder of its own (with no trash in it, as on a new account) and puts
// the old value back afterwards.
#include <juce_core/juce_core.h>
#include "tools/common/RunWithTemporaryHome.h"

#include <cstdlib>
#include <optional>
#include <string>

struct ScopedDataHome
{
    ScopedDataHome()
    {
        if (const char* value = std::getenv ("XDG_DATA_HOME"))
            previous = value;
        setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedDataHome()
    {
        if (previous.has_value())
            setenv ("XDG_DATA_HOME", previous->c_str(), 1);
        else
            unsetenv ("XDG_DATA_HOME");
        folder.deleteRecursively (false);
    }

    ScopedDataHome (const ScopedDataHome&) = delete;
    ScopedDataHome& operator= (const ScopedDataHome&) = delete;

    const juce::File folder = createTemporaryHome ("vantor-data-home");
    std::optional<std::string> previous;
};
