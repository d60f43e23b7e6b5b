// A colour scheme chosen from the editor's menu reaches everything on the screen at once: each
// part that can be open is opened in one scheme, the scheme is changed through the menu, and the
// part must then paint exactly as it does when it is opened in an editor that started in the new
// scheme. Parts drawn in scheme colours must also look different in the two schemes, so the
// comparison cannot pass on a part that ignores schemes altogether. (The dialogs in call-out
// boxes close at the click on the menu, so none of them is open when the scheme changes.)
#include "gui/EditorFixture.h"
#include "gui/GuiTestFixture.h"
#include "gui/shell/Vantor_BtmModPanel.h"
#include "gui/modulation/Vantor_MacroPanel.h"
#include "gui/shell/Vantor_MenuPanel.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/browser/ZuPresetManager2.h"

#include "tests/PollUntil.h"

#include <functional>

namespace
{
constexpr int firstScheme = 0, laterScheme = 11;    // a reddish scheme: even the dark grounds differ

struct OpenPart
{
    const char* name;
    bool schemeColoured;     // false: drawn in the same neutral colours in every scheme
    std::function<juce::Component* (EditorFixture&)> open;
};

Vantor_MainPanel& mainOf (EditorFixture& f) { return *f.editor->getMainPanel(); }

juce::Component* showBrowser (EditorFixture& f)
{
    mainOf (f).getMenuPanel().browserButton.setToggleState (true, juce::dontSendNotification);
    mainOf (f).presetBrowserButtonClicked();
    return mainOf (f).getPresetBrowser();
}

const OpenPart parts[] {
    { "preset browser", true, showBrowser },
    { "macro panel", false, [] (EditorFixture& f) -> juce::Component* { return mainOf (f).getModSrcPanel().getMacroPanel(); } },
    { "docked modulation editor", true, [] (EditorFixture& f) -> juce::Component*
      {
          mainOf (f).showModPanel (0);
          return &mainOf (f).getBtmModPanel();
      } },
    { "floating modulation window", false, [] (EditorFixture& f) -> juce::Component*
      {
          mainOf (f).getModSrcPanel().openModFloatWndw (0);
          return f.editor->findChildWithID (Vantor_ModSrcPanel::floatWindowId);
      } },
    { "message window", false, [] (EditorFixture& f) -> juce::Component*
      {
          f.editor->openMessageWndw ("Title", "Text");
          return f.editor->getMessageWindow();
      } },
};

/** The share of pixels that differ by more than a rounding step; 1 when the sizes differ. */
double differingShare (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getBounds().isEmpty())
        return 1.0;
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! guitest::sameColour (a.getPixelAt (x, y), b.getPixelAt (x, y), 3))
                ++differing;
    return (double) differing / (double) (a.getWidth() * a.getHeight());
}

/** A digest of the picture, to see when it stops changing. */
std::size_t digest (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    std::size_t h = (std::size_t) image.getWidth() * 31u + (std::size_t) image.getHeight();
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            h = (h * 1099511628211u) ^ data.getPixelColour (x, y).getARGB();
    return h;
}

/** The part opened in an editor that started in `startScheme`, painted after the menu chose
    `shownScheme` (nothing is chosen when both are the same). Parts rebuild some pictures on a
    timer: with a `target`, the picture is taken once it looks like that (or the time is up),
    without one once it has held still for a while. */
juce::Image paintPart (const OpenPart& part, int startScheme, int shownScheme, const juce::Image& target = {})
{
    EditorFixture f ([startScheme] (VantorAudioProcessor& p) { p.skinMode = startScheme; });
    EXPECT_TRUE (EditorFixture::pumpPosted());
    juce::Component::SafePointer<juce::Component> c (part.open (f));
    EXPECT_TRUE (EditorFixture::pumpPosted());
    if (c == nullptr)
    {
        ADD_FAILURE() << part.name << " did not open";
        return {};
    }
    if (shownScheme != startScheme)
        f.editor->menuItemSelected (VantorAudioProcessorEditor::firstColourSchemeId + shownScheme);
    const auto picture = [&c] { return c != nullptr ? c->createComponentSnapshot (c->getLocalBounds(), true, 1.0f) : juce::Image(); };
    if (target.isValid())
        EditorFixture::pumpUntil ([&] { return c == nullptr || differingShare (picture(), target) < 0.002; });
    else
        vantor::test::settledValue ([&] { return digest (picture()); }, [] { EditorFixture::pump (20); });
    if (c == nullptr)
    {
        ADD_FAILURE() << part.name << " closed when the scheme changed";
        return {};
    }
    auto image = picture();
    f.editor->closeOpenWindows();
    return image;
}
} // namespace

TEST (SchemeChange, EveryOpenPartRepaintsAsIfOpenedInTheNewScheme)
{
    for (const auto& part : parts)
    {
        SCOPED_TRACE (part.name);
        const auto fresh = paintPart (part, laterScheme, laterScheme);
        const auto changed = paintPart (part, firstScheme, laterScheme, fresh);
        EXPECT_LT (differingShare (changed, fresh), 0.002) << part.name << " keeps colours of the scheme it opened in";

        if (part.schemeColoured)
        {
            EXPECT_GT (differingShare (paintPart (part, firstScheme, firstScheme), fresh), 0.01)
                << part.name << " looks the same in both schemes";
        }
    }
}

