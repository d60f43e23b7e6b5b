#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The standard label: the label's background colour, an optional panel shape behind the text
    (top-left and bottom-right corners rounded) and the text as a filled path in the label's own
    face and size.

    Properties: "bgpanel" (integer, non-zero draws the panel), "bgpanelcolor" (colour, default
    opaque black), "fontsize" (text height over label height, default 0.6), "fontface" (default
    "Medium"). The text always spans the whole label, on one line, in the label's justification;
    the label's border is not applied. Enabled or not, the label draws the same. */
class ZuCLAF_Label : public ZuCLAF_Base
{
public:
    ZuCLAF_Label() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** Everything but the background fill: the panel shape when asked for, then the text. Shared
        with the label look that lets its parent show through. */
    static void drawPanelAndText (juce::LookAndFeel& look, juce::Graphics&, juce::Label&);

    static constexpr float panelCornerSize = 2.0f;
    static constexpr float defaultFontFactor = 0.6f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_Label)
};
