/*
 * Stores panel header states beside a unit's own values, and converts between numbers, text and
 * sliders for saving and restoring.
 */
#include "gui/midifx/MidiFxUnitState.h"

#include "gui/midifx/ZuMidiFxPanelBase.h"

#include <cmath>
#include <sstream>

namespace MidiFxUnitState
{
namespace
{
void addHeaderStates (juce::ValueTree& tree, const ZuMidiFxPanelBase& unit)
{
    // A ValueTree is a handle to shared data, so these properties land in the very tree the caller
    // passed.
    tree.setProperty (unit.powerStateKey, unit.powerButton.getToggleState(), nullptr);
    tree.setProperty (unit.minimizedKey, unit.minimizeButton.getToggleState(), nullptr);
}
} // namespace

void append (juce::ValueTree& parent, juce::ValueTree unitTree, const ZuMidiFxPanelBase& unit)
{
    addHeaderStates (unitTree, unit);
    // JUCE expects an appended child to have no parent, so pass a detached copy.
    parent.appendChild (unitTree, nullptr);
}

juce::XmlElement presetXml (juce::ValueTree unitTree, const ZuMidiFxPanelBase& unit, const juce::String& presetName)
{
    addHeaderStates (unitTree, unit);
    auto xml = unitTree.createXml();
    // An invalid tree yields no XML; the result is then a bare element without a preset name.
    if (xml == nullptr)
        return juce::XmlElement ("MidiFX");
    xml->setAttribute ("presetname", presetName);
    return *xml;
}

void setNow (juce::Slider& slider, double value)
{
    slider.setValue (value, juce::sendNotificationSync);
}

juce::String shortNumber (double value)
{
    std::ostringstream text;
    // The classic locale keeps the decimal separator a point on every system.
    text.imbue (std::locale::classic());
    text << value;   // the stream's default: six significant digits, no trailing zeros
    return text.str();
}

float number (const juce::ValueTree& tree, const juce::Identifier& key)
{
    const auto text = tree.getProperty (key).toString().trim();
    // "true"/"false" are how bools come back from XML; everything else reads as its number.
    if (text.equalsIgnoreCase ("true"))
        return 1.0f;
    // Text without a leading number, "false" included, gives 0.
    const auto value = text.getFloatValue();
    return std::isfinite (value) ? value : 0.0f;
}
} // namespace MidiFxUnitState
