#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The small plate behind an envelope graph, with the envelope's number in its top-right
    corner. Four paths in one composite buffered to an image, so repaints cost one blit. */
class EnvDispBg : public juce::Component
{
public:
    explicit EnvDispBg (int unitIndex);
    ~EnvDispBg() override;

    void setUnitIndex (int index);
    void setColorMode (int skinMode);
    void resized() override;

    int getUnitIndex() const noexcept { return unitIndex; }

private:
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    int unitIndex;
    // The composite deletes whatever children it still has, so the paths it shows go first.
    juce::DrawableComposite composite;
    juce::DrawablePath plate, face, outline, number;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvDispBg)
};
