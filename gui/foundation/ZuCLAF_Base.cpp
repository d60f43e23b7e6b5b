/*
 * Draws the editor's shared widgets: text, scroll bars, alerts, file browser, bubbles, popup
 * menus, window title bars and call-out boxes. Text set through embeddedFont is tied to a built-in
 * face chosen by font name, while the alert and slider fonts are returned by name and get their
 * face when getTypefaceForFont is asked for it. Sizes mostly follow the height of the area being
 * drawn, using the factors gathered at the top. Many drawing methods return early or clamp on
 * empty or non-finite areas, so those checks must stay ahead of the font and path work.
 */
#include "gui/foundation/ZuCLAF_Base.h"

#include "gui/foundation/EmbeddedTypeface.h"
#include "gui/foundation/LookAndFeel_V4_DocumentWindowButton.h"

#include <BinaryData.h>

#include "resources/icons/ZuIconData.h"
#include "model/ZuTextGuard.h"

#include <cmath>

namespace
{
//==============================================================================
// The six embedded faces. Each is built on its first request and then lives until the process
// exits (function-local statics: one-time initialisation is thread-safe), so fonts never pay
// for parsing a font file again, not even after the editor was closed and reopened.
juce::Typeface::Ptr makeFace (const char* data, int size)
{
    return EmbeddedTypeface::create (data, (size_t) size);
}

juce::Typeface::Ptr getRegFont()
{
    static const auto face = makeFace (BinaryData::AsapRegular_ttf, BinaryData::AsapRegular_ttfSize);
    return face;
}

juce::Typeface::Ptr getMedFont()
{
    static const auto face = makeFace (BinaryData::AsapMedium_ttf, BinaryData::AsapMedium_ttfSize);
    return face;
}

juce::Typeface::Ptr getSemiBoldFont()
{
    static const auto face = makeFace (BinaryData::AsapSemiBold_ttf, BinaryData::AsapSemiBold_ttfSize);
    return face;
}

juce::Typeface::Ptr getBoldFont()
{
    static const auto face = makeFace (BinaryData::AsapBold_ttf, BinaryData::AsapBold_ttfSize);
    return face;
}

juce::Typeface::Ptr getLogoFont()
{
    static const auto face = makeFace (BinaryData::MograRegular_ttf, BinaryData::MograRegular_ttfSize);
    return face;
}

juce::Typeface::Ptr getNumbFont()
{
    static const auto face = makeFace (BinaryData::ChelseaMarketRegular_ttf,
                                       BinaryData::ChelseaMarketRegular_ttfSize);
    return face;
}

// Holds the getter and not the face itself, so the table can be constexpr and a face is loaded
// when its name is first asked for.
struct FaceForName
{
    const char* name;
    juce::Typeface::Ptr (*face)();
};

// Looked up in this order, first exact match wins; every other name is Asap Regular.
constexpr FaceForName faceTable[] = {
    { "Thin", getRegFont },      { "Light", getRegFont },    { "Regular", getRegFont },
    { "Medium", getMedFont },    { "SemiBold", getSemiBoldFont }, { "Bold", getBoldFont },
    { "Black", getBoldFont },    { "Logo", getLogoFont },    { "Numb", getNumbFont },
};

//==============================================================================
// Popup menus
constexpr float itemFontFactor = 0.68f;
constexpr int separatorInset = 5;
constexpr juce::uint32 separatorDark = 0x33000000;
constexpr juce::uint32 separatorLight = 0x66ffffff;
constexpr float inactiveItemOpacity = 0.3f;
constexpr int tickInset = 3;
// Used twice: for the arrow's height as a share of the menu font's ascent, and for its width as a
// share of that height.
constexpr float subMenuArrowFactor = 0.6f;
constexpr int textRightMargin = 3;

// Alerts
constexpr float alertTitleFactor = 0.58f;
// The three alert text factors are shares of the alert button height and give a height in points.
constexpr float alertMessageFactor = 0.57f;
constexpr float alertTextFactor = 0.4f;
constexpr juce::uint32 alertBackground = 0xff1d4443;
// The gradient ends at 1.2 times the box width, so at the right edge it has gone about 83 % of the
// way to the brighter tone.
constexpr float alertGradientReach = 1.2f;
constexpr int alertIconMaxSize = 130;
constexpr int alertTextIndentWithIcon = 80;
constexpr float alertIconCornerRadius = 5.0f;
constexpr float alertGlyphFactor = 0.9f;
constexpr float alertTextAlpha = 0.8f;
// The icon colours carry a low alpha in their top byte, so the large icon stays faint on the box.
constexpr juce::uint32 warningIconColour = 0x55ff5555;
constexpr juce::uint32 infoIconColour = 0x605555ff;
constexpr juce::uint32 questionIconColour = 0x40b69900;

// Scroll bars
constexpr int idleThumbInset = 2;
constexpr float thumbCornerRadius = 2.0f;
constexpr float hoveredThumbBrightening = 0.25f;

// Value bubble
constexpr float bubbleArrowFactor = 0.15f;
// The arrow reaches this cap once the bubble body is 100 pixels high, since 0.15 times 100 is 15.
constexpr float bubbleArrowMaxWidth = 15.0f;
constexpr float bubbleNarrowBody = 100.0f;
constexpr float bubbleCornerSize = 2.0f;
constexpr juce::uint32 bubbleFill = 0xff303030;
constexpr float bubbleFillAlpha = 0.6f;
constexpr juce::uint32 bubbleOutline = 0xffcccccc;

// Call-out boxes
constexpr int calloutShadowRadius = 8;
constexpr float calloutOutlineWidth = 2.5f;

// File browser
constexpr auto presetNamePlaceholder = "Enter the preset name here";
// Both row font factors are shares of the row height: a row of 20 pixels gives a name of 14 and
// details of 10.
constexpr float rowFontFactor = 0.7f;
constexpr float rowDetailFontFactor = 0.5f;
constexpr int rowTextLeft = 32;
constexpr int rowIconInset = 4;
constexpr int rowIconSize = 24;
// A row has to be wider than this before the size and date columns appear.
constexpr int rowDetailsMinWidth = 450;
constexpr float rowIconDarkening = 0.2f;

// Document windows
constexpr float windowButtonStroke = 0.15f;
constexpr float windowButtonAspect = 1.2f;
constexpr juce::uint32 closeButtonColour = 0xffd83473;
constexpr juce::uint32 minimiseButtonColour = 0xffaa8811;
constexpr juce::uint32 maximiseButtonColour = 0xff0a830a;

// A line too long for its area is squeezed to at most half its width before it is shortened.
constexpr float fittedTextMinimumScale = 0.5f;
constexpr float maxFontHeight = 10000.0f;   // the framework's own limit

// Infinity and NaN are refused along with zero and negative heights, so none of them reaches a
// font.
bool isUsableHeight (float h) { return std::isfinite (h) && h > 0.0f; }

// A list that is also a component answers with its own colour settings first; the look is asked
// directly when the cast fails. The cast is needed because the list interface does not derive from
// juce::Component.
juce::Colour colourFromListOrLook (juce::DirectoryContentsDisplayComponent& list,
                                   juce::LookAndFeel& lf, int colourId)
{
    if (auto* c = dynamic_cast<juce::Component*> (&list))
        return c->findColour (colourId);

    return lf.findColour (colourId);
}

// The row icons of the file browser come from the shared icon data.
juce::Path fileRowIcon (bool isDirectory)
{
    juce::Path p;

    if (isDirectory)
    {
        p.loadPathFromData (ZuIconData::svgFolder, sizeof (ZuIconData::svgFolder));
    }
    else
    {
        p.loadPathFromData (ZuIconData::svgFile, sizeof (ZuIconData::svgFile));
        p.closeSubPath();
    }

    return p;
}
} // namespace

//==============================================================================
juce::Typeface::Ptr ZuCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // The name alone decides, compared exactly and with case; the style is ignored, so a bold font
    // named "Regular" still gets Asap Regular.
    const auto name = font.getTypefaceName();

    for (const auto& entry : faceTable)
        if (name == entry.name)
            return entry.face();

    return getRegFont();
}

juce::Font ZuCLAF_Base::embeddedFont (const juce::String& fontName, float height)
{
    // Bound to the typeface directly: this look's mapping holds even where it is not the
    // process's default look, and no font cache can hand out a machine font under this name.
    const juce::Font named (fontName, height, juce::Font::bold);
    // A font made from a typeface starts at a default height, so the wanted height is set
    // afterwards. The bold flag above has no effect on the result, because the mapping reads just
    // the name.
    return juce::Font (getTypefaceForFont (named)).withHeight (height);
}

// Shares fittedLine with createTextPath, so painted text and a path made from the same arguments
// have the same glyph positions.
void ZuCLAF_Base::drawText (juce::Graphics& g, const juce::String& text, const juce::String& fontName,
                            juce::Rectangle<float> area, float heightFactor, juce::Colour colour,
                            juce::Justification justification)
{
    g.setColour (colour);
    fittedLine (text, fontName, area, heightFactor, justification).draw (g);
}

void ZuCLAF_Base::createTextPath (juce::Path& path, const juce::String& text,
                                  const juce::String& fontName, juce::Rectangle<float> area,
                                  float heightFactor, juce::Justification justification)
{
    // The outlines are added to the path; what it already holds stays.
    fittedLine (text, fontName, area, heightFactor, justification).createPath (path);
}

juce::GlyphArrangement ZuCLAF_Base::fittedLine (const juce::String& text, const juce::String& fontName,
                                                juce::Rectangle<float> area, float heightFactor,
                                                juce::Justification justification)
{
    juce::GlyphArrangement glyphs;
    // A factor of 0.5 in an area 40 high gives a font height of 20.
    const auto height = heightFactor * area.getHeight();

    // An empty arrangement draws nothing and adds nothing to a path, so callers need no check of
    // their own.
    if (text.isEmpty() || area.isEmpty() || ! area.isFinite() || ! isUsableHeight (height))
        return glyphs;

    // The 1 is the line limit: text that does not fit is squeezed and then shortened, not wrapped.
    glyphs.addFittedText (embeddedFont (fontName, height), text, area.getX(), area.getY(),
                          area.getWidth(), area.getHeight(), justification, 1,
                          fittedTextMinimumScale);
    return glyphs;
}

//==============================================================================
void ZuCLAF_Base::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width,
                                 int height, bool isScrollbarVertical, int thumbStartPosition,
                                 int thumbSize, bool isMouseOver, bool isMouseDown)
{
    g.fillAll (bar.findColour (juce::ScrollBar::backgroundColourId));

    // The thumb takes its length from the scroll position and its thickness from the whole bar.
    auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                     : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);
    auto colour = bar.findColour (juce::ScrollBar::thumbColourId);

    // Three states: hovered is full size and brighter, pressed with the mouse outside is full size
    // in the plain colour, and idle is inset by 2 on every side, so a bar 12 wide shows a thumb 8
    // wide.
    if (isMouseOver)
        colour = colour.brighter (hoveredThumbBrightening);
    else if (! isMouseDown)
        thumb = thumb.reduced (idleThumbInset);   // reduced() clamps the size at zero

    // A hidden thumb has size zero, and an idle one 4 pixels thick or less is inset to nothing.
    if (thumb.isEmpty())
        return;

    g.setColour (colour);
    g.fillRoundedRectangle (thumb.toFloat(), thumbCornerRadius);
}

//==============================================================================
juce::AlertWindow* ZuCLAF_Base::createAlertWindow (const juce::String& title,
                                                   const juce::String& message,
                                                   const juce::String& button1,
                                                   const juce::String& button2,
                                                   const juce::String& button3,
                                                   juce::MessageBoxIconType iconType,
                                                   int numButtons,
                                                   juce::Component* associatedComponent)
{
    // The window is handed over as a raw pointer, so the caller owns it.
    auto* aw = new juce::AlertWindow (title, message, iconType, associatedComponent);

    // The buttons show only their text on the box's gradient.
    aw->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    aw->setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);

    // The shortcut is the lower-case first letter, so "Save" answers to s. An empty name gives an
    // invalid key press, which stands for no shortcut.
    const auto letterKey = [] (const juce::String& name)
    {
        return name.isEmpty() ? juce::KeyPress()
                              : juce::KeyPress ((int) juce::CharacterFunctions::toLowerCase (name[0]), 0, 0);
    };

    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    const juce::KeyPress enter (juce::KeyPress::returnKey);
    const auto key1 = letterKey (button1);
    auto key2 = letterKey (button2);

    // With "Save" and "Skip" both would claim s; the first button keeps it and the second goes
    // without.
    if (key2 == key1)
        key2 = juce::KeyPress();

    switch (numButtons)
    {
        // A lone button returns 0 and takes both Escape and Enter, so either key closes the box.
        case 1:
            aw->addButton (button1, 0, escape, enter);
            break;
        // Enter confirms with 1 and Escape cancels with 0. These numbers are what the caller of
        // the alert gets back, so they must stay tied to the button positions.
        case 2:
            aw->addButton (button1, 1, enter, key1);
            aw->addButton (button2, 0, escape, key2);
            break;
        // Enter is left unbound here: the first two buttons answer to their letters and return 1
        // and 2, and Escape picks the third, which returns 0.
        case 3:
            aw->addButton (button1, 1, key1);
            aw->addButton (button2, 2, key2);
            aw->addButton (button3, 0, escape);
            break;
        // Any other count leaves the window without buttons.
        default:
            break;
    }

    return aw;
}

// Paints back to front: gradient, icon, then the text. The icon has to come before the text
// because it reaches under it.
void ZuCLAF_Base::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    const auto bounds = alert.getLocalBounds();
    const auto midY = (float) bounds.getHeight() * 0.5f;
    const juce::Colour base (alertBackground);

    g.fillAll (juce::Colours::black);
    g.setGradientFill (juce::ColourGradient (base, 0.0f, midY, base.brighter (0.1f),
                                             alertGradientReach * (float) bounds.getWidth(), midY,
                                             false));
    g.fillRect (bounds);

    // A box 90 high gets an icon of 110; from a height of 110 upwards the limit of 130 applies.
    auto iconSize = juce::jmin (bounds.getHeight() + 20, alertIconMaxSize);

    // Extra components or a third button take room below the text, so the icon is also held to the
    // text's height plus 50: a text area 40 high allows at most 90.
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);

    // Pushed partly past the top-left corner, the icon reads as a watermark behind the text.
    const juce::Rectangle<int> iconRect (-(iconSize / 10), -(iconSize / 10), iconSize, iconSize);
    auto textIndent = 0;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon && iconSize > 0)
    {
        juce::Path icon;
        // The question mark and its colour are the starting values and stay for an icon type that
        // is neither warning nor info.
        juce::juce_wchar glyph = '?';
        juce::uint32 colour = questionIconColour;
        const auto r = iconRect.toFloat();

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            glyph = '!';
            colour = warningIconColour;
            // The triangle's tip is at the top centre and its base runs along the bottom edge of
            // the icon square.
            icon.addTriangle (r.getCentreX(), r.getY(), r.getRight(), r.getBottom(), r.getX(),
                              r.getBottom());
            icon = icon.createPathWithRoundedCorners (alertIconCornerRadius);
        }
        else
        {
            if (alert.getAlertType() == juce::MessageBoxIconType::InfoIcon)
            {
                glyph = 'i';
                colour = infoIconColour;
            }

            // Info and question icons share the round shape and differ in glyph and colour.
            icon.addEllipse (r);
        }

        // A font without a name: the mapping draws it in Asap Regular.
        juce::GlyphArrangement ga;
        ga.addFittedText (embeddedFont ({}, (float) iconSize * alertGlyphFactor),
                          juce::String::charToString (glyph), r.getX(), r.getY(), r.getWidth(),
                          r.getHeight(), juce::Justification::centred, false);
        // The glyph must join the same path as the shape: points inside both outlines then count
        // as crossed twice, which the even-odd rule leaves unfilled.
        ga.createPath (icon);

        // Even-odd filling cuts the glyph out of the shape.
        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);

        textIndent = alertTextIndentWithIcon;
    }

    // The layout carries its own colours (the window's text colour), so the 80 % alpha goes on
    // as a layer around it.
    g.beginTransparencyLayer (alertTextAlpha);
    // Trimming the left side moves the finished layout clear of the icon; the lines are not
    // wrapped again here.
    textLayout.draw (g, textArea.withTrimmedLeft (textIndent).toFloat());
    g.endTransparencyLayer();
}

int ZuCLAF_Base::getAlertBoxWindowFlags()
{
    // The title-bar flag is left out, so no native title bar is requested for the box.
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

int ZuCLAF_Base::getAlertWindowButtonHeight() { return alertButtonHeight; }

juce::Font ZuCLAF_Base::getAlertWindowTitleFont()
{
    // The height of 1 is a placeholder that withPointHeight replaces. Title, message and text
    // fonts all scale from getAlertWindowButtonHeight, so a change there resizes the three
    // together.
    return juce::Font ("Medium", 1.0f, juce::Font::bold)
        .withPointHeight ((float) getAlertWindowButtonHeight() * alertTitleFactor);
}

juce::Font ZuCLAF_Base::getAlertWindowMessageFont()
{
    return juce::Font ("Medium", 1.0f, juce::Font::bold)
        .withPointHeight ((float) getAlertWindowButtonHeight() * alertMessageFactor);
}

juce::Font ZuCLAF_Base::getAlertWindowFont()
{
    return juce::Font ("Medium", 1.0f, juce::Font::bold)
        .withPointHeight ((float) getAlertWindowButtonHeight() * alertTextFactor);
}

//==============================================================================
void ZuCLAF_Base::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                      const juce::String& nameOnDisk, juce::Image*,
                                      const juce::String& fileSizeDescription,
                                      const juce::String& fileTimeDescription, bool isDirectory,
                                      bool isItemSelected, int,
                                      juce::DirectoryContentsDisplayComponent& list)
{
    // Everything below scales from the row's height or width, so an empty row ends here before a
    // font of height zero is made.
    if (width <= 0 || height <= 0)
        return;

    using Ids = juce::DirectoryContentsDisplayComponent::ColourIds;

    // A name holds the bytes on disk, which need not be UTF-8: the row shows a replacement
    // character where they are no text, never another character they might be taken for.
    const auto filename = vantor::textFromBytes (nameOnDisk.toRawUTF8(), nameOnDisk.getNumBytesAsUTF8());

    if (isItemSelected)
        g.fillAll (colourFromListOrLook (list, *this, Ids::highlightColourId));

    // Icon, size and date use the look's own text colour, darkened, and keep it when the row is
    // selected; the name alone switches to the highlighted colour.
    const auto detailColour = findColour (Ids::textColourId).darker (rowIconDarkening);
    // The icon box is 24 wide and loses 4 above and below: a row 22 high leaves 14, and a row of 8
    // or less leaves nothing, which skips the icon.
    const juce::Rectangle<float> iconArea ((float) rowIconInset, (float) rowIconInset,
                                           (float) rowIconSize,
                                           (float) juce::jmax (height - 2 * rowIconInset, 0));

    if (! iconArea.isEmpty())
    {
        const auto icon = fileRowIcon (isDirectory);
        g.setColour (detailColour);
        // The flag keeps the icon's proportions while it is scaled into the box.
        g.fillPath (icon, icon.getTransformToScaleToFit (iconArea, true));
    }

    // The colour is set again because the icon has just been filled in the detail colour.
    g.setColour (colourFromListOrLook (list, *this,
                                       isItemSelected ? Ids::highlightedTextColourId
                                                      : Ids::textColourId));
    g.setFont (embeddedFont ("Medium", rowFontFactor * (float) height));

    if (width > rowDetailsMinWidth && ! isDirectory)
    {
        // In a row 500 wide the name runs from 32 to 350, the size from 350 to 392 and the date
        // from 400 to 492, so 8 pixels stay free after each detail column.
        const auto sizeX = juce::roundToInt (0.7f * (float) width);
        const auto dateX = juce::roundToInt (0.8f * (float) width);

        g.drawFittedText (filename, rowTextLeft, 0, sizeX - rowTextLeft, height,
                          juce::Justification::centredLeft, 1);

        g.setFont (embeddedFont ("Medium", rowDetailFontFactor * (float) height));
        g.setColour (detailColour);
        g.drawFittedText (fileSizeDescription, sizeX, 0, dateX - sizeX - 8, height,
                          juce::Justification::centredRight, 1);
        g.drawFittedText (fileTimeDescription, dateX, 0, width - 8 - dateX, height,
                          juce::Justification::centredRight, 1);
    }
    else
    {
        // Folders and narrow rows show no details, so the name may use the rest of the row.
        g.drawFittedText (filename, rowTextLeft, 0, width - rowTextLeft, height,
                          juce::Justification::centredLeft, 1);
    }
}

void ZuCLAF_Base::layoutFileBrowserComponent (juce::FileBrowserComponent& browser,
                                              juce::DirectoryContentsDisplayComponent* fileList,
                                              juce::FilePreviewComponent* preview,
                                              juce::ComboBox* currentPathBox,
                                              juce::TextEditor* filenameBox,
                                              juce::Button* goUpButton)
{
    const auto area = browser.getLocalBounds();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    // A browser smaller than the layout keeps every child inside it.
    const auto place = [area] (juce::Component* c, int x, int y, int cw, int ch)
    {
        // Absent children are skipped and negative sizes become zero before the rectangle is cut
        // to the browser's area.
        if (c != nullptr)
            c->setBounds (juce::Rectangle<int> (x, y, juce::jmax (cw, 0), juce::jmax (ch, 0))
                              .getIntersection (area));
    };

    // At a width of 400 the path box spans 20 to 330, the up button 336 to 380 and the name box 48
    // to 380, so the right margin is 20 throughout.
    place (currentPathBox, 20, 5, w - 90, 24);
    place (goUpButton, w - 64, 5, 44, 24);
    place (filenameBox, 48, 39, w - 68, 24);

    // Only a save names a new preset; a browser that opens a file or picks a folder says so in
    // its title and leaves the box without a hint.
    if (filenameBox != nullptr)
        filenameBox->setTextToShowWhenEmpty (
            browser.isSaveMode() ? presetNamePlaceholder : "",
            filenameBox->findColour (juce::TextEditor::textColourId).withAlpha (0.5f));

    // The preview takes a third of the width inside the margins: at 400 that is 120, so the list
    // spans 20 to 260 and the preview 260 to 380.
    const auto previewWidth = preview != nullptr ? (w - 40) / 3 : 0;

    if (preview != nullptr)
        place (preview, w - 20 - previewWidth, 63, previewWidth, h - 68);

    // The list interface is not a component itself, hence the cast; a null list or a failed cast
    // gives null, which place skips.
    place (dynamic_cast<juce::Component*> (fileList), 20, 73, w - 40 - previewWidth, h - 88);
}

//==============================================================================
void ZuCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent&,
                              const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    // A NaN or infinite coordinate would spread into the outline, so such a bubble is not drawn.
    if (! body.isFinite() || ! std::isfinite (tip.x) || ! std::isfinite (tip.y))
        return;

    auto arrowWidth = juce::jmin (bubbleArrowFactor * body.getHeight(), bubbleArrowMaxWidth);

    // A narrow body also limits the arrow by its width: at 80 by 120 the height gives 18, the cap
    // 15 and the width 12, so 12 is used.
    if (body.getWidth() < bubbleNarrowBody)
        arrowWidth = juce::jmin (arrowWidth, bubbleArrowFactor * body.getWidth());

    // The tip is widened to a unit square because a bare point would be an empty rectangle. The
    // union makes the bubble's permitted area reach the tip, which the arrow needs to be drawn.
    const juce::Rectangle<float> tipSquare (tip.x, tip.y, 1.0f, 1.0f);
    const auto maxArea = body.isEmpty() ? tipSquare : body.getUnion (tipSquare);

    juce::Path outline;
    outline.addBubble (body, maxArea, tip, bubbleCornerSize, juce::jmax (arrowWidth, 0.0f));

    // The fill's own full alpha is replaced by 0.6, so what lies behind the bubble shows through;
    // the outline stays opaque.
    g.setColour (juce::Colour (bubbleFill).withAlpha (bubbleFillAlpha));
    g.fillPath (outline);
    g.setColour (juce::Colour (bubbleOutline));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

//==============================================================================
void ZuCLAF_Base::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

// The shortcut text and the item's icon are ignored. The item's rectangle is used up from both
// ends, tick column on the left and arrow on the right, and the text gets what remains.
void ZuCLAF_Base::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     bool isSeparator, bool isActive, bool isHighlighted,
                                     bool isTicked, bool hasSubMenu, const juce::String& text,
                                     const juce::String&, const juce::Drawable*,
                                     const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        // A groove: a dark line over a light one.
        auto r = area.reduced (separatorInset, 0);
        // In an area 10 high this skips 4 rows, so the dark line is the fifth and the light one
        // the sixth.
        r.removeFromTop (juce::jmax (0, r.getHeight() / 2 - 1));
        g.setColour (juce::Colour (separatorDark));
        g.fillRect (r.removeFromTop (1));
        g.setColour (juce::Colour (separatorLight));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    auto r = area.reduced (1);

    // Highlighting overrides an item's own text colour, which applies just while the item is not
    // highlighted.
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColourToUse != nullptr ? *textColourToUse
                                                : findColour (juce::PopupMenu::textColourId));
    }

    // After the highlight fill: only the tick, arrow and text of an inactive item fade.
    if (! isActive)
        g.setOpacity (inactiveItemOpacity);

    const auto font = embeddedFont ("Medium", itemFontFactor * (float) area.getHeight());

    // The tick column is reserved whether or not the item is ticked, so all texts start at the
    // same place; a rectangle 22 high gives a column of 27.
    auto iconArea = r.removeFromLeft (juce::jmin (r.getWidth(), r.getHeight() * 5 / 4));
    const auto tickArea = iconArea.reduced (tickInset).toFloat();

    if (isTicked && ! tickArea.isEmpty())
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (tickArea, true));
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the base look's menu font and not from the row, so taller rows
        // do not enlarge it.
        const auto arrowHeight =
            subMenuArrowFactor * embeddedFont ({}, LookAndFeel_V2::getPopupMenuFont().getHeight()).getAscent();
        // Limited to the width that is left, so a very narrow item cannot give a strip wider than
        // itself.
        const auto strip = r.removeFromRight (juce::jmin ((int) arrowHeight, r.getWidth()));

        if (! strip.isEmpty() && arrowHeight > 0.0f)
        {
            const auto left = (float) strip.getX();
            const auto centreY = (float) r.getCentreY();
            juce::Path arrow;
            // The triangle points right: an arrow 10 high is 6 wide and leaves the rest of its
            // strip as a gap before the edge.
            arrow.addTriangle (left, centreY - arrowHeight * 0.5f, left,
                               centreY + arrowHeight * 0.5f, left + subMenuArrowFactor * arrowHeight,
                               centreY);
            g.fillPath (arrow);
        }
    }

    r.removeFromRight (juce::jmin (textRightMargin, r.getWidth()));

    if (r.isEmpty())
        return;

    g.setFont (font);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);
}

//==============================================================================
juce::Font ZuCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // The font height is the slider's height times this factor, which the slider can replace
    // through its "popupfontsize" property: 0.5 on a slider 40 high gives 20.
    auto factor = defaultPopupFontFactor;

    if (const auto* value = slider.getProperties().getVarPointer ("popupfontsize"))
    {
        const auto stored = (float) (double) *value;

        if (std::isfinite (stored) && stored > 0.0f)   // text, zero or negative: default
            factor = stored;
    }

    // A finite but huge stored factor is caught by the upper limit here.
    const auto height = juce::jlimit (0.0f, maxFontHeight, (float) slider.getHeight() * factor);
    return juce::Font ("SemiBold", (float) juce::roundToInt (height), juce::Font::bold);
}

int ZuCLAF_Base::getSliderPopupPlacement (juce::Slider&) { return juce::BubbleComponent::above; }

//==============================================================================
void ZuCLAF_Base::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int w, int h,
                                              int, int, const juce::Image*, bool)
{
    if (w <= 0 || h <= 0)
        return;

    // The bar is a plain fill: the window's title text and icon are not drawn.
    g.setColour (getCurrentColourScheme().getUIColour (ColourScheme::widgetBackground));
    g.fillRect (0, 0, w, h);
}

// The caller takes ownership of the returned button. The plain glyphs are laid out in a unit
// square, so the stroke width is a share of the glyph's size; an unknown type gives null.
juce::Button* ZuCLAF_Base::createDocumentWindowButton (int buttonType)
{
    juce::Path shape;

    if (buttonType == juce::DocumentWindow::closeButton)
    {
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, windowButtonStroke);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, windowButtonStroke);
        // Close and minimise pass the same shape twice; the maximise button alone brings a second
        // glyph.
        return new LookAndFeel_V4_DocumentWindowButton ("close", juce::Colour (closeButtonColour),
                                                        shape, shape);
    }

    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, windowButtonStroke);
        return new LookAndFeel_V4_DocumentWindowButton ("minimise",
                                                        juce::Colour (minimiseButtonColour), shape,
                                                        shape);
    }

    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, windowButtonStroke);
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, windowButtonStroke);

        // Full-screen glyph: an open frame with a square poking out of its lower-right corner.
        juce::Path fullScreen;
        fullScreen.startNewSubPath (45.0f, 100.0f);
        fullScreen.lineTo (0.0f, 100.0f);
        fullScreen.lineTo (0.0f, 0.0f);
        fullScreen.lineTo (100.0f, 0.0f);
        fullScreen.lineTo (100.0f, 45.0f);
        // The square runs from 45 to 145 on both axes, so it reaches 45 beyond the frame's corner
        // at 100.
        fullScreen.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        // Replaces the lines by the outline of their stroke, so the glyph can be filled like the
        // others; JUCE allows source and destination to be the same path.
        juce::PathStrokeType (30.0f).createStrokedPath (fullScreen, fullScreen);

        return new LookAndFeel_V4_DocumentWindowButton ("maximise",
                                                        juce::Colour (maximiseButtonColour), shape,
                                                        fullScreen);
    }

    return nullptr;
}

void ZuCLAF_Base::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                                 int titleBarW, int titleBarH,
                                                 juce::Button* minimiseButton,
                                                 juce::Button* maximiseButton,
                                                 juce::Button* closeButton,
                                                 bool positionTitleBarButtonsOnLeft)
{
    // A bar 30 high starting at 4 gives buttons 26 high and 31 wide. A negative start cannot make
    // them taller than the bar, and a start below the bar gives zero.
    const auto bh = juce::jmax (0, juce::jmin (titleBarH - titleBarY, titleBarH));
    const auto bw = (int) ((float) bh * windowButtonAspect);
    const auto right = titleBarX + titleBarW;

    // The close button always ends the bar on the right, where users look for it.
    if (closeButton != nullptr)
        closeButton->setBounds (right - bw, titleBarY, bw, bh);

    if (positionTitleBarButtonsOnLeft)
    {
        // Only minimise and maximise move left, in that order; a missing button leaves no gap
        // because x advances just for those placed.
        auto x = titleBarX;

        for (auto* b : { minimiseButton, maximiseButton })
            if (b != nullptr)
            {
                b->setBounds (x, titleBarY, bw, bh);
                x += bw;
            }

        return;
    }

    // Without a close button the others move up to the right edge.
    auto x = closeButton != nullptr ? right - bw : right;

    // Placed from right to left: with the edge at 400 and a width of 31, close starts at 369,
    // maximise at 338 and minimise at 307.
    for (auto* b : { maximiseButton, minimiseButton })
        if (b != nullptr)
        {
            x -= bw;
            b->setBounds (x, titleBarY, bw, bh);
        }
}

//==============================================================================
void ZuCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g,
                                            const juce::Path& path, juce::Image& cachedImage)
{
    // The shadow is rendered once into the image the box keeps, then reused on every repaint.
    if (cachedImage.isNull() && box.getWidth() > 0 && box.getHeight() > 0)
    {
        // The image has the box's full size because the path is in the box's coordinates, and it
        // starts transparent so that nothing but the shadow is added.
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadowContext (cachedImage);
        juce::DropShadow (juce::Colours::black, calloutShadowRadius, { 0, 2 })
            .drawForPath (shadowContext, path);
    }

    if (cachedImage.isValid())
    {
        // Images are drawn with the context's current opacity, so an opaque colour is set first to
        // show the shadow at full strength.
        g.setColour (juce::Colours::black);
        g.drawImageAt (cachedImage, 0, 0);
    }

    // The body goes over the shadow, which then shows just around the edge where the fill is
    // opaque.
    g.setColour (box.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (path);
    g.setColour (box.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (calloutOutlineWidth));
}
