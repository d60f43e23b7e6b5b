#pragma once

#include "gui/shell/PbRangePanel.h"
#include "gui/shell/PortPanel.h"
#include "gui/foundation/ZuGuiBase.h"

/** The left column of the keyboard page: the pitch-bend range above, the portamento at the
    bottom, with a gap between. The keyboard page binds the two. */
class PbRangePortPanel : public ZuGuiBase
{
public:
    PbRangePortPanel();
    ~PbRangePortPanel() override;

    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    PbRangePanel rangePanel;
    PortPanel portPanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PbRangePortPanel)
};
