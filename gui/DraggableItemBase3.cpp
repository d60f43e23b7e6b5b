#include "gui/DraggableItemBase3.h"

DraggableItemBase3::DraggableItemBase3 (juce::String, juce::String, juce::Colour, int) {}
DraggableItemBase3::~DraggableItemBase3() = default;

void DraggableItemBase3::openRightClickMenu (int) {}
void DraggableItemBase3::setSkinMode (int) {}
void DraggableItemBase3::resized() {}
