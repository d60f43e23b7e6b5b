#include "gui/foundation/KnobPathHelper.h"

namespace
{
    constexpr float boxSize = 100.0f;
    constexpr float frameArm = 10.0f;
    constexpr float modFrameArm = 20.0f;
}

KnobPathHelper::KnobPathHelper()
    : framePath (makeCornerMarks (frameArm)),
      modFramePath (makeCornerMarks (modFrameArm))
{
}

juce::Path KnobPathHelper::makeCornerMarks (float armLength)
{
    // Each mark starts at the end of its vertical arm, runs to the corner and out along
    // the horizontal arm; top-left, bottom-left, top-right, bottom-right.
    struct Corner { float x, y, towardsInsideX, towardsInsideY; };
    static constexpr Corner corners[] = { { 0.0f,    0.0f,     1.0f,  1.0f },
                                          { 0.0f,    boxSize,  1.0f, -1.0f },
                                          { boxSize, 0.0f,    -1.0f,  1.0f },
                                          { boxSize, boxSize, -1.0f, -1.0f } };
    juce::Path marks;

    for (const auto& c : corners)
    {
        marks.startNewSubPath (c.x, c.y + c.towardsInsideY * armLength);
        marks.lineTo (c.x, c.y);
        marks.lineTo (c.x + c.towardsInsideX * armLength, c.y);
    }

    return marks;
}
