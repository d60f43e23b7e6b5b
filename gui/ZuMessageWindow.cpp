#include "gui/ZuMessageWindow.h"

ZuMessageWindow::ZuMessageWindow (juce::String, juce::String, float,
                                  juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour)
{
}
