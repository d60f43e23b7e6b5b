/*
 * Supplies the looks, test colours and painting routine for checking button looks off screen. A
 * test builds a button with makeButton, picks a look from looks() or a member, and passes both to
 * paint with a ButtonState. That routine puts the state on the button, calls the look's background
 * and caption routines in turn, and returns the image for pixel checks. The looks persist between
 * paints, so one instance serves all the buttons a test draws with it.
 */
#pragma once

// Every text and choice button look, shared as the editor shares them, and a way to paint one
// button with one of them in a given state without a window or a mouse.

#include "../GuiTestFixture.h"
#include "FiniteGeometryContext.h"

#include "gui/lookandfeel/ZuCLAF_AlertWndwButton.h"
#include "gui/lookandfeel/ZuCLAF_ChoiseButton.h"
#include "gui/lookandfeel/ZuCLAF_ChoiseButton2.h"
#include "gui/lookandfeel/ZuCLAF_ChoiseButton3.h"
#include "gui/lookandfeel/ZuCLAF_DirButton.h"
#include "gui/lookandfeel/ZuCLAF_DispFlatButton.h"
#include "gui/lookandfeel/ZuCLAF_EnvPageButton.h"
#include "gui/lookandfeel/ZuCLAF_FiltRouteButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatOnOffButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatTabButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatTextButton.h"
#include "gui/lookandfeel/ZuCLAF_LinIterpButton.h"
#include "gui/lookandfeel/ZuCLAF_MacroButton.h"
#include "gui/lookandfeel/ZuCLAF_MasterButton.h"
#include "gui/lookandfeel/ZuCLAF_ModSelBtn.h"
#include "gui/lookandfeel/ZuCLAF_ModeButton.h"
#include "gui/lookandfeel/ZuCLAF_ModeButton2.h"
#include "gui/lookandfeel/ZuCLAF_PanelButton.h"
#include "gui/lookandfeel/ZuCLAF_PathIndivButton.h"
#include "gui/lookandfeel/ZuCLAF_PortModeButton.h"
#include "gui/lookandfeel/ZuCLAF_VecCenterModeButton.h"
#include "gui/lookandfeel/ZuCLAF_VerChoiseButton.h"

#include <map>

namespace guitest
{
/** Four colours far apart, so a probe tells every colour id apart. */
struct ButtonColours
{
    // Opaque ARGB numbers rather than Colour objects, so that constexpr constants in the tests can
    // be made from them.
    static constexpr juce::uint32 body = 0xff1040a0, bodyOn = 0xffe08020, text = 0xff30c030,
                                  textOn = 0xfff0e060;

    static juce::Colour forId (int id)
    {
        switch (id)
        {
            case juce::TextButton::buttonColourId: return juce::Colour (body);
            case juce::TextButton::buttonOnColourId: return juce::Colour (bodyOn);
            case juce::TextButton::textColourOffId: return juce::Colour (text);
            case juce::TextButton::textColourOnId: return juce::Colour (textOn);
            default: return {};
        }
    }
};

// Tests fill this by position, in the order toggled, highlighted, down, enabled: { false, true }
// is a hovered, enabled button. Reordering the fields would silently change what those constants
// mean.
struct ButtonState
{
    bool toggled = false, highlighted = false, down = false, enabled = true;
};

class TextButtonLookTest : public LookTest
{
protected:
    // Each pointer holds a reference to the one shared instance of its look, created by the first
    // holder and deleted with the last, so the looks live at least as long as the fixture object.
    juce::SharedResourcePointer<ZuCLAF_FlatButton> flat;
    juce::SharedResourcePointer<ZuCLAF_AlertWndwButton> alert;
    juce::SharedResourcePointer<ZuCLAF_DispFlatButton> dispFlat;
    juce::SharedResourcePointer<ZuCLAF_FlatTabButton> flatTab;
    juce::SharedResourcePointer<ZuCLAF_FlatTextButton> flatText;
    juce::SharedResourcePointer<ZuCLAF_FlatOnOffButton> flatOnOff;
    juce::SharedResourcePointer<ZuCLAF_LinIterpButton> linIterp;
    juce::SharedResourcePointer<ZuCLAF_DirButton> dir;
    juce::SharedResourcePointer<ZuCLAF_VecCenterModeButton> vecCenterMode;
    juce::SharedResourcePointer<ZuCLAF_PanelButton> panel;
    juce::SharedResourcePointer<ZuCLAF_MasterButton> master;
    juce::SharedResourcePointer<ZuCLAF_ModSelBtn> modSel;
    juce::SharedResourcePointer<ZuCLAF_PathIndivButton> pathIndiv;
    juce::SharedResourcePointer<ZuCLAF_ModeButton> mode;
    juce::SharedResourcePointer<ZuCLAF_ModeButton2> mode2;
    juce::SharedResourcePointer<ZuCLAF_FiltRouteButton> filtRoute;
    juce::SharedResourcePointer<ZuCLAF_PortModeButton> portMode;
    juce::SharedResourcePointer<ZuCLAF_EnvPageButton> envPage;
    juce::SharedResourcePointer<ZuCLAF_MacroButton> macro;
    juce::SharedResourcePointer<ZuCLAF_ChoiseButton> choise;
    juce::SharedResourcePointer<ZuCLAF_ChoiseButton2> choise2;
    juce::SharedResourcePointer<ZuCLAF_ChoiseButton3> choise3;
    juce::SharedResourcePointer<ZuCLAF_VerChoiseButton> verChoise;

    /** Every look by its class name without the prefix. */
    std::map<juce::String, juce::LookAndFeel*> looks() const
    {
        // The pointers are borrowed from the members, so the map must not outlive the fixture. A
        // new look member has to be entered here too, or the tests that loop over the map skip it.
        return { { "FlatButton", &flat.get() },          { "AlertWndwButton", &alert.get() },
                 { "DispFlatButton", &dispFlat.get() },  { "FlatTabButton", &flatTab.get() },
                 { "FlatTextButton", &flatText.get() },  { "FlatOnOffButton", &flatOnOff.get() },
                 { "LinIterpButton", &linIterp.get() },  { "DirButton", &dir.get() },
                 { "VecCenterModeButton", &vecCenterMode.get() },
                 { "PanelButton", &panel.get() },        { "MasterButton", &master.get() },
                 { "ModSelBtn", &modSel.get() },         { "PathIndivButton", &pathIndiv.get() },
                 { "ModeButton", &mode.get() },          { "ModeButton2", &mode2.get() },
                 { "FiltRouteButton", &filtRoute.get() }, { "PortModeButton", &portMode.get() },
                 { "EnvPageButton", &envPage.get() },    { "MacroButton", &macro.get() },
                 { "ChoiseButton", &choise.get() },      { "ChoiseButton2", &choise2.get() },
                 { "ChoiseButton3", &choise3.get() },    { "VerChoiseButton", &verChoise.get() } };
    }

    /** A w x h text button in the test colours. */
    static std::unique_ptr<juce::TextButton> makeButton (int w, int h, const juce::String& text = "Sync")
    {
        auto b = std::make_unique<juce::TextButton> (text);
        b->setSize (w, h);
        // Colours set on the button itself are found before those of a look, so the probes see
        // these four whichever look paints.
        for (const auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                               juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
            b->setColour (id, ButtonColours::forId (id));
        return b;
    }

    /** Paints the button as the framework does (background, then caption) with the look, in the
        state, over the background colour; the button sits at offset in an image of imageSize. */
    static juce::Image paint (juce::LookAndFeel& look, juce::TextButton& b, ButtonState s,
                              juce::Colour background = juce::Colours::transparentBlack,
                              int* nonFinite = nullptr, juce::Point<int> offset = {},
                              juce::Rectangle<int> imageSize = {})
    {
        b.setToggleState (s.toggled, juce::dontSendNotification);
        b.setEnabled (s.enabled);
        // This comes after setEnabled because JUCE works out the button state anew when the
        // enabled state changes, which would wipe a state set earlier.
        b.setState (s.down ? juce::Button::buttonDown
                           : (s.highlighted ? juce::Button::buttonOver : juce::Button::buttonNormal));

        // Only the width and height of imageSize count. A juce::Image needs at least one pixel
        // each way, so a 0 x 30 button is painted into a 1 x 30 image.
        const auto size = imageSize.isEmpty() ? b.getLocalBounds() : imageSize;
        juce::Image image (juce::Image::ARGB, juce::jmax (1, size.getWidth()),
                           juce::jmax (1, size.getHeight()), true);
        FiniteGeometryContext context (image);
        {
            juce::Graphics g (context);
            g.fillAll (background);
            // The clip is given in image coordinates, so it comes before setOrigin; afterwards the
            // offset would count twice. With offset (6, 8) a 60 x 30 button can only touch x 6 to
            // 65 and y 8 to 37.
            g.reduceClipRegion ({ offset.x, offset.y, b.getWidth(), b.getHeight() });
            g.setOrigin (offset);
            // JUCE reports a pressed button as hovered too, so down implies highlighted here.
            const auto highlighted = s.highlighted || s.down;
            // The colour handed over is the off colour even for a toggled button, so a look that
            // fills with the on colour has to find it itself.
            look.drawButtonBackground (g, b, b.findColour (juce::TextButton::buttonColourId),
                                       highlighted, s.down);
            look.drawButtonText (g, b, highlighted, s.down);
        }

        // Only hover and press are undone; the toggle and enabled states stay on the button.
        b.setState (juce::Button::buttonNormal);
        // The count is added, not assigned, so the caller starts it at 0.
        if (nonFinite != nullptr)
            *nonFinite += context.nonFinite;
        return image;
    }
};
} // namespace guitest
