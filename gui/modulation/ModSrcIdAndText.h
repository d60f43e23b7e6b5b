#pragma once

#include <juce_core/juce_core.h>

/** The 23 modulation-source codes in list order, read to accept dropped sources, shared by every slot knob through
    juce::SharedResourcePointer; filled once and never changed. */
class ModSrcIdAndText
{
public:
    ModSrcIdAndText();

    juce::StringArray codes;

private:
    JUCE_DECLARE_NON_COPYABLE (ModSrcIdAndText)
};
