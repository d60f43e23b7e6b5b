/*
 * Draws each slider, menu, label and tab look into a grid of cells and writes the grid to a PNG
 * named by an environment variable. The row helpers don't paint; they append painters to a list,
 * and the loop near the end runs each painter once per column. Each painter builds a fresh widget
 * whose state follows from the column number, takes a snapshot of it through its look and places
 * that in the cell. The looks are therefore set up before the rows, and the rows must be complete
 * before the image is created, because their count gives its height.
 */
#include "../GuiTestFixture.h"

#include "gui/lookandfeel/ZuCLAF_BubbleMenu.h"
#include "gui/lookandfeel/ZuCLAF_DecSlider.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_HoriSlider.h"
#include "gui/lookandfeel/ZuCLAF_InfoSvgLabel.h"
#include "gui/lookandfeel/ZuCLAF_MSlider.h"
#include "gui/lookandfeel/ZuCLAF_MenuLabel.h"
#include "gui/lookandfeel/ZuCLAF_MpenvDescrptLabel.h"
#include "gui/lookandfeel/ZuCLAF_RvrbDecSlider.h"
#include "gui/lookandfeel/ZuCLAF_StarFlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_StrtEndSlider.h"
#include "gui/lookandfeel/ZuCLAF_TabbedComp.h"
#include "gui/lookandfeel/ZuCLAF_TooltipLabel.h"
#include "gui/lookandfeel/ZuCLAF_ValDispLabel.h"
#include "gui/lookandfeel/ZuCLAF_VecUnitLabel.h"
#include "gui/lookandfeel/ZuCLAF_VerSlider.h"
#include "gui/lookandfeel/ZuCLAF_WaveLoaderLabel.h"
#include "gui/lookandfeel/ZuCLAF_WheelSlider.h"

// Not a check: renders the slider, menu, tab and frame-label looks in a few states into one PNG
// for a person to look at after changing them. Run it with
//   VANTOR_LOOK_SHEET=/tmp/looks.png vantor_gui_tests --gtest_also_run_disabled_tests
//       --gtest_filter='*SliderMenuLabelContactSheet*'
// Each row is one look; its columns are its states (enabled at two values, disabled), drawn at
// twice the size.
using SliderMenuLabelContactSheet = guitest::LookTest;

TEST_F (SliderMenuLabelContactSheet, DISABLED_WritesTheLooksIntoOnePng)
{
    // The fallback is an empty string, so a run without the variable stops at the assertion before
    // anything is drawn or written.
    const auto target = juce::SystemStats::getEnvironmentVariable ("VANTOR_LOOK_SHEET", {});
    ASSERT_TRUE (target.isNotEmpty()) << "set VANTOR_LOOK_SHEET to the PNG to write";

    // Cell sizes are in unscaled units. Three columns of 240 at scale 2 make a sheet 1440 pixels
    // wide, and each row adds 240 pixels of height.
    constexpr int cellW = 240, cellH = 120, columns = 3, scale = 2;
    // The painters run only after all rows have been added, so whatever they capture by reference
    // must live until the drawing loop is done.
    std::vector<std::function<void (juce::Graphics&, int column)>> rows;

    // Holding these pointers for the whole test keeps the shared looks alive, since the painters
    // refer to them by reference.
    juce::SharedResourcePointer<ZuCLAF_HoriSlider> hori;
    juce::SharedResourcePointer<ZuCLAF_DecSlider> dec;
    juce::SharedResourcePointer<ZuCLAF_RvrbDecSlider> rvrb;
    juce::SharedResourcePointer<ZuCLAF_VerSlider> ver;
    juce::SharedResourcePointer<ZuCLAF_StrtEndSlider> strtEnd;
    juce::SharedResourcePointer<ZuCLAF_WheelSlider> wheel;
    juce::SharedResourcePointer<ZuCLAF_MSlider> mslider;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> flat;
    juce::SharedResourcePointer<ZuCLAF_StarFlatMenu> star;
    juce::SharedResourcePointer<ZuCLAF_BubbleMenu> bubble;
    juce::SharedResourcePointer<ZuCLAF_MenuLabel> menuLabel;
    juce::SharedResourcePointer<ZuCLAF_ValDispLabel> valDisp;
    juce::SharedResourcePointer<ZuCLAF_TooltipLabel> tooltip;
    juce::SharedResourcePointer<ZuCLAF_InfoSvgLabel> info;
    juce::SharedResourcePointer<ZuCLAF_WaveLoaderLabel> waveLoader;
    juce::SharedResourcePointer<ZuCLAF_MpenvDescrptLabel> mpenv;
    juce::SharedResourcePointer<ZuCLAF_VecUnitLabel> vecUnit;
    ZuCLAF_TabbedComp tabsLook;

    // Attaches the look just for the snapshot and detaches it again, so that no widget is left
    // pointing at it. The snapshot is taken at scale 1 and enlarged by the sheet's transform,
    // which shows the widget's real pixels magnified instead of a finer rendering.
    const auto drawComponent = [] (juce::Graphics& g, juce::Component& c, juce::LookAndFeel& look)
    {
        c.setLookAndFeel (&look);
        g.drawImageAt (c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f), 10, 10);
        c.setLookAndFeel (nullptr);
    };

    // The inner lambda copies style, size and isbi because these parameters are gone once
    // sliderRow returns. The look is captured by reference and belongs to the test body.
    const auto sliderRow = [&] (juce::LookAndFeel& look, juce::Slider::SliderStyle style, int w, int h,
                                int isbi = 0)
    {
        rows.push_back ([&, style, w, h, isbi] (juce::Graphics& g, int column)
        {
            juce::Slider s (style, juce::Slider::NoTextBox);
            s.setName ("7");
            s.setRange (0.0, 1.0);
            // Columns 1 and 2 share the value 0.8, so the only difference between them is the
            // enabled state.
            s.setValue (column == 0 ? 0.2 : 0.8, juce::dontSendNotification);
            // Column 0 puts both thumbs at 0.5, which gives a range of zero length; the other
            // columns span 0.2 to 0.7.
            if (style == juce::Slider::TwoValueHorizontal)
                s.setMinAndMaxValues (column == 0 ? 0.5 : 0.2, column == 0 ? 0.5 : 0.7, juce::dontSendNotification);
            s.setEnabled (column != 2);
            s.setSize (w, h);
            s.getProperties().set ("isbi", isbi);
            s.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff262626));
            s.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff505050));
            s.setColour (juce::Slider::thumbColourId, juce::Colour (0xff72bff3));
            s.setColour (juce::Slider::trackColourId, juce::Colour (0xfff3a072));
            s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
            drawComponent (g, s, look);
        });
    };

    // Widgets are placed 10 units into the cell, so a width of 200 ends at 210 of 240 and a height
    // of 100 at 110 of 120. A larger widget would be cut off by the cell's clip.
    sliderRow (*hori, juce::Slider::LinearHorizontal, 200, 20);
    sliderRow (*dec, juce::Slider::LinearHorizontal, 200, 20);
    sliderRow (*rvrb, juce::Slider::LinearHorizontal, 200, 12);
    sliderRow (*ver, juce::Slider::LinearVertical, 20, 100);
    sliderRow (*strtEnd, juce::Slider::TwoValueHorizontal, 200, 20);
    sliderRow (*wheel, juce::Slider::LinearBarVertical, 30, 100);
    sliderRow (*mslider, juce::Slider::LinearBarVertical, 20, 100);
    // Repeats the row above with isbi set to 1, so the two can be compared directly.
    sliderRow (*mslider, juce::Slider::LinearBarVertical, 20, 100, 1);

    const auto comboRow = [&] (juce::LookAndFeel& look, bool stars)
    {
        rows.push_back ([&, stars] (juce::Graphics& g, int column)
        {
            juce::ComboBox box;
            box.setLookAndFeel (&look);
            box.setSize (160, 24);
            // Ids start at 1 because a combo box uses 0 for "nothing selected". With stars the
            // texts run from 5 down to 0, so id 3 shows "3" and id 5 shows "1"; otherwise the same
            // ids show "Item 2" and "Item 4".
            for (auto i = 0; i <= 5; ++i)
                box.addItem (stars ? juce::String (5 - i) : "Item " + juce::String (i), i + 1);
            box.setSelectedId (column == 0 ? 3 : 5, juce::dontSendNotification);
            box.setEnabled (column != 2);
            box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff262626));
            box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff505050));
            box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff72bff3));
            box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
            g.drawImageAt (box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f), 10, 10);

            if (stars)
            {
                // Three menu rows beneath the box: highlighted, plain, inactive, then a separator.
                juce::PopupMenu::Item item ("4");
                juce::PopupMenu::Options options;
                g.setColour (juce::Colour (0xff303030));
                g.fillRect (10, 40, 160, 70);
                // Limits the moved origin to this block, so the menu rows can use coordinates
                // relative to the filled area.
                juce::Graphics::ScopedSaveState state (g);
                g.setOrigin ({ 10, 40 });
                // Drawn while the item is still enabled, so this row is active in every column and
                // highlighted in column 0 only. The change to isEnabled below affects just the
                // second row, which becomes inactive in column 2.
                look.drawPopupMenuItemWithOptions (g, { 0, 0, 160, 20 }, column == 0, item, options);
                item.isEnabled = column != 2;
                look.drawPopupMenuItemWithOptions (g, { 0, 20, 160, 20 }, false, item, options);
                juce::PopupMenu::Item separator;
                separator.isSeparator = true;
                look.drawPopupMenuItemWithOptions (g, { 0, 40, 160, 8 }, false, separator, options);
            }
            box.setLookAndFeel (nullptr);
        });
    };

    comboRow (*flat, false);
    comboRow (*star, true);
    comboRow (*bubble, false);

    // The text, colours and setUp are copied into the painter, since the arguments are temporaries
    // that end with the call. Use setUp for properties that only one look needs.
    const auto labelRow = [&] (juce::LookAndFeel& look, int w, int h, juce::String text,
                               juce::Justification justification, juce::Colour bg, juce::Colour fg,
                               std::function<void (juce::Label&)> setUp = {})
    {
        rows.push_back ([&, w, h, text, justification, bg, fg, setUp] (juce::Graphics& g, int column)
        {
            juce::Label label ("Cutoff", text);
            // The middle column halves the width, for example from 200 to 100, to show how the
            // look copes when the text has less room.
            label.setSize (column == 1 ? w / 2 : w, h);
            label.setJustificationType (justification);
            label.setColour (juce::Label::backgroundColourId, bg);
            label.setColour (juce::Label::textColourId, fg);
            label.setEnabled (column != 2);
            // The default setUp is empty, and calling an empty std::function would throw.
            if (setUp)
                setUp (label);
            drawComponent (g, label, look);
        });
    };

    labelRow (*menuLabel, 200, 18, "PRODUCT", juce::Justification::centredLeft,
              juce::Colour (0xff303840), juce::Colour (0xffa0a0a0));
    labelRow (*valDisp, 200, 16, "1250.0 Hz", juce::Justification::centred, juce::Colours::black,
              juce::Colour (0xff72bff3), [] (juce::Label& l) { l.getProperties().set ("fontsize", 0.9); });
    labelRow (*tooltip, 220, 18, "Turn to set the cut-off frequency of the filter", juce::Justification::centredLeft,
              juce::Colours::red, juce::Colour (0xffafafaf));
    labelRow (*info, 40, 20, "ignored", juce::Justification::centred, juce::Colours::red,
              juce::Colour (0xffafafaf));
    labelRow (*waveLoader, 200, 18, "Sample Rate", juce::Justification::centred, juce::Colour (0xff101010),
              juce::Colour (0xffdddddd), [] (juce::Label& l) { l.getProperties().set ("labeltext", "44100 Hz"); });
    labelRow (*mpenv, 220, 30, "ignored", juce::Justification::centredLeft, juce::Colour (0x00bbbbbb),
              juce::Colour (0xffbbbbbb));
    labelRow (*vecUnit, 24, 24, "3", juce::Justification::centred, juce::Colour (0xff72bff3),
              juce::Colour (0xff262626), [] (juce::Label& l) { l.getProperties().set ("fontsize", 1.05); });

    // Here the columns stand for the selected tab, and none of them is disabled. The middle one
    // also overrides the text colours, while the other two leave them unset.
    rows.push_back ([&] (juce::Graphics& g, int column)
    {
        juce::TabbedComponent tabs (juce::TabbedButtonBar::TabsAtTop);
        tabs.setLookAndFeel (&tabsLook);
        tabs.setTabBarDepth (20);
        // The last argument hands each new page component to the tabs, which delete it at the end
        // of the painter.
        for (const auto* name : { "LFO 1/2", "Sample&Hold", "StepSEQ/MPEnv 1", "Close" })
            tabs.addTab (name, juce::Colour (0xff3a4a5a), new juce::Component(), true);
        tabs.getTabbedButtonBar().setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colours::transparentBlack);
        if (column == 1)
        {
            tabs.getTabbedButtonBar().setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xfff3a072));
            tabs.getTabbedButtonBar().setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xff909090));
        }
        tabs.setCurrentTabIndex (column);
        tabs.setSize (cellW - 20, 60);
        g.drawImageAt (tabs.createComponentSnapshot (tabs.getLocalBounds(), true, 1.0f), 10, 10);
        tabs.setLookAndFeel (nullptr);
    });

    // Cleared to transparent and sized from the finished row list; a row added after this point
    // would fall below the image.
    juce::Image sheet (juce::Image::ARGB, cellW * columns * scale, cellH * (int) rows.size() * scale, true);
    {
        // The scope ends the Graphics object before the image is encoded, so that all drawing has
        // reached the pixels.
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff181818));
        g.addTransform (juce::AffineTransform::scale ((float) scale));

        for (size_t r = 0; r < rows.size(); ++r)
            for (auto c = 0; c < columns; ++c)
            {
                // setOrigin adds to the current origin and clips only ever shrink, so without
                // restoring the state each cell would be shifted and cut by the ones before it.
                juce::Graphics::ScopedSaveState state (g);
                g.setOrigin ({ c * cellW, (int) r * cellH });
                g.reduceClipRegion (0, 0, cellW, cellH);
                // A strong backdrop makes the parts that a look leaves transparent easy to see.
                g.setColour (juce::Colour (0xff400040));
                g.fillRect (8, 8, cellW - 16, cellH - 16);
                rows[r] (g, c);
            }
    }

    juce::File file (target);
    // FileOutputStream appends to an existing file, so an old sheet has to go first or the new PNG
    // would land behind its data.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
}
