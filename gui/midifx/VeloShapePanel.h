#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/midifx/ZuEnvPointsControlField.h"

/** The velocity unit's curve area: a grid rendered once per size and colour into an image at
    the display's pixel scale, with the curve editor over it. The editor is shown only while the
    area is enabled (the unit is on). */
class VeloShapePanel : public ZuGuiBase
{
public:
    VeloShapePanel (juce::ValueTree& curveTree, juce::UndoManager& undoManager);
    ~VeloShapePanel() override;

    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void resize_guiBounds() override;

    void createImage();
    /** After a whole state was loaded: the editor re-reads the curve tree. */
    void presetChanged();
    /** After an undo or redo: the editor re-reads the curve tree when it has points. */
    void undoRedo (bool);

    ZuEnvPointsControlField curveEditor;
    juce::Path coarseGridPath, fineGridPath;
    float lineWidth = 1.0f;
    float gridScale = 1.0f;
    juce::Rectangle<int> innerRect;
    juce::Image gridImage;
    juce::CriticalSection imageLock;

private:
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeloShapePanel)
};
