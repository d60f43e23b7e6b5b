#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

#include <array>

/** The preset rating menu: the flat menu's box and arrows, with the selected rating and every item
    of the opened menu drawn as a row of five stars, as many filled as the number in the item's
    text (the items are "5" down to "0"; a text that is no number shows none filled, a number
    above 5 five).

    Properties and box colours as ZuCLAF_FlatMenu, except that the whole box is filled. The stars
    of the closed box are drawn in ComboBox::textColourId as the box's label finds it; the opened
    menu uses this look's PopupMenu colours, and the selected rating carries no tick mark. */
class ZuCLAF_StarFlatMenu : public ZuCLAF_Base
{
public:
    ZuCLAF_StarFlatMenu();

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX,
                       int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** The five star cells of a row drawn into the area, left to right. */
    static std::array<juce::Rectangle<int>, 5> starCells (juce::Rectangle<int> area);

    /** The rating menu's separator: one pixel high, 5 pixels in from each side, at the middle. */
    static juce::Rectangle<int> separatorLine (juce::Rectangle<int> area);

    /** The item's area reduced by 1 on every side, where a highlighted item is filled. */
    static juce::Rectangle<int> highlightArea (juce::Rectangle<int> area);

    /** Fills the first `filled` stars of the row and outlines the rest, in the current colour. */
    static void drawStarRow (juce::Graphics&, const juce::Path& star, juce::Rectangle<int> area,
                             int filled);

    static juce::Path loadStar();

    static constexpr float outlineThickness = 0.8f;
    static constexpr float separatorAlpha = 0.3f;
    static constexpr float inactiveAlpha = 0.5f;

private:
    juce::Path star;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_StarFlatMenu)
};
