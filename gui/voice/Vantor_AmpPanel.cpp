/*
 * Frames the amp section: a header with a page selector and a menu button above the container that
 * holds the pages. The selector reports its choice back to this panel's page container, while
 * preset, popup and initialisation calls are passed straight through. The backdrop is an image
 * behind the children, rebuilt on every resize and colour change.
 */
#include "gui/voice/Vantor_AmpPanel.h"

namespace
{
constexpr float menuMarginFactor = 0.18f;
constexpr float menuAspect = 1.2f;
constexpr float menuLeftFactor = 0.38f;
constexpr float corner = 0.0f;   // the theme's panel corner size: square as built

float primaryDisplayScale()
{
    // A scale below 1 is raised to 1, so the backdrop is never rendered smaller than the panel
    // itself.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) juce::jmax (1.0, display->scale);
    return 1.0f;
}
} // namespace

Vantor_AmpPanel::Vantor_AmpPanel (juce::ValueTree uiStateTree)
    : pages (uiStateTree)
{
    panelBgColor = themeColour (Theme::frameBg);
    addAndMakeVisible (background);
    background.toBack();
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (pages);
    addAndMakeVisible (selector);

    addAndMakeVisible (menuButton);
    menuButton.setLookAndFeel (&svgLook.get());
    menuButton.setTooltip ("Menu: ");
    menuButton.getProperties().set ("svgname", "menu");
    menuButton.getProperties().set ("scale", 0.8);
    menuButton.onClick = [this] { openPanelMenu (&menuButton); };
    colorMapping();
}

Vantor_AmpPanel::~Vantor_AmpPanel()
{
    // The button must not keep a pointer to the shared look, which may go away with its last user.
    menuButton.setLookAndFeel (nullptr);
}

void Vantor_AmpPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    // The pages are bound first, because binding the selector switches the page at once.
    pages.setAttachments (state);
    selector.setAttachment (state, "synth_master_mastermathmacro");
}

void Vantor_AmpPanel::panelButtonIsChanged (int page) { pages.panelButtonIsChanged (page); }
void Vantor_AmpPanel::presetChanged()                 { pages.presetChanged(); }
void Vantor_AmpPanel::setPopupValDispState (bool on)  { pages.setPopupValDispState (on); }
void Vantor_AmpPanel::panelInit()                     { pages.getMasterPage().initialize(); }

void Vantor_AmpPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelBgColor);
}

void Vantor_AmpPanel::resized()
{
    displayScale = primaryDisplayScale();
    const auto w = getWidth(), h = getHeight();
    const auto top = juce::jmin (h, headerHeight);

    pages.setBounds (2, top + 1, juce::jmax (0, w - 4), juce::jmax (0, h - top - 2));
    selector.setBounds (2, 2, juce::jmax (0, w - 4), juce::jmax (0, top - 4));

    // The button's size follows from the header height alone. With a header of 30, e = 5, bh = 20
    // less 1 = 19, bw = 22 and the left edge is at 8.
    const auto f = juce::jmax (headerHeight, 0);
    const auto e = (int) (menuMarginFactor * (float) f);
    auto bh = juce::jmax (f - 2 * e, 0);
    if (bh > 0)
        --bh;
    const auto bw = (int) (menuAspect * (float) bh);
    menuButton.setBounds ((int) (menuLeftFactor * (float) bw), e, bw, bh);

    createBgImg();
}

void Vantor_AmpPanel::createBgImg()
{
    const auto s = displayScale;
    // Drawn at display resolution and scaled back by 1/s below. The scale is the one stored by the
    // last resized(), so a colour change reuses it.
    const auto w = (float) getWidth() * s, h = (float) getHeight() * s;
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (w)), juce::jmax (1, juce::roundToInt (h)), true);
    {
        juce::Graphics g (image);
        g.fillAll (themeColour (Theme::frameBg));
        g.setColour (themeColour (Theme::sectionBg));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

        juce::Path header;
        // The header band is scaled like the rest, so it lines up with the unscaled child bounds.
        header.addRoundedRectangle (0.0f, 0.0f, w, juce::jmax (0.0f, (float) headerHeight * s), corner, corner, true, true, false, false);
        g.setColour (themeColour (Theme::sectionButton));
        g.fillPath (header);
    }
    background.setImage (image);
    background.setTransform (juce::AffineTransform::scale (1.0f / s));
}

void Vantor_AmpPanel::colorMapping()
{
    // The children choose their colours by their own skinMode, so it must be passed on before
    // their colorMapping() runs.
    pages.skinMode = skinMode;
    pages.colorMapping();
    panelBgColor = themeColour (Theme::frameBg);
    selector.skinMode = skinMode;
    selector.colorMapping();

    const auto section = themeColour (Theme::sectionButton);
    menuButton.setColour (juce::TextButton::buttonOnColourId, section);
    menuButton.setColour (juce::TextButton::buttonColourId, section);
    menuButton.setColour (juce::TextButton::textColourOffId, themeColour (Theme::sectionButtonText));
    menuButton.setColour (juce::TextButton::textColourOnId, juce::Colours::black);

    // The section and header colours are baked into the image, so it has to be rendered again
    // before repainting.
    createBgImg();
    repaint();
}
