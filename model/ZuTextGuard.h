#pragma once

#include <limits>
#include <juce_core/juce_core.h>

namespace vantor
{
/** Whether bytes from outside (a host chunk, a file, a stored string) are well-formed UTF-8 up
    to their end or first zero. Text that is not must never reach the framework's text
    walkers, which step over a truncated sequence's terminating zero. */
inline bool isValidUtf8 (const void* data, size_t numBytes) noexcept
{
    if (data == nullptr)
        return numBytes == 0;
    const auto limit = (int) juce::jmin (numBytes, (size_t) std::numeric_limits<int>::max());
    return juce::CharPointer_UTF8::isValidString (static_cast<const char*> (data), limit);
}

inline bool isValidUtf8 (const juce::String& text) noexcept
{
    return juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), std::numeric_limits<int>::max());
}
} // namespace vantor
