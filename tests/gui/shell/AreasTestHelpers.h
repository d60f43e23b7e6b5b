#pragma once
// Helpers of the editor-area tests: the areas of a real editor, and synthetic mouse events for
// components that react to them directly.
#include "gui/EditorFixture.h"
#include "gui/shell/Vantor_MainPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace areas
{
using Rect = juce::Rectangle<int>;

/** A left-button mouse event at a point of the component (its own coordinates). */
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p, int clicks = 1, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, p, now, clicks, dragged);
}

inline Vantor_MainPanel& mainPanel (EditorFixture& f) { return *f.editor->getMainPanel(); }
} // namespace areas
