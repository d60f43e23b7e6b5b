#include "midifx/MidiFxScaleData.h"
#include "plugin/Vantor_ParamProfile.h"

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
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_scale_" });
}

void MidiFxScaleData::setParamVal (const juce::String&, float) {}

void MidiFxScaleData::setNewScaleWithString (const juce::String& scaleText)
{
    const juce::ScopedLock sl (modelLock);

    if (scaleText == scaleString)
        return;

    scaleString = scaleText;

    if (scaleText.isEmpty())
        return;

    auto tokens = juce::StringArray::fromTokens (scaleText.fromFirstOccurrenceOf ("SCALE:", false, false), " ", {});
    tokens.removeEmptyStrings();

    for (int i = 0; i < juce::jmin (12, tokens.size()); ++i)
        scaleMap[i] = tokens[i].getIntValue();
}

void MidiFxScaleData::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    setNewScaleWithString (tree.getProperty (property).toString());
}
