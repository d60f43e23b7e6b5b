/*
 * Hosts a scope it does not own inside a rack unit and gives it one zoom control. The constructor
 * links the scope's minimised value to the minimise button and takes the scope in as a child;
 * setAttachments then binds power and zoom to parameters and forwards both to the scope. The
 * destructor undoes these links, because the scope outlives the panel. A resize first lays out the
 * display and the strip below it, then draws a background image from that layout, which paint
 * copies behind the trace.
 */
#include "gui/fx/ZuRackFx_OscilloPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "gui/fx/TriggeredScope.h"

ZuRackFx_OscilloPanel::ZuRackFx_OscilloPanel (TriggeredScope& s) : scope (&s)
{
    canDeleteFromRack = true;
    // Minimising the unit tells the scope to stop or resume its display.
    scope->minimisedState.referTo (minimizeButton.getToggleStateValue());
    scope->minimisedState.addListener (scope);

    titleLabel.setText ("Scope", juce::dontSendNotification);
    widthRatio = widthFactor;

    zoomBox.setTooltip ("Sets the zoom factor");
    addAndMakeVisible (zoomBox);
    zoomBox.setName ("Zoom");
    zoomBox.setLookAndFeel (&boxLook.get());
    zoomBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    zoomBox.getProperties().set ("barflag", 1);
    zoomBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    zoomBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    colourZoomBox();
    // Replaces the text colour colourZoomBox() has just set, so it must come after that call; the
    // next colorMapping() puts the theme's colour back.
    zoomBox.setColour (juce::Slider::textBoxTextColourId, juce::Colour (zoomText0));
    zoomBox.getProperties().set ("maxval", zoomFullScale);

    addAndMakeVisible (zoomCaption);
    zoomCaption.setLookAndFeel (&labelLook.get());
    zoomCaption.setText ("Zoom", juce::dontSendNotification);
    zoomCaption.setJustificationType (juce::Justification::centredLeft);
    zoomCaption.setEditable (false);
    zoomCaption.getProperties().set ("fontsize", (double) 0.93f);
    zoomCaption.setColour (juce::Label::backgroundColourId, themeColour (RackFxPanelSetup::ctrlBox));
    zoomCaption.setColour (juce::Label::textColourId, juce::Colour (captionText0));

    addAndMakeVisible (*scope);
    // Clicks and drags on the trace reach the panel, so the unit can be dragged by it.
    scope->setInterceptsMouseClicks (false, false);
}

ZuRackFx_OscilloPanel::~ZuRackFx_OscilloPanel()
{
    // The parameter link and the callback go first, so nothing can reach the scope through the
    // zoom box during the rest of the teardown.
    zoomAttachment.reset();
    zoomBox.onValueChange = nullptr;
    scope->minimisedState.removeListener (scope);
    // Pointing the value at a fresh one releases the button's value, which the scope would
    // otherwise go on sharing after the panel is gone.
    scope->minimisedState.referTo (juce::Value());
    removeChildComponent (scope);
    zoomBox.setLookAndFeel (nullptr);
    zoomCaption.setLookAndFeel (nullptr);
}

void ZuRackFx_OscilloPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_scope_onoff");
    zoomAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "fx_scope_zoom", zoomBox);
    zoomBox.onValueChange = [this] { scope->setVerticalZoomFactor ((float) zoomBox.getValue()); };
    // Creating the attachment has already moved the slider to the parameter's value, before the
    // callback existed, so the scope has to be given that first zoom directly.
    scope->setVerticalZoomFactor ((float) zoomBox.getValue());
    // Set after the attachment is made, because a JUCE slider attachment installs a text function
    // of its own.
    zoomBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::scopeZoom (v); };
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_OscilloPanel::onoffButtonStateChange (bool on)
{
    zoomBox.setEnabled (on);
    scope->setEnabled (on);
}

void ZuRackFx_OscilloPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    // The slider takes the value at once, but its listeners and the callback to the scope hear of
    // it later on the message thread, unlike the two buttons above.
    zoomBox.setValue (1.0, juce::sendNotificationAsync);
}

void ZuRackFx_OscilloPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    juce::ValueTree tree ("AudioFX_Oscilo");
    tree.setProperty (powerStateKey, powerButton.getToggleState(), nullptr);
    tree.setProperty (minimizedKey, minimizeButton.getToggleState(), nullptr);
    // The zoom is read from the slider itself, and no undo manager is passed, so saving adds no
    // undo step.
    tree.setProperty ("fx_scope_zoom", zoomBox.getValue(), nullptr);
    parent.appendChild (tree, nullptr);
}

void ZuRackFx_OscilloPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    // Going through text accepts the zoom both as a number and as a string, such as one read back
    // from XML. Without the property the current zoom stays.
    if (tree.hasProperty ("fx_scope_zoom"))
        zoomBox.setValue (tree["fx_scope_zoom"].toString().getFloatValue(), juce::sendNotificationSync);
}

juce::XmlElement ZuRackFx_OscilloPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}

void ZuRackFx_OscilloPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
    // Has to follow the layout, since the image is drawn around imageArea.
    createDispImg ("--");
}

void ZuRackFx_OscilloPanel::calcGuiBaseStuff()
{
    // Emptying the path before the early return is what makes paint skip the strip while the unit
    // is minimised; imageArea and the child bounds are left untouched here.
    boxPath.clear();
    if (isMinimised())
        return;

    const int X = unitArea.getX(), Y = unitArea.getY(), W = unitArea.getWidth(), H = unitArea.getHeight();
    // The margins scale with the unit but stay within 2 to 10 pixels: a width of 300 gives 9, 400
    // would give 12 and is held at 10, and 40 would give 1 and is raised to 2.
    const int mx = juce::jlimit (2, 10, (int) ((float) W * padXShare));
    const int my = juce::jlimit (2, 10, (int) ((float) H * padYShare));
    const int left = X + mx, top = Y + my;
    const int iw = juce::jmax (W - 2 * mx, 0), ih = juce::jmax (H - 2 * my, 0);
    const int a = juce::jmin (iw, 1);

    // The strip takes the bottom part of the inner height. With ih = 192, hs is 57 and g is 3, so
    // the strip starts 138 below top and sh is 54, while the display above gets 134.
    const int hs = juce::jmin ((int) ((float) ih * stripShare), ih);
    const int g = juce::jmin ((int) ((float) hs * stripGap), hs);
    const int stripY = top + ih - hs + g;
    const int sh = (hs - g) - juce::jmin ((int) ((float) (hs - g) * stripCut), hs - g);
    boxPath.addRoundedRectangle ((float) (left + a + 1), (float) (stripY + 1), (float) juce::jmax (iw - a - 2, 0),
                                 (float) juce::jmax (sh - 2, 0), 2.0f);

    const int b = juce::jmin (iw - a, 1);
    imageArea = juce::Rectangle<int> (left + a + b, top, iw - a - b, (ih - hs) - juce::jmin (ih - hs, 1)).toFloat();
    scope->setBounds (imageArea.toNearestInt());

    const int k = juce::jmax ((int) ((float) (iw - a) * zoomColShare), 0);
    const int p = (int) ((float) sh * zoomPad);
    const int ch = juce::jmax (sh - 2 * p, 0);
    const int lh = juce::jmin ((int) ((float) ch * captionShare), ch);
    // Centres a pair of columns of width k with a gap between them and uses only the left one.
    // With iw = 282, k is 109 and the gap 32, so cx is left + 16.
    const int cx = left + a + (int) ((double) (iw - a - 2 * k - (int) ((float) k * zoomColGap)) * 0.5);
    zoomCaption.setBounds (cx, stripY + p, k, lh - juce::jmin ((int) ((float) lh * captionCut), lh));
    zoomBox.setBounds (cx, stripY + p + lh, k, ch - lh);
}

void ZuRackFx_OscilloPanel::createDispImg (juce::String)
{
    // The image covers the whole panel, so paint can copy the display area from the same
    // coordinates without scaling. The minimum of 1 avoids an empty image before the panel has a
    // size.
    juce::Image image (juce::Image::RGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (themeColour (RackFxPanelSetup::panelBg));
    g.setColour (themeColour (RackFxPanelSetup::displayBody));
    g.fillRoundedRectangle (imageArea, 6.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (imageArea, 6.0f, 1.0f);
    panelImage = image;
}

void ZuRackFx_OscilloPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (RackFxPanelSetup::panelBg));
    paintGlobalStuff (g);
    if (! boxPath.isEmpty())
    {
        g.setColour (themeColour (RackFxPanelSetup::ctrlBox));
        g.fillPath (boxPath);
    }
    if (panelImage.isValid() && ! isMinimised())
    {
        const auto area = imageArea.toNearestInt();
        g.drawImage (panelImage, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                     area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }
    dDFocusPaint (g);
}

void ZuRackFx_OscilloPanel::colourZoomBox()
{
    zoomBox.setColour (juce::Slider::backgroundColourId, themeColour (RackFxPanelSetup::ctrlBox));
    zoomBox.setColour (juce::Slider::textBoxTextColourId, themeColour (RackFxPanelSetup::boxText));
    zoomBox.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (RackFxPanelSetup::boxTextBg));
    zoomBox.setColour (juce::Slider::thumbColourId, themeColour (RackFxPanelSetup::boxTextHighlight).withAlpha (0.15f));
    zoomBox.setColour (juce::Slider::trackColourId, themeColour (RackFxPanelSetup::boxTextBg));
    zoomBox.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff000000));
    zoomBox.setColour (juce::Slider::textBoxHighlightColourId, themeColour (RackFxPanelSetup::boxTextHighlight));
}

void ZuRackFx_OscilloPanel::colorMapping()
{
    scope->setColorMode (skinMode);
    colourZoomBox();
    zoomCaption.setColour (juce::Label::backgroundColourId, themeColour (RackFxPanelSetup::ctrlBox));
    zoomCaption.setColour (juce::Label::textColourId, themeColour (RackFxPanelSetup::captionText));
    colorMappingGlobalStuff();
    repaint();
}
