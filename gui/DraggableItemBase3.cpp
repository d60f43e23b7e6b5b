#include "gui/DraggableItemBase3.h"

DraggableItemBase3::DraggableItemBase3 (juce::String name, juce::String id, juce::Colour c, int)
    : displayName (std::move (name)), sourceId (std::move (id)), colour (c)
{
}

DraggableItemBase3::~DraggableItemBase3() = default;

void DraggableItemBase3::openRightClickMenu (int) {}
void DraggableItemBase3::setSkinMode (int) { repaint(); }
void DraggableItemBase3::resized() { repaint(); }

void DraggableItemBase3::paint (juce::Graphics& g)
{
    g.setColour (colour.withAlpha (0.25f));
    g.fillRect (getLocalBounds());
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.setFont (juce::Font ("Medium", (float) getHeight() * 0.5f, juce::Font::bold));
    g.drawFittedText (displayName, getLocalBounds().reduced (2, 0), juce::Justification::centred, 1, 0.5f);
}

void DraggableItemBase3::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mouseWasDraggedSinceMouseDown())
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
            if (! container->isDragAndDropActive())
                container->startDragging (sourceId, this);
}
