#pragma once

#include "gui/shell/TooltipComponent.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_InfoSvgLabel.h"
#include "gui/lookandfeel/ZuCLAF_TooltipLabel.h"

/** The tooltip strip along the editor's bottom edge: an info icon and, beside it, the tooltip
    of whatever control is under the mouse. Every tooltip of the editor shows here; there is no
    floating tooltip window. */
class Vantor_TooltipPanel : public ZuGuiBase
{
public:
    Vantor_TooltipPanel();
    ~Vantor_TooltipPanel() override;

    void resized() override;
    /** The icon square at the left and the text beside it, from the strip's height. */
    void resize_guiBounds() override;
    /** Base colour role 0, both labels' background the tooltip role, for the skin mode. */
    void updateCompColor() override;

    juce::Label& getIconLabel() noexcept                { return iconLabel; }
    TooltipComponent& getTooltipText() noexcept         { return tooltipText; }
    juce::Rectangle<int> getIconBounds() const noexcept { return iconRect; }
    juce::Rectangle<int> getTextBounds() const noexcept { return textRect; }

    static constexpr juce::uint32 labelTextColour = 0xffafafaf;

private:
    juce::SharedResourcePointer<ZuCLAF_InfoSvgLabel> iconLook;
    juce::SharedResourcePointer<ZuCLAF_TooltipLabel> textLook;
    juce::Rectangle<int> iconRect, textRect;
    juce::Label iconLabel;
    juce::Colour labelBgColour { 0xff202020 };
    TooltipComponent tooltipText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_TooltipPanel)
};
