/*
 * Binds, lays out and colours the controls of two filters and decides which of them can be used.
 * Selector values go through typeIndexOf; filtTypeChanged turns the result into enabled states and
 * updateFiltGraph into slope box visibility, directly at the end of binding and later from a
 * delayed check after a preset load or reset. resized places the controls and leaves the frame,
 * separator, band and decoration geometry in members, from which createBgImg paints the
 * background, so painting comes last. colorMapping repaints from the same geometry with new
 * colours.
 */
#include "gui/voice/Vantor_FilterPanel.h"

#include "model/FilterData.h"

namespace
{
using Rect = juce::Rectangle<int>;

constexpr int numTypes = 4;
constexpr int bandPass = 2;
constexpr int ruleCheckDelayMs = 100;       // after a preset load or reset
constexpr int firstDrawDelayMs = 500;       // after binding
// Counted from 0 in the list "2", "3", "4", so this selects "4"; its item ID is 3 because the IDs
// start at 1.
constexpr int slopeItemOf4Poles = 2;
constexpr float linkCentreBand = 0.02f;
constexpr juce::uint32 frameInk = 0xff141414;
constexpr float frameCorner = 2.0f;
constexpr float panelCorner = 0.0f;         // the theme's panel corner size: square as built
constexpr float titleHeightFactor = 0.6f;

// Header menu button, from the header height.
constexpr float menuMarginFactor = 0.18f, menuAspect = 1.2f, menuLeftFactor = 0.38f;

int clampInt (int v, int lo, int hi) { return juce::jlimit (lo, hi, v); }
// Takes a share of a length and drops the fraction: 0.48 of 610 is 292.8 and gives 292. The lost
// pixels end up in the parts that are computed as remainders.
int fl (float f, int v) { return (int) (f * (float) v); }
// Only the size is clamped. In a very small panel the subtractions in resized can go below zero,
// and such a control then gets an empty area.
Rect box (int x, int y, int w, int h) { return { x, y, juce::jmax (0, w), juce::jmax (0, h) }; }

// The result is at least 1, also when no display is found, so createBgImg can divide by it.
float primaryDisplayScale()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) juce::jmax (1.0, display->scale);
    return 1.0f;
}

// The skin number picks the strength of the filter's own colour; a skin outside these groups
// ignores that colour and gets a slightly lighter fallback.
juce::Colour slopeOutline (juce::Colour filterColour, juce::Colour fallback, int skin)
{
    if ((skin >= 1 && skin <= 6) || skin == 11) return filterColour.withAlpha (0.21f);
    if (skin == 7 || skin == 8)                 return filterColour.withAlpha (0.3f);
    if (skin == 12)                             return filterColour.withAlpha (0.26f);
    return fallback.brighter (0.1f);
}
} // namespace

Vantor_FilterPanel::Vantor_FilterPanel (SynthGlobalData& global, FilterData& filterData)
    : display (global, filterData, juce::Colour (0xff303030), juce::Colour (0xffffdc00))
{
    addAndMakeVisible (background);
    background.toBack();
    background.setInterceptsMouseClicks (false, false);

    for (auto* c : std::initializer_list<juce::Component*> { &display, &routePanel, &strip1, &strip2, &envSrc1, &envSrc2,
                                                             &filterInput1, &filterInput2, &envDepth1, &envDepth2, &type1, &type2,
                                                             &slope1, &slope2, &cutoffLink, &menuButton })
        addAndMakeVisible (c);

    panelBgColor = themeColour (Theme::frameBg);

    for (auto [knob, layout] : { std::pair { &envDepth1, (int) ZuModulatableKnob::slotsRight },
                                 std::pair { &envDepth2, (int) ZuModulatableKnob::slotsLeft } })
    {
        knob->slider.setName ("EnvDep");
        knob->slider.setTooltip ("Controls the modulation depth of the env > filter cutoff");
        knob->setTextSize (1.2f);
        knob->setCenter (0.0, linkCentreBand);
        knob->slotLayout = layout;
    }

    for (auto [slope, index] : { std::pair { &slope1, 0 }, std::pair { &slope2, 1 } })
    {
        slope->setLookAndFeel (&menuLook.get());
        slope->getProperties().set ("fontsize", 0.63);
        slope->getProperties().set ("fontface", "Medium");
        slope->getProperties().set ("arrowsize", 0.35);
        // The items must exist before setAttachments runs, because a JUCE combo box attachment
        // maps the parameter range onto the number of items in the box.
        slope->addItemList ({ "2", "3", "4" }, 1);
        // The index is copied into the lambda, since the loop variable is gone by the time the box
        // changes.
        slope->onChange = [this, i = index] { updateFiltGraph (i); };
    }

    cutoffLink.slider.setName ("CF 1+2");
    cutoffLink.slider.setTooltip ("Controls cutoff frequency of both filter 1 and 2");
    cutoffLink.setTextSize (1.13f);
    cutoffLink.setCenter (0.0, linkCentreBand);
    cutoffLink.slotLayout = ZuModulatableKnob::slotsInTopCorners;

    menuButton.setLookAndFeel (&svgLook.get());
    menuButton.setTooltip ("Menu: ");
    menuButton.getProperties().set ("svgname", "menu");
    menuButton.getProperties().set ("scale", 0.8);
    menuButton.setColour (juce::TextButton::textColourOffId, themeColour (Theme::sectionButton).brighter (0.6f));
    menuButton.onClick = [this] { openPanelMenu (&menuButton); };
}

Vantor_FilterPanel::~Vantor_FilterPanel()
{
    // The attachments listen to the slope boxes, so they are released before the boxes are taken
    // apart. The looks are detached next, as JUCE expects no component to refer to a look-and-feel
    // that is being deleted.
    slopeAttachments.clear();
    slope1.setLookAndFeel (nullptr);
    slope2.setLookAndFeel (nullptr);
    menuButton.setLookAndFeel (nullptr);
}

// The percentage is cut toward zero, not rounded: 0.509 gives "+50 %" and -0.259 gives "-25 %".
// The minus sign comes from the number itself, so only the plus is added.
juce::String Vantor_FilterPanel::depthText (double value)
{
    return (value > 0.0 ? "+" : "") + juce::String ((int) (value * 100.0)) + " %";
}

int Vantor_FilterPanel::typeIndexOf (double value) noexcept
{
    // Written as a negated comparison so that NaN, which fails every comparison, also returns -1
    // and never reaches the cast.
    if (! (value >= 0.0))
        return -1;
    // Fractions are dropped and larger values stop at the last type: 2.7 gives 2 and 5.0 gives 3.
    return juce::jmin ((int) value, numTypes - 1);
}

void Vantor_FilterPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    routePanel.setAttachment (state);
    strip1.setAttachments (state);
    strip2.setAttachments (state);

    envDepth1.setAttachments (state, "synth_filter1_modenv");
    envDepth2.setAttachments (state, "synth_filter2_modenv");
    // Assigned after the binding, because a JUCE slider attachment installs its own text function
    // on the slider when it is made.
    for (auto* knob : { &envDepth1, &envDepth2 })
        knob->slider.textFromValueFunction = [] (double v) { return depthText (v); };

    filterInput1.setAttachment (state, 0);
    filterInput2.setAttachment (state, 1);

    cutoffLink.setAttachments (state, "synth_filter_cflink");
    cutoffLink.slider.onValueChange = [this] { updateFiltGraph (0); updateFiltGraph (1); };
    cutoffLink.slider.textFromValueFunction = [] (double v) { return depthText (v); };

    // Deletes the old attachments before new ones are made, so that binding again does not leave a
    // slope box with two of them.
    slopeAttachments.clear();
    for (auto [type, slope, n] : { std::tuple { &type1, &slope1, 1 }, std::tuple { &type2, &slope2, 2 } })
    {
        const auto prefix = "synth_filter" + juce::String (n);
        // The type is bound before the slope. A new combo box attachment loads the stored value
        // into the box, which can fire its onChange, and updateFiltGraph then reads the type. For
        // n = 1 the IDs are synth_filter1_type and synth_filter1_pole.
        type->setAttachment (state, prefix + "_type", n - 1);
        slopeAttachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, prefix + "_pole", *slope));
        slope->paramID = prefix + "_pole";
    }

    envSrc1.setAttachment (state, "synth_filter1_envsrc", 0);
    envSrc2.setAttachment (state, "synth_filter2_envsrc", 1);

    // The rules are applied directly below; the delayed pass repeats the slope visibility and then
    // redraws the response display.
    scheduleRuleCheck (firstDrawDelayMs, true);
    filtTypeChanged();
    updateFiltGraph (0);
    updateFiltGraph (1);
}

void Vantor_FilterPanel::scheduleRuleCheck (int delayMs, bool redrawDisplay)
{
    // The panel may be deleted before the delay ends, so the callback holds a SafePointer, which
    // turns null in that case, and not a bare this.
    juce::Timer::callAfterDelay (delayMs, [safe = juce::Component::SafePointer<Vantor_FilterPanel> (this), redrawDisplay]
    {
        if (safe == nullptr)
            return;
        // After binding, setAttachments has already set the enabled states itself, so only the
        // preset and reset path recomputes them here.
        if (! redrawDisplay)
            safe->filtTypeChanged();
        safe->updateFiltGraph (0);
        safe->updateFiltGraph (1);
        if (redrawDisplay)
            safe->display.updateDisplay();
    });
}

void Vantor_FilterPanel::presetChanged() { scheduleRuleCheck (ruleCheckDelayMs, false); }
void Vantor_FilterPanel::reset()         { scheduleRuleCheck (ruleCheckDelayMs, false); }

// Index 0 and the -1 of typeIndexOf both count as off. The link acts on both cutoffs, so it stays
// enabled until neither filter has a type.
void Vantor_FilterPanel::filtTypeChanged()
{
    const bool active1 = typeIndexOf (type1.getValueSlider().getValue()) > 0;
    const bool active2 = typeIndexOf (type2.getValueSlider().getValue()) > 0;

    for (auto* c : std::initializer_list<juce::Component*> { &strip1, &envDepth1, &slope1, &envSrc1 })
        c->setEnabled (active1);
    for (auto* c : std::initializer_list<juce::Component*> { &strip2, &envDepth2, &slope2, &envSrc2 })
        c->setEnabled (active2);
    cutoffLink.setEnabled (active1 || active2);
}

void Vantor_FilterPanel::updateFiltGraph (int filterIndex)
{
    if (filterIndex != 0 && filterIndex != 1)
        return;
    auto& type = filterIndex == 0 ? type1 : type2;
    auto& slope = filterIndex == 0 ? slope1 : slope2;
    // Masking out the bandPass bit leaves 1 for types 1 and 3 and 0 for type 2. The test t > 0 is
    // needed as well, since -1 has all bits set and would pass the mask.
    const auto t = typeIndexOf (type.getValueSlider().getValue());
    // Only low- and high-pass filters have a slope.
    slope.setVisible (t > 0 && (t & ~bandPass) != 0);
}

void Vantor_FilterPanel::routeButtonIsChanged (int parallel)
{
    filterInput2.setVisible (parallel == 1);
}

void Vantor_FilterPanel::setPopupValDispState (bool on)
{
    for (auto* knob : { &envDepth1, &envDepth2, &cutoffLink })
        knob->setPopupDispState (on);
    strip1.setPopupValDispState (on);
    strip2.setPopupValDispState (on);
}

// Sets filter 1 to type 1 and filter 2 to type 0, which filtTypeChanged treats as off, so a reset
// patch uses a single filter.
void Vantor_FilterPanel::panelInit()
{
    strip1.initialize();
    strip2.initialize();
    routePanel.initialize();
    for (auto* knob : { &cutoffLink, &envDepth1, &envDepth2 })
        knob->initKnobUnit (0.0f);
    // Through the selectors' values rather than their buttons: a button lit by a host change
    // that the strip has not caught up with yet would take no click.
    for (auto [selector, value] : { std::pair<SelectorButtonStrip*, double> { &envSrc1, 0.0 }, { &envSrc2, 0.0 },
                                    { &type1, 1.0 }, { &type2, 0.0 } })
        selector->getValueSlider().setValue (value, juce::sendNotificationSync);
    for (auto* inputs : { &filterInput1, &filterInput2 })
        inputs->init();
    // Set after the types, because a changed selection runs onChange synchronously and
    // updateFiltGraph then reads the type values.
    slope1.setSelectedItemIndex (slopeItemOf4Poles, juce::sendNotificationSync);
    slope2.setSelectedItemIndex (slopeItemOf4Poles, juce::sendNotificationSync);
}

void Vantor_FilterPanel::resized()
{
    // The path collects rectangles, so without this each layout would add its lines to those of
    // the previous size.
    decoration.clear();
    displayScale = primaryDisplayScale();

    // The figures in the comments below follow a panel of 402 by 624 with headerHeight 10. One
    // pixel is kept free on each side, so Wi is 400 and Hi is 622.
    const int x = 0, y = 0, W = getWidth(), H = getHeight();
    const int Wi = juce::jmax (0, W - 2), Hi = juce::jmax (0, H - 2);

    // Header, then the display frame in the upper 48 % of the rest.
    const int hd = juce::jmin (Hi, headerHeight + 2);
    // hd is 12, which leaves R = 610 and U = 292 for the frame part. The inner margins then give
    // fx = 16 and fw = 370.
    const int R = Hi - hd;
    const int U = juce::jmin (R, fl (0.48f, R));
    const int g = juce::jmin (fl (0.01f, U), U);
    const int m = fl (0.055f, U - g);
    const int fx = x + 1 + m, fw = juce::jmax (0, Wi - 2 * m);
    const int p = fl (0.018f, U - g);
    const int u = juce::jmax (0, U - g - 2 * p);
    const int t = juce::jmin (u, clampInt (fl (0.01f, u), 2, 8));
    const int fh = u - t;
    const int fy = y + hd + 1 + g + p + t;
    // E is the bottom edge of the frame and equals fy + fh, here 22 + 278 = 300. The input and
    // selector rows are placed upward from it, so a change to fy or fh has to keep this equality.
    const int E = y + hd + 1 + g + p + u;

    // Routing row above the separator.
    const int A = juce::jmin (fh, fl (0.15f, fh));
    separatorY = (float) (fy + A);
    const int q = juce::jmax (fl (0.11f, A), 2);
    const int k = fl (0.037f, fw);
    routePanel.setBounds (box (fx + k, fy + q + 2, fw - 2 * k, A - 2 * q < 2 ? 0 : A - 2 * q - 2));

    // Bottom band: the input row under the selector row.
    const int Bb = juce::jmin (fh - A, fl (2.4f, juce::jmax (A - 2 * q, 0)));
    bottomBandHeight = (float) Bb;
    const int C = Bb / 2;
    const int D = fw / 2;
    const int a = fl (0.03f, fw - D);
    const int Cr = C - clampInt (fl (0.15f, C), 2, 8);
    filterInput1.setBounds (box (fx + a, E - C, fw - D - 2 * a, Cr));
    const int b = fl (0.03f, D);
    filterInput2.setBounds (box (fx + fw - D + b, E - C, D - 2 * b, Cr));
    frameArea = juce::Rectangle<int> (fx, fy, fw, juce::jmax (0, E - fy)).toFloat();

    const int h2 = fl (0.02f, fw);
    const int r = juce::jmax (fl (0.11f, Bb - C), 2);
    const int rowY = E - Bb + r, rh = (Bb - C) - 2 * r;
    // The selector row is halved, K = 178, and the type selector takes 69 % of its half, L = 122.
    // The slope box must fit into the remaining 56 pixels.
    const int J = fw - 2 * h2, K = J / 2, L = fl (0.69f, K);
    type1.setBounds (box (fx + h2, rowY, L, rh));
    const int J2 = J - K, M = fl (0.03f, J2);
    const int rightX = fx + h2 + K + M, rightW = J2 - M - 2;
    type2.setBounds (box (rightX, rowY, juce::jmin (rightW, L), rh));
    const int K2 = fl (0.9f, K - L);
    const int n = K2 - fl (0.2f, K2);
    slope1.setBounds (box (fx + h2 + K - K2 + 1, rowY + 1, n - 2, rh - 2));
    // The width is also limited by what type2 leaves free, 171 - 122 = 49, so the slope box does
    // not outgrow its half; here n = 40 is smaller and the box is 38 wide.
    slope2.setBounds (box (rightX + rightW - K2 + 1, rowY + 1, juce::jmin (n, rightW - juce::jmin (rightW, L)) - 2, rh - 2));

    // The display fills the space between separator and bottom band, 278 - 41 - 79 - 4 = 154 high,
    // and leaves the frame lines uncovered.
    display.setBounds (box (fx + 3, fy + A + 1, fw < 6 ? 0 : fw - 6, fh - A - Bb - 4));

    // Control strips side by side.
    const int c = fl (0.025f, Wi), O = Wi - 2 * c;
    // The lower part is R2 = 318, of which the strips take P = 208 and the bottom row gets the
    // remaining 110.
    const int R2 = R - U, P = fl (0.655f, R2);
    const int z = y + hd + 1 + U + (P > 0 ? 1 : 0);
    const int Q0 = P > 0 ? P - 1 : 0;
    const int Q = juce::jmax (0, Q0 - juce::jmax (fl (0.05f, Q0), 1));
    // Both strips are 186 wide, at x = 13 and x = 203. The 4 pixels between them hold the dividing
    // line at x = 201.
    const int S2 = O < 4 ? 0 : juce::jmax (0, (O - 4) / 2 - 2);
    strip1.setBounds (box (x + 1 + c + 2, z + 1, S2, Q - 2));
    strip2.setBounds (box (x + 1 + c + 2 + (O - 4) - S2, z + 1, S2, Q - 2));

    // The line between the strips and the short rule under them.
    if (z + Q > E + 1)
        decoration.addRectangle ((float) (x + 1 + c + O / 2), (float) (E + 1), 1.0f, (float) (z + Q - E - 1));
    const int w3 = Wi - 2 * fl (0.3f, Wi);
    // The rule spans 60 % of the middle section: x = 1 + 120 + 32 = 153 and width 96, which
    // centres it on the dividing line.
    decoration.addRectangle ((float) (x + 1 + fl (0.3f, Wi) + fl (0.2f, w3)), (float) (z + Q), (float) fl (0.6f, w3), 1.0f);

    // Bottom row: depth knobs at the sides, envelope sources inside them, the link between.
    const int V = fl (0.97f, W);
    const int l0 = juce::jmin (fl (0.03f, W), V);
    const int R3 = R2 - P;
    const int y2 = (z + 1 + Q - 2) + juce::jmax (fl (0.1f, R3), 2);
    // The row runs from l0 = 12 to V = 389, so Wr is 377. Each depth knob gets a share X = 90, of
    // which e = 4 is the gap on its inner side.
    const int Wr = V - l0;
    const int X = fl (0.24f, Wr);
    const int e = juce::jmax (fl (0.05f, X), 1);
    const int h3 = R3 - clampInt (fl (0.23f, R3), 1, 5);
    envDepth1.setBounds (box (l0, y2, X - e, h3));
    const int X2 = juce::jmin (Wr - X, X);
    envDepth2.setBounds (box (V + e - X2, y2, X2 - e, h3));
    // What the knobs leave, 377 - 180 = 197, is shared by two source selectors of 43 each and the
    // link, which gets 197 - 86 - 4 = 107. The min calls keep the selectors from taking more than
    // there is.
    const int W2 = Wr - X - X2;
    const int sw = juce::jmin (W2, fl (0.483f, X2));
    envSrc1.setBounds (box (l0 + X + 1, y2, sw - 1, fl (0.989f, H) - y2));
    const int sw2 = juce::jmin (W2 - sw, sw);
    envSrc2.setBounds (box (V - X2 - sw2, y2, sw2 - 1, h3));
    cutoffLink.setBounds (box (l0 + X + sw + 2, y2 + 1, W2 - sw - sw2 - 4, h3 - 2));

    // Menu button inside the header.
    const int hh = juce::jmax (headerHeight, 0);
    // For a header of 10 the margin is 1, the height 10 - 2 - 1 = 7, the width 1.2 * 7 = 8 and the
    // left edge 3.
    const int j = fl (menuMarginFactor, hh);
    int bh = juce::jmax (hh - 2 * j, 0);
    if (bh > 0)
        --bh;
    const int bw = fl (menuAspect, bh);
    menuButton.setBounds (fl (menuLeftFactor, bw), y + j, bw, bh);

    // Has to stay last, as it reads the scale, frame, separator, band and decoration values
    // computed above.
    createBgImg();
}

void Vantor_FilterPanel::createBgImg()
{
    const auto s = displayScale;
    const auto w = (float) getWidth() * s, h = (float) getHeight() * s;
    // Drawn at display resolution: 402 by 624 at scale 2 makes an image of 804 by 1248. The
    // minimum of 1 keeps the image valid when colours are mapped before the panel has a size.
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (w)), juce::jmax (1, juce::roundToInt (h)), true);
    {
        juce::Graphics g (image);
        g.fillAll (themeColour (Theme::frameBg));
        g.setColour (themeColour (Theme::sectionBg));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, panelCorner);

        const auto th = (float) headerHeight * s;
        juce::Path header;
        header.addRoundedRectangle (0.0f, 0.0f, w, juce::jmax (0.0f, th), panelCorner, panelCorner, true, true, false, false);
        g.setColour (themeColour (Theme::sectionButton));
        g.fillPath (header);
        baseLook->drawText (g, "FILTER", "SemiBold", { 0.0f, 0.0f, (float) juce::roundToInt (w), (float) juce::roundToInt (th) },
                            titleHeightFactor, themeColour (Theme::sectionLine), juce::Justification::centred);

        // The display frame, drawn in panel units.
        g.addTransform (juce::AffineTransform::scale (s));
        const auto ink = juce::Colour (frameInk);
        const auto f = frameArea;
        const auto y1 = separatorY, y2 = f.getBottom() - bottomBandHeight;
        g.setColour (themeColour (Theme::filterRouteControl));
        g.fillRoundedRectangle (f, frameCorner);
        g.setColour (themeColour (Theme::controlBg));
        // If the band reaches above the separator in a tiny frame, the fill gets height zero and
        // not a negative one.
        const auto bandTop = juce::jmin (y1, y2);
        g.fillRect (f.getX(), bandTop, f.getWidth(), y2 - bandTop);
        g.setColour (ink);
        g.fillRect (f.getCentreX(), y2, 1.0f, f.getBottom() - y2);
        g.fillRect (f.getX(), y1, f.getWidth(), 1.0f);
        g.fillRect (f.getX(), y2, f.getWidth(), 1.0f);
        if (! decoration.isEmpty())
        {
            g.setColour (decorationColour);
            g.fillPath (decoration);
        }
        g.setColour (ink);
        // The outline is drawn after all fills, which would otherwise cover its inner edge.
        g.drawRoundedRectangle (f, frameCorner, 1.0f);
    }
    background.setImage (image);
    // Shrinks the image back to panel size, so one image pixel matches one display pixel on the
    // primary display.
    background.setTransform (juce::AffineTransform::scale (1.0f / s));
}

void Vantor_FilterPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::frameBg);
    // createBgImg paints the decoration with this member, so it must be set before the call at the
    // end.
    decorationColour = themeColour (Theme::sectionShade);

    const auto section = themeColour (Theme::sectionButton);
    menuButton.setColour (juce::TextButton::buttonOnColourId, section);
    menuButton.setColour (juce::TextButton::buttonColourId, section);
    menuButton.setColour (juce::TextButton::textColourOffId, themeColour (Theme::sectionButtonText));
    menuButton.setColour (juce::TextButton::textColourOnId, juce::Colours::black);

    for (auto* child : std::initializer_list<ZuGuiBase*> { &routePanel, &strip1, &strip2, &display, &envSrc1, &envSrc2,
                                                           &filterInput1, &filterInput2, &type1, &type2 })
    {
        // The child's skinMode is set first, so that its own colorMapping already sees the new
        // skin.
        child->skinMode = skinMode;
        child->colorMapping();
    }

    for (auto [knob, thumb] : { std::pair { &cutoffLink, Theme::knobThumbAlt }, std::pair { &envDepth1, Theme::knobThumb },
                                std::pair { &envDepth2, Theme::knobThumb } })
    {
        for (int j = 0; j < knob->numSlots; ++j)
            knob->modKnobs[(size_t) j].setOutlineColor (themeColour (Theme::modKnobOutline));
        knob->setBgColor (themeColour (Theme::sectionBg));
        knob->setTextColor (themeColour (Theme::knobText));
        knob->setTrkBgColor (themeColour (Theme::knobTrackBg));
        knob->slider.setColour (juce::Slider::thumbColourId, themeColour (thumb));
    }

    for (auto [slope, role] : { std::pair { &slope1, Theme::accent }, std::pair { &slope2, Theme::accent2 } })
    {
        const auto bg = themeColour (Theme::filterRouteControl);
        const auto f = themeColour (role);
        slope->getProperties().set ("bgcolor", bg.toString());
        slope->setColour (juce::ComboBox::backgroundColourId, bg);
        slope->setColour (juce::ComboBox::textColourId, f);
        slope->setColour (juce::ComboBox::arrowColourId, f.withAlpha (0.8f));
        slope->setColour (juce::ComboBox::outlineColourId, slopeOutline (f, themeColour (Theme::midiFxUnitBg), skinMode));
    }

    createBgImg();
    repaint();
}
