#include "midifx/MidiFxScaleData.h"
#include "model/ZuTextGuard.h"
#include <algorithm>
#include <utility>

namespace
{
bool isSeparator (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/** Optional sign and leading digits; no digits reads as 0. Saturates instead of overflowing. */
int tokenValue (juce::String::CharPointerType p, juce::String::CharPointerType end) noexcept
{
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
    {
        negative = *p == '-';
        ++p;
    }

    long long v = 0;
    for (; p != end && juce::CharacterFunctions::isDigit (*p); ++p)
        v = std::min (v * 10 + (*p - '0'), 1000000LL);

    return static_cast<int> (negative ? -v : v);
}
} // namespace

MidiFxScaleData::MidiFxScaleData (juce::ValueTree scaleTree)
    : scaleVt (scaleTree)
{
    scaleVt.addListener (this);
    setNewScaleWithString ("SCALE:0 1 2 3 4 5 6 7 8 9 10 11");
}

MidiFxScaleData::~MidiFxScaleData()
{
    scaleVt.removeListener (this);
}

void MidiFxScaleData::createParamMap()
{
    unitTree = juce::ValueTree ("MidiFX_Scale");
    // The companion IDs hold the index layout; no parameter carries them.
    ids = { "fx_scale_onoff", "fx_scale_root",
            "fx_scale_root_modsrc1", "fx_scale_root_modsrc2", "fx_scale_root_moddep1", "fx_scale_root_moddep2",
            "fx_scale_rootshft" };
}

void MidiFxScaleData::setParamValAt (int position, float value)
{
    switch (position)
    {
        case 0: unitOn = value > 0.5f; break;
        case 1: root = value; rootChanged = true; break;
        case 6: rootShift = value > 0.5f; break;
        default: break;
    }
}

void MidiFxScaleData::updateVtState()
{
    if (! unitTree.isValid())
        return;

    unitTree.setProperty ("fx_scale_root", root.load(), nullptr);
    unitTree.setProperty ("fx_scale_rootshft", rootShift.load(), nullptr);

    const juce::ScopedLock sl (modelLock);
    unitTree.setProperty ("fx_scale_table", scaleString, nullptr);
}

std::array<int, 12> MidiFxScaleData::parseScaleText (const juce::String& scaleText) noexcept
{
    // Entries without a token keep their own pitch class, so a short text never mutes keys.
    std::array<int, 12> parsed { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };

    // The six-character prefix is skipped unread. Two separators in a row make an empty
    // token (value 0); a trailing separator ends the text without making one.
    auto p = scaleText.getCharPointer();
    for (int i = 0; i < 6 && ! p.isEmpty(); ++i)
        ++p;

    const auto end = scaleText.getCharPointer().findTerminatingNull();
    size_t count = 0;

    while (count < parsed.size() && p != end)
    {
        auto tokenEnd = p;
        while (tokenEnd != end && ! isSeparator (*tokenEnd))
            ++tokenEnd;

        const int v = tokenValue (p, tokenEnd);
        parsed[count++] = v > 12 ? 12 : (v < 0 ? -1 : v);

        if (tokenEnd == end)
            break;
        p = tokenEnd + 1;
    }

    return parsed;
}

void MidiFxScaleData::setNewScaleWithString (const juce::String& scaleText)
{
    const juce::ScopedLock sl (modelLock);

    if (scaleText == scaleString || ! vantor::isValidUtf8 (scaleText))
        return;

    scaleString = scaleText;

    if (scaleText.isEmpty())
        return;

    const auto parsed = parseScaleText (scaleText);
    std::copy (parsed.begin(), parsed.end(), scaleMap);
    mapChanged = true;
}

void MidiFxScaleData::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    setNewScaleWithString (scaleVt.getProperty (property).toString());
}
