/*
 * Gives the effect racks their shared parsing, page geometry and button and menu set-up as free
 * functions that keep no state of their own. For the page, rackFrame turns a size into rectangles
 * and placeRack applies them to the components. The lock state lives in the rack tree and the
 * bypass state in a parameter; the buttons show and change them. Components and looks come by
 * reference and stay the caller's.
 */
#include "gui/foundation/RackCommon.h"
#include "gui/foundation/ZuEditorHost.h"
#include "gui/foundation/ZuMeessageWndw.h"

namespace
{
// Layout proportions of a rack page.
constexpr float smallestFullInsetHeight = 15.384616f, insetShare = 0.065f, maxInset = 10.0f, sideShare = 0.04f,
                scrollShare = 0.045f, tabWidthShare = 0.102529f, tabHeightShare = 0.48f, buttonShare = 0.66f,
                buttonGapShare = 0.095f, dragEdgeShare = 0.08f, frameCorner = 3.0f, frameOverhang = 4.0f;
constexpr juce::uint32 thumbColour = 0xffcccccc;
constexpr juce::uint32 lockOff = 0xff414141, lockOn = 0xffdddddd, noticeFill = 0xff303030,
                       noticeText = 0xffdddddd;
constexpr float noticeWidthShare = 0.25f, noticeHeightShare = 0.07f;
}

namespace RackCommon
{
juce::StringArray chainTokens (const juce::String& text, int prefixLength)
{
    // A text no longer than the prefix leaves nothing to split and gives an empty list; with a
    // prefix of 3, "ab:12  7" gives "12" and "7".
    auto tokens = juce::StringArray::fromTokens (text.substring (prefixLength), " \t\r\n", {});
    tokens.removeEmptyStrings();
    return tokens;
}

int tokenValue (const juce::String& token)
{
    constexpr juce::int64 cap = 1000000;
    // Clamped while still 64 bits wide, since narrowing first could wrap: "5000000" gives 1000000
    // and "-12ab" gives -12.
    return (int) juce::jlimit (-cap, cap, token.getLargeIntValue());
}

bool isChosenFolder (const juce::File& folder)
{
    return folder != juce::File() && folder.getFullPathName().isNotEmpty();
}

RackFrame rackFrame (float w, float h)
{
    // For 1000 x 200 the inset is 10, so the view is 966 x 180 at (8, 10), the scroll bar 8 thick
    // and the content 172 high; the tab starts at x 978, about 18 wide and 86 high.
    RackFrame f;
    // The share reaches one pixel at this height (0.065 * 15.384616 = 1), so lower pages keep an
    // inset of 1; from about 154 up it stays at 10.
    const float m = h >= smallestFullInsetHeight ? juce::jmin (maxInset, insetShare * h) : 1.0f;
    const float x0 = sideShare * h, y0 = m;
    const float hR = juce::jmax (0.0f, h - 2.0f * m);
    const float a = juce::jmax (0.0f, w - 2.0f * sideShare * h);
    const float wR = a - juce::jmin (0.1f * hR, a);
    const float t = juce::jmax (2.0f, scrollShare * hR);

    f.content = juce::Rectangle<float> (x0, y0, wR, juce::jmax (0.0f, hR - t)).toNearestInt();
    f.view = { x0, y0, wR, hR };
    f.scrollThickness = (int) t;
    f.bg = { x0 - frameOverhang, y0, wR + 2.0f * frameOverhang, hR };
    f.tab = { x0 + wR + frameOverhang, y0, juce::jmax (0.0f, tabWidthShare * hR), tabHeightShare * hR };

    // The buttons sit one pixel inside the tab, Lock and Bypass measured from its bottom. A tab of
    // 18 x 86 at y 10 gives bh = 84, A = 55, B = 27 and p = 5: Menu is 19 high at y 16, Lock 18 at
    // 45 and Bypass 17 at 73.
    const auto tab = f.tab.toNearestInt();
    const int bx = tab.getX() + 1, by = tab.getY() + 1;
    const int bw = juce::jmax (0, tab.getWidth() - 2), bh = juce::jmax (0, tab.getHeight() - 2);
    const int A = juce::jmin ((int) (buttonShare * (float) bh), bh);
    const int B = juce::jmin ((int) (0.5f * (float) A), A);
    const int p = (int) (buttonGapShare * (float) A);
    f.menu = { bx, by + p, bw, juce::jmax (0, bh - A - 2 * p) };
    f.lock = { bx, by + bh - A + p, bw, juce::jmax (0, A - B - 2 * p) };
    f.bypass = { bx, by + bh - B + p, bw, juce::jmax (0, B - 2 * p) };
    return f;
}

void placeRack (const RackFrame& f, int contentWidth, juce::Viewport& viewport, juce::Component& content,
                juce::Path& bgPath, juce::Button& menu, juce::Button& lock, juce::Button& bypass)
{
    const auto view = f.view.toNearestInt();
    viewport.setBounds (view);
    viewport.setScrollBarThickness (f.scrollThickness);
    // Only content wider than the view needs the bar, so only then is the bar's thickness taken
    // off its height: in a 966 x 180 view with a bar of 8, content 1200 wide becomes 172 high.
    if (contentWidth > view.getWidth())
        content.setSize (contentWidth, view.getHeight() - juce::jmin (f.scrollThickness, view.getHeight()));
    else
        content.setSize (view.getWidth(), view.getHeight());

    bgPath.clear();
    // The frame's top right corner and the tab's left corners stay square, so the two shapes join
    // without a notch.
    bgPath.addRoundedRectangle (f.bg.getX(), f.bg.getY(), f.bg.getWidth(), f.bg.getHeight(), frameCorner, frameCorner,
                                true, false, true, true);
    bgPath.addRoundedRectangle (f.tab.getX(), f.tab.getY(), f.tab.getWidth(), f.tab.getHeight(), frameCorner,
                                frameCorner, false, true, false, true);
    menu.setBounds (f.menu);
    lock.setBounds (f.lock);
    bypass.setBounds (f.bypass);
}

void setUpRackViewport (juce::Viewport& viewport, juce::Component& content, juce::LookAndFeel& barLook)
{
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (false, true, false, false);
    auto& bar = viewport.getHorizontalScrollBar();
    bar.setAutoHide (false);
    bar.setLookAndFeel (&barLook);
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (thumbColour));
}

void autoScrollNearEdges (juce::Viewport& viewport, juce::Point<int> position, int panelWidth)
{
    // autoScroll expects a position relative to the viewport. The active edge is 8 % of the
    // panel's width but at least 10 pixels, and one call moves the view by at most 5.
    viewport.autoScroll (position.x - viewport.getX(), position.y - viewport.getY(),
                         juce::jmax (10, (int) (dragEdgeShare * (float) panelWidth)), 5);
}

std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
setUpLockAndBypass (juce::AudioProcessorValueTreeState& state, juce::ValueTree rackTree, const juce::Identifier& lockId,
                    const juce::String& bypassParamId, juce::TextButton& lock, juce::TextButton& bypass,
                    juce::LookAndFeel& look, const juce::String& lockTooltip, const juce::String& bypassTooltip,
                    std::function<void()> bypassChanged)
{
    lock.setLookAndFeel (&look);
    lock.setClickingTogglesState (true);
    lock.setTooltip (lockTooltip);
    lock.getProperties().set ("reduce", 0.13);
    lock.setToggleState (isLocked (rackTree, lockId), juce::dontSendNotification);
    // A ValueTree copy shares its data with the original, so the captured copy writes to the rack
    // itself; the null undo manager keeps locking out of the undo history.
    lock.onClick = [rackTree, lockId, &lock]() mutable { rackTree.setProperty (lockId, lock.getToggleState() ? 1 : 0, nullptr); };

    bypass.setLookAndFeel (&look);
    bypass.setClickingTogglesState (true);
    bypass.setTooltip (bypassTooltip);
    bypass.getProperties().set ("reduce", 0.01);
    // Made before the callback is set, so the attachment's first push of the parameter value does
    // not run it. The caller must keep the result, since the binding ends with it.
    auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, bypassParamId, bypass);
    // Host automation reaches the button through its attachment; the view follows either way.
    bypass.onStateChange = std::move (bypassChanged);
    return attachment;
}

bool isLocked (const juce::ValueTree& rackTree, const juce::Identifier& lockId)
{
    // Reading through text accepts a number as well as the string an XML round trip leaves; a
    // missing property reads as 0, unlocked.
    return rackTree[lockId].toString().getIntValue() > 0;
}

void colourRackButtons (juce::TextButton& menu, juce::TextButton& lock, juce::TextButton& bypass,
                        juce::Colour background, juce::Colour menuColour)
{
    menu.setColour (juce::TextButton::buttonColourId, background);
    menu.setColour (juce::TextButton::buttonOnColourId, menuColour.darker (1.0f));
    menu.setColour (juce::TextButton::textColourOffId, menuColour.brighter (2.0f));
    menu.setColour (juce::TextButton::textColourOnId, menuColour.darker (1.0f));
    for (auto* b : { &lock, &bypass })
    {
        b->setColour (juce::TextButton::buttonColourId, background);
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (lockOff));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (lockOn));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (lockOn));
    }
}

void addRackCommands (juce::PopupMenu& menu)
{
    menu.addSeparator();
    menu.addItem (RackIds::saveId, "Save");
    menu.addItem (RackIds::saveAsId, "Save as...");
    menu.addSeparator();
    menu.addItem (RackIds::openFolderId, "Open Preset Folder");
    menu.addItem (RackIds::setFolderId, "Set Preset Folder");
    menu.addSeparator();
    menu.addItem (RackIds::minimizeAllId, "Minimize All FX Panels");
    menu.addItem (RackIds::maximizeAllId, "Maximize All FX Panels");
    menu.addSeparator();
    menu.addItem (RackIds::deleteAllId, "Delete All");
}

juce::PopupMenu::Options rackMenuOptions (juce::Component& target, juce::Component& editor)
{
    return ZuEditorHost::menuOptions (editor, 16).withTargetComponent (&target);
}

void showRackNotice (juce::Component& owner, juce::Component& editor, juce::Component& anchor, const juce::String& text)
{
    auto window = std::make_unique<ZuMeessageWndw> (text, juce::Colour (noticeFill), juce::Colour (noticeText));
    // Both sides follow the editor's height: 800 gives 200 x 56.
    window->setSize ((int) (noticeWidthShare * (float) editor.getHeight()), (int) (noticeHeightShare * (float) editor.getHeight()));
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), owner.getLocalArea (&anchor, anchor.getLocalBounds()), &owner);
    ZuEditorHost::setCallOutColours (box);
}
}
