/*
 * The constructor loads the three icon paths once, and each paint picks one of them for the shared
 * toggle painter.
 */
#include "gui/lookandfeel/ZuCLAF_LockButton2.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/MidiFxButtonPainting.h"
#include "resources/icons/ZuIconData.h"

ZuCLAF_LockButton2::ZuCLAF_LockButton2()
    : closedLock (IconLookFrame::load (ZuIconData::lockCloseSvg)),
      openLock (IconLookFrame::load (ZuIconData::lockOpenSvg)),
      plug (IconLookFrame::load (ZuIconData::bypSvg))
{
}

void ZuCLAF_LockButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                               bool highlighted, bool)
{
    // The comparison is case-sensitive, so "lock" gets the plug; the toggle state chooses the icon
    // for "Lock" alone.
    const auto& icon = b.getButtonText() == "Lock" ? (b.getToggleState() ? closedLock : openLock) : plug;
    MidiFxButtonPainting::drawReducibleIconToggle (g, b, icon, highlighted);
}
