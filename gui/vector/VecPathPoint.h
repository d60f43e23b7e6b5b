#pragma once

#include "gui/vector/XyControlPoint.h"
#include "gui/foundation/ZuCLAF_Base.h"

/** One numbered point of the vector path: a small rounded square showing its number, which
    turns into a ring while the pointer is over it or drags it. Dragging works as for every
    pad handle: the press selects it on the path pad, which moves it. */
class VecPathPoint : public XyControlPoint
{
public:
    VecPathPoint() = default;
    ~VecPathPoint() override = default;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The point's number 0..4, drawn on it. */
    void setIndex (int i);
    int getIndex() const noexcept { return index; }

    juce::Path labelPath;

private:
    juce::SharedResourcePointer<ZuCLAF_Base> look;
    int index = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecPathPoint)
};
