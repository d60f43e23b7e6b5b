// Renders every icon look in its states into one sheet for a person to look at:
//   VANTOR_LOOK_GALLERY=/tmp/looks.png build/tests/gui/vantor_gui_tests --gtest_also_run_disabled_tests --gtest_filter='*IconLookGallery*'
// Columns: off, on, under the mouse, pressed, disabled, disabled and on.

#include "IconLookCatalogue.h"
#include "IconLookKit.h"

TEST (IconLookGallery, DISABLED_WritesEveryLookInEveryState)
{
    const auto target = juce::SystemStats::getEnvironmentVariable ("VANTOR_LOOK_GALLERY", {});

    ASSERT_TRUE (target.isNotEmpty()) << "set VANTOR_LOOK_GALLERY to the PNG to write";

    juce::SharedResourcePointer<ZuCLAF_Base> base;
    juce::LookAndFeel::setDefaultLookAndFeel (&base.get());
    iconkit::LookSet looks;

    const iconkit::State states[] = {
        {},                                   // off
        { true },                             // on
        { false, true, true },                // hover
        { false, true, true, true, true },    // pressed
        { false, false },                     // disabled
        { true, false },                      // disabled, on
    };

    // Three groups of rows side by side keep the sheet about as wide as it is high.
    constexpr int scale = 2, cellW = 70, cellH = 36, groups = 3, groupGap = 30;
    const auto samples = iconkit::catalogue();
    const auto rowsPerGroup = ((int) samples.size() + groups - 1) / groups;
    const auto groupW = cellW * (int) std::size (states) + groupGap;
    juce::Image sheet (juce::Image::ARGB, groupW * groups * scale, cellH * rowsPerGroup * scale, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff505050));

    for (size_t row = 0; row < samples.size(); ++row)
    {
        for (size_t col = 0; col < std::size (states); ++col)
        {
            auto button = iconkit::makeButton (samples[row]);
            const auto image = iconkit::paint (looks.byName (samples[row].look), *button, states[col]);
            const auto x = ((int) row / rowsPerGroup) * groupW + (int) col * cellW + 4;
            const auto y = ((int) row % rowsPerGroup) * cellH + 4;
            g.drawImageTransformed (image, juce::AffineTransform::translation ((float) x, (float) y)
                                               .scaled ((float) scale));
        }
    }

    juce::File file (target);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (sheet, out);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
