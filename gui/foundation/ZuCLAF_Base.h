#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look-and-feel every widget look of the editor derives from, and the one the editor
    installs as the process's default look.

    Being the default makes it the place where the framework resolves the typeface of every
    juce::Font: the font name alone picks one of the six embedded faces ("Thin", "Light",
    "Regular" and any other name: Asap Regular; "Medium"; "SemiBold"; "Bold" and "Black": Asap
    Bold; "Logo": Mogra; "Numb": Chelsea Market), so no text ever depends on the machine's fonts.
    It also draws the framework elements no widget look replaces (popup menus, alert windows,
    scroll bars, the slider value bubble, call-out boxes, the file browser, the title bar and
    buttons of document windows) in colours the editor sets on it as framework colour ids.

    It keeps no state: one instance per process is shared through
    juce::SharedResourcePointer<ZuCLAF_Base>, and derived looks add their own drawing on top. */
class ZuCLAF_Base : public juce::LookAndFeel_V4
{
public:
    ZuCLAF_Base() = default;
    ~ZuCLAF_Base() override = default;

    //==============================================================================
    // Text helpers for derived looks. Both lay the text out on one line fitted into the area, in
    // the named face at heightFactor x area height, squeezed down to half its width before it is
    // cut short. The face is resolved through this look's own mapping, so a look draws the same
    // text whether or not it is the process's default.

    /** Draws the text in the colour; the colour stays current on the context. An empty text or an
        empty area draws nothing. */
    void drawText (juce::Graphics& g, const juce::String& text, const juce::String& fontName,
                   juce::Rectangle<float> area, float heightFactor, juce::Colour colour,
                   juce::Justification justification);

    /** Appends the glyph outlines to the path (which is not cleared first). */
    void createTextPath (juce::Path& path, const juce::String& text, const juce::String& fontName,
                         juce::Rectangle<float> area, float heightFactor,
                         juce::Justification justification);

    //==============================================================================
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;

    /** Font name -> embedded typeface; the name is compared exactly, style flags and height play
        no part. Each face is created once per process on its first request. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3,
                                          juce::MessageBoxIconType iconType, int numButtons,
                                          juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon,
                             const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory,
                             bool isItemSelected, int itemIndex,
                             juce::DirectoryContentsDisplayComponent&) override;
    void layoutFileBrowserComponent (juce::FileBrowserComponent&,
                                     juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                     juce::TextEditor* filenameBox,
                                     juce::Button* goUpButton) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    /** "SemiBold" at the slider's height x its "popupfontsize" property (default 0.3). */
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    /** Close (4), minimise (1) and maximise (2) buttons; any other type gives none. */
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                        int titleBarW, int titleBarH,
                                        juce::Button* minimiseButton,
                                        juce::Button* maximiseButton, juce::Button* closeButton,
                                        bool positionTitleBarButtonsOnLeft) override;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                   juce::Image& cachedImage) override;

    //==============================================================================
    /** Fraction of a slider's height its value bubble's font takes without "popupfontsize". */
    static constexpr float defaultPopupFontFactor = 0.3f;
    static constexpr int alertButtonHeight = 28;

private:
    juce::Font embeddedFont (const juce::String& fontName, float height);
    juce::GlyphArrangement fittedLine (const juce::String& text, const juce::String& fontName,
                                       juce::Rectangle<float> area, float heightFactor,
                                       juce::Justification justification);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_Base)
};
