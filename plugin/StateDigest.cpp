/*
 * Folds bytes, texts and whole trees into one running hash; everything ends in addBytes, and the
 * order of calls counts, so two digests compare only when fed alike.
 */
#include "plugin/StateDigest.h"

#include <algorithm>
#include <cstring>

void StateDigest::addBytes (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;

    // The length too, so that "ab" + "c" and "a" + "bc" differ.
    const auto length = (juce::uint64) size;
    for (int shift = 0; shift < 64; shift += 8)
        hash = (hash ^ ((length >> shift) & 0xff)) * 1099511628211ull;
}

void StateDigest::add (const juce::String& text) noexcept
{
    addBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void StateDigest::add (const juce::ValueTree& tree, std::initializer_list<const char*> skipped)
{
    if (! tree.isValid())
    {
        // A missing tree leaves its own trace, so dropping one changes the digest.
        add (juce::String ("<none>"));
        return;
    }

    add (tree.getType().toString());
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        if (std::any_of (skipped.begin(), skipped.end(), [&name] (const char* s) { return name.toString() == s; }))
            continue;
        add (name.toString());
        add (tree.getProperty (name).toString());
    }

    // Without the count, a tree A holding B and C would hash like A holding B that holds C, as
    // both feed A, B, C in turn.
    const auto children = (juce::uint64) tree.getNumChildren();
    addBytes (&children, sizeof (children));
    for (const auto& child : tree)
        add (child, skipped);
}
