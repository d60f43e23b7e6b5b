#pragma once
// A folder of a test's own under the temp directory. Tests run side by side in many processes: a
// name chosen by looking for one not yet taken can be taken by another process before it is made,
// and the two tests then share the folder or fail to fill it. mkdtemp chooses and makes it at once.
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace vantor::test
{
/** A new, empty folder named `prefix` and six characters of its own. */
inline juce::File newTempFolder (const std::string& prefix)
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (juce::String (prefix) + ".XXXXXX")
                       .getFullPathName().toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("no temporary folder could be made as " + pattern);
    return juce::File (juce::String (pattern));
}
} // namespace vantor::test
