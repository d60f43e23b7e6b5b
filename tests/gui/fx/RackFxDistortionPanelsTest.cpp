// The lo-fi, clipper and overdrive/distortion panels, and the lo-fi and clipper displays fed by
// the real engines.
#include "gui/fx/RackFxPanelFixture.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/foundation/ZuMidiLearnWndw.h"
#include "gui/foundation/WidgetTestKit.h"
#include "fx/FxClipData.h"
#include "fx/FxLofiData.h"
#include "fx/ZuRackFx_LofiEngine.h"

#include <climits>
#include <cmath>
#include <set>

namespace
{
// Checks the lo-fi, clipper and overdrive panels from three sides: what their controls show, how
// they exchange values with the host, and what the two displays draw. A common fixture puts the
// three panels into the rack, sizes them and applies their colours, because the picture tests need
// real bounds and theme colours. For the displays, a parameter is set as the host, audio is run so
// that the engine publishes its state in the model, and the display is then told to fetch it. The
// drawn image is read back pixel by pixel, and rows count downwards, so a larger row lies lower.
constexpr int rackHeight = 200;

// Puts all three panels into the rack before a test starts. At a height of 200 they need about
// 205, 148 and 171 pixels, so the width of 1200 leaves room for all of them. Layout comes before
// the colours, so the displays already have their size when they are coloured.
struct DistortionFixture : RackFxPanelFixture
{
    DistortionFixture()
    {
        rack().addMidiFxItem (fxLofi, 0);
        rack().addMidiFxItem (fxClip, 1);
        rack().addMidiFxItem (fxOdDist, 2);
        rack().calcChildBounds ({ 0, 0, 1200, rackHeight });
        lofi().colorMapping();
        clip().colorMapping();
    }
    ZuRackFx_LofiPanel& lofi() { return rack().lofiPanel; }
    ZuRackFx_ClipPanel& clip() { return rack().clipPanel; }
    ZuRackFx_OdDistPanel& od() { return rack().odDistPanel; }
    // Hands out the processor's own model, not a copy, so a test that writes to it changes what
    // the clipper or lo-fi display reads next.
    FxLofiData& lofiModel() { return processor->fxLofiData; }
    FxClipData& clipModel() { return processor->fxClipData; }
};

/** Counts the host-side writes of one parameter. */
struct WriteCounter : juce::AudioProcessorParameter::Listener
{
    explicit WriteCounter (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
    ~WriteCounter() override { param.removeListener (this); }
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool) override {}
    juce::AudioProcessorParameter& param;
    int writes = 0;
};

/** For each image column, the row whose pixel comes closest to the curve's colour, or -1 where
    nothing comes close. */
std::vector<float> curveRows (const juce::Image& image, juce::Colour line)
{
    // Sums the differences of the three colour channels: 0 for equal colours, 765 between black
    // and white. Alpha is ignored.
    auto distance = [line] (juce::Colour c)
    {
        return std::abs (c.getRed() - line.getRed()) + std::abs (c.getGreen() - line.getGreen())
               + std::abs (c.getBlue() - line.getBlue());
    };
    std::vector<float> rows ((size_t) image.getWidth(), -1.0f);
    for (int x = 0; x < image.getWidth(); ++x)
    {
        // A pixel counts as curve only if it is nearer to the line colour than half the distance
        // between that colour and the dark grey. For a white line that distance is 3 * 233 = 699,
        // so the limit is 349. It also keeps faint antialiased edges from being taken for the
        // curve where nothing better is in the column.
        int best = distance (juce::Colour (0xff161616)) / 2;
        // The strict comparison keeps the upper of two equally close rows, so a thick line is
        // measured at its top edge in every column.
        for (int y = 0; y < image.getHeight(); ++y)
            if (const int d = distance (image.getPixelAt (x, y)); d < best)
            {
                best = d;
                rows[(size_t) x] = (float) y;
            }
    }
    return rows;
}

// Counts over the whole image with a tolerance of 60, so that slightly blended pixels of a line
// still count.
int countColour (const juce::Image& image, juce::Colour colour)
{
    return RackFxPanelFixture::countNear (image, image.getBounds(), colour, 60);
}

// Looks only at the editor's direct children and returns the first call-out, or null if none is
// open. The editor keeps ownership of what it holds, so the pointer is good only until the window
// is dismissed.
juce::CallOutBox* findCallOut (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            return box;
    return nullptr;
}
} // namespace

TEST (RackFxDistortionPanels, ValueTexts)
{
    DistortionFixture f;
    auto& l = f.lofi();
    auto& c = f.clip();
    auto& o = f.od();
    // Several rows fix the direction of rounding. A clipper gain of 0.123 is 1.476 dB and shows
    // 1.47, while -0.1234 is -1.481 dB and shows -1.49, so values go down, not towards zero. The
    // overdrive gain does the same in tenths: -0.012 dB shows -0.1 and +0.012 dB shows +0. The
    // sample rate is geometric, the root of 100 * 44100 giving 2.1 kHz. The filters read OFF only
    // at the exact end or centre, and the overdrive filter's low-pass side ends at 100 but its
    // high-pass side at 101.
    const std::vector<std::tuple<ZuModulatableNumbBox2*, double, const char*>> cases {
        { &l.bitBox, 0.0, "2 Bit" }, { &l.bitBox, 0.5, "9 Bit" }, { &l.bitBox, 1.0, "16 Bit" },
        { &l.rateBox, 0.0, "100 Hz" }, { &l.rateBox, 0.5, "2.1 kHz" }, { &l.rateBox, 1.0, "44.1 kHz" },
        { &l.highPassBox, 0.0, "OFF" }, { &l.highPassBox, 0.001, "20.08 Hz" }, { &l.highPassBox, 1.0, "1.5 kHz" },
        { &l.lowPassBox, 1.0, "OFF" }, { &l.lowPassBox, 0.0, "100 Hz" }, { &l.lowPassBox, 0.999, "20.88 kHz" },
        { &l.qualityBox, 0.999, "99" }, { &l.qualityBox, 1.0, "100" },
        { &l.mixBox, 0.0, "100 / 0" }, { &l.mixBox, 0.3, "70 / 30" }, { &l.mixBox, 1.0, "0 / 100" },
        { &c.thresholdBox, 0.0, "0" }, { &c.thresholdBox, 0.125, "12" }, { &c.thresholdBox, 1.0, "100" },
        { &c.gainBox, -1.0, "-12 dB" }, { &c.gainBox, 0.0, "0 dB" }, { &c.gainBox, 0.5, "6 dB" },
        { &c.gainBox, 0.123, "1.47 dB" }, { &c.gainBox, -0.1234, "-1.49 dB" }, { &c.gainBox, 1.0, "12 dB" },
        { &c.mixBox, 0.0, "100 / 0" }, { &c.mixBox, 1.0, "0 / 100" },
        { &o.preFilterBox, 0.5, "OFF" }, { &o.preFilterBox, 0.499, "LP 1" }, { &o.preFilterBox, 0.501, "HP 1" },
        { &o.preFilterBox, 0.0, "LP 100" }, { &o.postFilterBox, 1.0, "HP 101" },
        { &o.gainBox, -1.0, "-12 dB" }, { &o.gainBox, 0.0, "0 dB" }, { &o.gainBox, 1.0, "+12 dB" },
        { &o.gainBox, 0.123, "+1.4 dB" }, { &o.gainBox, -0.001, "-0.1 dB" }, { &o.gainBox, 0.001, "+0 dB" },
        { &o.driveBox, 0.5, "50" }, { &o.driveBox, 1.0, "100" }, { &o.mixBox, 0.0, "100 / 0" },
        { &o.mixBox, 0.25, "75 / 25" },
    };
    for (const auto& [box, value, want] : cases)
        EXPECT_EQ (RackFxPanelFixture::text (*box, value), want) << box->valueBox.getTooltip() << " at " << value;
}

TEST (RackFxDistortionPanels, WidthsLayoutAndEmptyDisplays)
{
    DistortionFixture f;
    auto& l = f.lofi();
    auto& c = f.clip();
    auto& o = f.od();
    // Each factor is multiplied by the rack height, for example 0.742222 * 200 = 148.4 for the
    // clipper, and one pixel is allowed for rounding.
    for (auto [panel, factor] : std::initializer_list<std::pair<juce::Component*, double>> {
             { &l, 1.02667 }, { &c, 0.742222 }, { &o, 0.853333 } })
        EXPECT_NEAR (panel->getWidth(), factor * rackHeight, 1.0) << panel->getName();

    // Lo-fi: mode column left of the display, rate / bits / quality above HP / LP / mix.
    EXPECT_LE (l.modeSelector.getRight(), l.display.getX());
    // The checks compare positions with each other instead of with fixed pixels, so they hold when
    // the proportions change but fail when a control moves to another row or column.
    EXPECT_EQ (l.modeSelector.getY(), l.display.getY());
    EXPECT_LT (l.display.getBottom(), l.rateBox.getY());
    EXPECT_EQ (l.rateBox.getY(), l.qualityBox.getY());
    EXPECT_LT (l.rateBox.getRight(), l.bitBox.getX());
    EXPECT_LT (l.bitBox.getRight(), l.qualityBox.getX());
    EXPECT_EQ (l.highPassBox.getX(), l.rateBox.getX());
    EXPECT_LT (l.rateBox.getBottom(), l.highPassBox.getY());
    EXPECT_EQ (l.mixBox.getX(), l.qualityBox.getX());
    // The three mode buttons in one column, "1" on top.
    EXPECT_LT (l.modeSelector.buttons[0]->getBottom(), l.modeSelector.buttons[1]->getY());
    EXPECT_LT (l.modeSelector.buttons[1]->getBottom(), l.modeSelector.buttons[2]->getY());

    // Clipper: the caption above the menu, both left of the threshold; gain and mix below.
    EXPECT_LT (c.display.getBottom(), c.modeCaption.getY());
    EXPECT_LE (c.modeCaption.getBottom(), c.modeMenu.getY());
    EXPECT_EQ (c.modeCaption.getY(), c.thresholdBox.getY());
    EXPECT_LT (c.modeMenu.getRight(), c.thresholdBox.getX());
    EXPECT_EQ (c.gainBox.getX(), c.modeMenu.getX());
    EXPECT_EQ (c.mixBox.getX(), c.thresholdBox.getX());
    EXPECT_LT (c.thresholdBox.getBottom(), c.mixBox.getY());

    // OD: selector, pre filter, gain on the left; drive, post filter, mix on the right.
    EXPECT_LT (o.modeSelector.getRight(), o.driveBox.getX());
    EXPECT_EQ (o.preFilterBox.getX(), o.gainBox.getX());
    // The drive box starts above the selector by a twentieth of its own height, cut to whole
    // pixels: a height of 50 gives 2.5 and thus 2. The same truncation is needed here, since the
    // comparison is exact.
    EXPECT_EQ (o.driveBox.getY(), o.modeSelector.getY() - (int) (0.05f * (float) o.driveBox.getHeight()));
    EXPECT_EQ (o.postFilterBox.getY(), o.preFilterBox.getY());
    EXPECT_EQ (o.mixBox.getY(), o.gainBox.getY());
    EXPECT_LT (o.modeSelector.buttons[0]->getBottom(), o.modeSelector.buttons[1]->getY());

    // Minimised, nothing is laid out again; a display of no size keeps a 1 x 1 picture.
    const auto before = l.rateBox.getBounds();
    l.minimizeButton.setToggleState (true, juce::sendNotificationSync);
    // The width has to change, because JUCE calls resized only for a new size. The unchanged box
    // bounds then show that the minimised panel skipped its layout.
    l.setSize (l.getWidth() + 40, l.getHeight());
    EXPECT_EQ (l.rateBox.getBounds(), before);
    // Sets both displays to an empty size. Their images must still be valid, so the smallest one,
    // a single pixel, is expected.
    l.display.setSize (0, 0);
    c.display.setSize (0, 0);
    for (const auto& image : { l.display.getBackground(), c.display.getComposite() })
    {
        EXPECT_EQ (image.getWidth(), 1);
        EXPECT_EQ (image.getHeight(), 1);
    }
}

TEST (RackFxDistortionPanels, EveryControlIsBoundBothWays)
{
    DistortionFixture f;
    auto& l = f.lofi();
    auto& c = f.clip();
    auto& o = f.od();
    // The table pairs each box with its parameter. A box attached to its neighbour's parameter
    // would still move and show text, and only a check by ID finds that.
    for (auto [box, id] : std::initializer_list<std::pair<ZuModulatableNumbBox2*, const char*>> {
             { &l.bitBox, "fx_lofi_bit" }, { &l.rateBox, "fx_lofi_sr" }, { &l.qualityBox, "fx_lofi_qua" },
             { &l.highPassBox, "fx_lofi_hp" }, { &l.lowPassBox, "fx_lofi_lp" }, { &l.mixBox, "fx_lofi_dw" },
             { &c.thresholdBox, "fx_clip_thresh" }, { &c.gainBox, "fx_clip_out" }, { &c.mixBox, "fx_clip_dw" },
             { &o.driveBox, "fx_oddist_drive" }, { &o.preFilterBox, "fx_oddist_prefilt" },
             { &o.postFilterBox, "fx_oddist_postfilt" }, { &o.gainBox, "fx_oddist_out" }, { &o.mixBox, "fx_oddist_mix" } })
        f.expectBoxBound (*box, id);
    f.expectComboBound (c.modeMenu, "fx_clip_mode", 4);
    EXPECT_EQ (c.modeMenu.paramID, "fx_clip_mode");

    // The mode selectors light the host's value without writing back; a click on the lit
    // button writes nothing, one on another button writes its index.
    for (auto [selector, id] : std::initializer_list<std::pair<RackFxChoiceSelector*, const char*>> {
             { &l.modeSelector, "fx_lofi_mode" }, { &o.modeSelector, "fx_oddist_mode" } })
    {
        // The last index is 2 for the lo-fi modes and 1 for the overdrive ones. The host value 1.0
        // selects it in both, so one loop serves selectors of different length.
        const int last = selector->buttons.size() - 1;
        // Created before the host's write, so that write is the one expected count. A second count
        // would mean that the selector answered the host with a write of its own.
        WriteCounter counter (f.parameter (id));
        f.setAsHost (id, 1.0f);
        EXPECT_TRUE (selector->buttons[last]->getToggleState()) << id;
        EXPECT_EQ (selector->getSelectedIndex(), last) << id;
        EXPECT_EQ (counter.writes, 1) << id << ": only the host's own write";
        selector->buttons[last]->triggerClick();
        // JUCE delivers a triggered click through the message queue, so without pumping the count
        // would be read before the button had reacted.
        EditorFixture::pump();
        EXPECT_EQ (counter.writes, 1) << id;
        selector->buttons[0]->triggerClick();
        EditorFixture::pump();
        EXPECT_EQ (f.hostValue (id), 0.0f) << id;
        EXPECT_EQ (selector->buttons[0]->paramID, id);
    }

    // A right click on an OD mode button opens the learn window and leaves the mode alone.
    f.setAsHost ("fx_oddist_mode", 1.0f);
    auto* rackPage = f.header().getParentComponent();
    // Moves the header out of its rack page into the main panel and makes it visible there for the
    // click. The old parent was noted just before, because this call replaces it.
    f.mainPanel().addAndMakeVisible (f.header());
    auto& odButton = *o.modeSelector.buttons[0];
    // Calls the handler directly with a made-up right-button event, so no real mouse or focus is
    // involved.
    odButton.mouseDown (widgettest::mouseEvent (odButton, { 3.0f, 3.0f }, widgettest::rightButton));
    auto* box = findCallOut (*f.editor);
    // Stops the test here if no window opened, because the next line follows the pointer.
    ASSERT_NE (box, nullptr);
    EXPECT_NE (dynamic_cast<ZuMidiLearnWndw*> (box->getChildComponent (0)), nullptr);
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    // Dismissing only asks for the deletion. The queue has to run before the header changes its
    // parent again, so that the window is gone by then.
    ASSERT_TRUE (EditorFixture::pumpPosted());   // the dismissed window is deleted
    EXPECT_EQ (f.hostValue ("fx_oddist_mode"), 1.0f);
    EXPECT_TRUE (o.modeSelector.buttons[1]->getToggleState());
    f.mainPanel().removeChildComponent (&f.header());
    // Gives the header back to its page, so the editor is torn down with the parent it was built
    // with. A header that had no parent is left detached.
    if (rackPage != nullptr)
        rackPage->addChildComponent (f.header());
}

TEST (RackFxDistortionPanels, PowerOffDisablesTheBody)
{
    DistortionFixture f;
    auto& l = f.lofi();
    auto& c = f.clip();
    auto& o = f.od();
    // Lists, for each power parameter, the parts that must follow it. The clipper's caption is
    // absent because it does not follow the power and is checked separately at the end.
    const std::vector<std::pair<const char*, std::vector<juce::Component*>>> bodies {
        { "fx_lofi_onoff", { &l.bitBox, &l.rateBox, &l.qualityBox, &l.highPassBox, &l.lowPassBox, &l.mixBox,
                             &l.modeSelector, &l.display } },
        { "fx_clip_onoff", { &c.thresholdBox, &c.gainBox, &c.mixBox, &c.modeMenu, &c.display } },
        { "fx_oddist_onoff", { &o.driveBox, &o.preFilterBox, &o.postFilterBox, &o.gainBox, &o.mixBox,
                               &o.modeSelector } },
    };
    for (const auto& [id, parts] : bodies)
    {
        f.setAsHost (id, 0.0f);
        for (auto* part : parts)
            EXPECT_FALSE (part->isEnabled()) << id << " " << part->getName();
        // Switching on again is checked on the same parts, since a handler that only disables
        // would pass the first half.
        f.setAsHost (id, 1.0f);
        for (auto* part : parts)
            EXPECT_TRUE (part->isEnabled()) << id << " " << part->getName();
    }
    f.setAsHost ("fx_clip_onoff", 0.0f);
    EXPECT_TRUE (c.modeCaption.isEnabled());
}

TEST (RackFxDistortionPanels, LofiDisplayHoldsTheEnginesRateAndLevels)
{
    // The hold step: a new value every point at the full rate, every 4 at 22,050 Hz, every 128
    // (four steps per cycle) at 100 Hz; out-of-range pairs are taken at their limits.
    auto runs = [] (const std::vector<float>& wave)
    {
        std::vector<int> lengths;
        int run = 1;
        for (size_t i = 1; i < wave.size(); ++i)
        {
            if (wave[i] != wave[i - 1])
            {
                lengths.push_back (run);
                run = 0;
            }
            ++run;
        }
        return lengths;
    };
    const auto full = runs (LofiDispPanel::heldWave (44100, 65535));
    EXPECT_GT (full.size(), 400u) << "a smooth sine at the full rate";
    const auto quarter = runs (LofiDispPanel::heldWave (100, 65535));
    // The size is asserted first, because the loop below reads the entries and skips the first,
    // which is one point shorter than the rest.
    ASSERT_EQ (quarter.size(), 4u) << "four steps per cycle, the first one point short";
    for (size_t i = 1; i < quarter.size(); ++i)
        EXPECT_EQ (quarter[i], 128);
    // Both arguments are beyond their limits, one above and one below, and must give the same wave
    // as 44100 Hz with 2 levels.
    EXPECT_EQ (runs (LofiDispPanel::heldWave (INT_MAX, -7)), runs (LofiDispPanel::heldWave (44100, 2)));
    // A set keeps each value once, so its size is the number of different heights in the wave.
    std::set<float> twoBitLevels;
    for (float v : LofiDispPanel::heldWave (44100, 3))
        twoBitLevels.insert (v);
    EXPECT_EQ (twoBitLevels.size(), 2u) << "3 levels show two steps";

    // The engine's rate and level count reach the display's pair through the model.
    DistortionFixture f;
    // Searches for a control value whose rate is 22050 Hz by halving the interval. It needs a rate
    // that does not fall as the value rises; the rate at hi then stays at or above the target and
    // the rate at lo below it. Sixty halvings are more than a float can resolve, so the two end up
    // next to each other.
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 60; ++i)
    {
        const float mid = 0.5f * (lo + hi);
        (ZuRackFx_LofiEngine::rateForValue (mid) < 22050 ? lo : hi) = mid;
    }
    // The search ends at the first value that reaches the target, which could also jump past it.
    // This makes sure that the rate is met exactly before the pair is compared.
    ASSERT_EQ (ZuRackFx_LofiEngine::rateForValue (hi), 22050);
    f.setAsHost ("fx_lofi_onoff", 1.0f);
    f.setAsHost ("fx_lofi_sr", hi);
    f.setAsHost ("fx_lofi_bit", 0.5f);
    // The engine works out its rate and level count while processing audio, so setting the
    // parameters alone would leave the display's source unchanged.
    f.runAudio();
    auto& d = f.lofi().display;
    d.takeOver();
    // The bit control at 0.5 stands for 9 bits, and 2 to the power of 9 minus 1 is 511, the level
    // count used for the wave just below.
    EXPECT_EQ (d.getCurrentPair(), std::make_pair (22050, (1 << 9) - 1));
    const auto held = runs (LofiDispPanel::heldWave (22050, 511));
    // Tests for a multiple of 4, not for 4 itself: near the peaks two neighbouring holds can land
    // on the same level and merge into a run of 8. Run 0 is left out because the first hold is one
    // point short.
    for (size_t i = 1; i < held.size(); ++i)
        EXPECT_EQ (held[i] % 4, 0) << "each value holds for 4 points, run " << i;

    // Enabled, the wave and the outline are drawn over the grid; disabled, the grid alone.
    auto changedPixels = [&d]
    {
        d.createComponentSnapshot (d.getLocalBounds());
        const auto composite = d.getComposite(), grid = d.getBackground();
        int n = 0;
        for (int y = 0; y < grid.getHeight(); ++y)
            for (int x = 0; x < grid.getWidth(); ++x)
                n += composite.getPixelAt (x, y) != grid.getPixelAt (x, y) ? 1 : 0;
        return n;
    };
    EXPECT_GT (changedPixels(), 2 * d.getWidth());
    const auto waveRows = curveRows (d.getComposite(), f.lofi().themeColour (RackFxPanelSetup::boxTextHighlight));
    ASSERT_EQ ((int) waveRows.size(), d.getWidth());
    // No column may lack the curve. Three columns at each side are left out.
    EXPECT_EQ (std::count (waveRows.begin() + 3, waveRows.end() - 3, -1.0f), 0) << "the wave spans the width";
    f.setAsHost ("fx_lofi_onoff", 0.0f);
    EXPECT_EQ (changedPixels(), 0);
}

TEST (RackFxDistortionPanels, ClipCurveFollowsTheEnginesModeAtTheNextTick)
{
    DistortionFixture f;
    auto& d = f.clip().display;
    const auto line = f.clip().themeColour (RackFxPanelSetup::boxTextHighlight);

    // "Hard" at first: flat thirds on both sides, low on the left and high on the right.
    auto rows = curveRows (d.getComposite(), line);
    const int w = (int) rows.size();
    // Reads the curve's row at a share of the width, so the checks do not depend on the display's
    // pixel size. It refers to the rows read at the start and does not follow later redraws.
    auto at = [&rows, w] (float share) { return rows[(size_t) (share * (float) w)]; };
    for (float s : { 0.08f, 0.2f, 0.3f })
        EXPECT_NEAR (at (s), at (0.15f), 0.6f) << s;
    for (float s : { 0.7f, 0.8f, 0.92f })
        EXPECT_NEAR (at (s), at (0.85f), 0.6f) << s;
    // The rows grow downwards, so a greater number on the left means that the curve is lower
    // there. Five rows are far more than the 0.6 allowed within a flat part.
    EXPECT_GT (at (0.15f), at (0.5f) + 5.0f);
    EXPECT_LT (at (0.85f), at (0.5f) - 5.0f);
    EXPECT_GT (at (0.37f), at (0.45f)) << "rising after the left third";

    f.setAsHost ("fx_clip_onoff", 1.0f);
    f.setAsHost ("fx_clip_mode", 1.0f);
    // Audio has to run for the engine to take the new mode and pass it to the model. The display
    // has not looked yet, so the next check still finds mode 0.
    f.runAudio (2);
    EXPECT_EQ (d.getCurrentPair().first, 0) << "the menu alone does not move the curve";
    // Stands in for a timer tick. Called by hand, it makes the moment of the change exact and
    // spares the test any waiting.
    d.poll();
    EXPECT_EQ (d.getCurrentPair().first, 3);
    // "Sine" turns down again at both ends, and stays after a resize and a colour change.
    auto checkSine = [&]
    {
        const auto sine = curveRows (d.getComposite(), line);
        const int n = (int) sine.size();
        const float bottom = sine[(size_t) (n / 3)], top = sine[(size_t) (2 * n / 3)];
        EXPECT_LT (sine[4], bottom - 5.0f);
        EXPECT_GT (sine[(size_t) n - 5], top + 5.0f);
    };
    checkSine();
    // A new size and new colours both need a new picture, but no new engine state has arrived. The
    // curve must therefore be redrawn from the pair the display already holds.
    d.setSize (d.getWidth() + 10, d.getHeight());
    f.clip().colorMapping();
    checkSine();

    // Disabled: the outline without the curve; enabled again, the curve is back.
    const auto outline = juce::Colour (0xff000000);
    f.setAsHost ("fx_clip_onoff", 0.0f);
    EXPECT_EQ (countColour (d.getComposite(), line), 0);
    // The outline must still be there, so the missing curve is not just an empty image.
    EXPECT_GT (countColour (d.getComposite(), outline), d.getWidth());
    f.setAsHost ("fx_clip_onoff", 1.0f);
    d.poll();
    checkSine();

    // A scale that is not a finite positive number draws no curve, only the outline.
    f.clipModel().displayScale.store (std::numeric_limits<float>::quiet_NaN());
    // The flag tells the display that there is something to fetch, so it is raised after the scale
    // is stored. Without it the poll would have no reason to take the new value.
    f.clipModel().displayPending.store (true);
    d.poll();
    EXPECT_EQ (countColour (d.getComposite(), line), 0);
    EXPECT_GT (countColour (d.getComposite(), juce::Colour (0xff000000)), d.getWidth());
}

TEST (RackFxDistortionPanels, DisplaysOffScreenDoNotPoll)
{
    DistortionFixture f;
    for (auto* d : { &f.lofi().display })
    {
        // Asks the display to decide now whether it should poll, so the result does not depend on
        // a visibility event. The fixture does not put the panels on screen, hence the answer must
        // be no.
        d->checkPolling();
        EXPECT_FALSE (d->isPolling());
    }
    f.clip().display.checkPolling();
    EXPECT_FALSE (f.clip().display.isPolling());
}

TEST (RackFxDistortionPanels, RackPresetRoundTripInitializeAndAbsentModes)
{
    DistortionFixture f;
    auto& l = f.lofi();
    auto& c = f.clip();
    auto& o = f.od();
    // All values differ from the defaults listed further down, so the restore cannot pass by
    // leaving the initialised state in place. For the lo-fi selector, 0.5 is the middle of three
    // modes, index 1.
    f.setAsHost ("fx_lofi_mode", 0.5f);
    f.setAsHost ("fx_lofi_sr", 0.25f);
    f.setAsHost ("fx_clip_mode", 1.0f);
    f.setAsHost ("fx_clip_thresh", 0.3f);
    f.setAsHost ("fx_oddist_mode", 1.0f);
    f.setAsHost ("fx_oddist_drive", 0.6f);
    // The trees are taken before initialize, which overwrites the parameters they are built from.
    const auto lofiTree = RackFxPanelFixture::savedChild (l);
    const auto clipTree = RackFxPanelFixture::savedChild (c);
    const auto odTree = RackFxPanelFixture::savedChild (o);
    EXPECT_EQ (lofiTree.getType().toString(), "AudioFX_Lofi");
    EXPECT_EQ (clipTree.getType().toString(), "AudioFX_Clip");
    EXPECT_EQ (odTree.getType().toString(), "AudioFX_OdDist");

    // Initialize: each Part's defaults, slots cleared, "Hard" with Threshold 1.
    f.setAsHost ("fx_clip_thresh_moddep1", 0.9f);
    for (ZuMidiFxPanelBase* p : { (ZuMidiFxPanelBase*) &l, (ZuMidiFxPanelBase*) &c, (ZuMidiFxPanelBase*) &o })
        p->initialize();
    // Waits for the clipper's mode to reach the parameter instead of reading it at once, since the
    // change may arrive only with the message loop.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f.hostValue ("fx_clip_mode") == 0.0f; }));
    EXPECT_EQ (c.modeMenu.getSelectedItemIndex(), 0);
    const std::vector<std::pair<const char*, float>> defaults {
        { "fx_clip_thresh", 1.0f }, { "fx_clip_dw", 1.0f }, { "fx_lofi_mode", 0.0f }, { "fx_lofi_sr", 1.0f },
        { "fx_lofi_hp", 0.0f }, { "fx_lofi_lp", 1.0f }, { "fx_oddist_mode", 0.0f }, { "fx_oddist_prefilt", 0.5f },
        { "fx_oddist_drive", 0.0f }, { "fx_oddist_mix", 1.0f },
    };
    for (const auto& [id, value] : defaults)
        EXPECT_NEAR (f.hostValue (id), value, 1e-4f) << id;
    EXPECT_NEAR (f.hostValue ("fx_clip_out"), 0.5f, 1e-4f) << "0 dB, the middle of -1 .. 1";
    // The stored number is converted back to the parameter's own units, because a depth of zero
    // need not be zero on the normalised scale.
    EXPECT_NEAR (f.parameter ("fx_clip_thresh_moddep1").convertFrom0to1 (f.hostValue ("fx_clip_thresh_moddep1")), 0.0f, 1e-4f);

    l.updateFxStateFromVt (lofiTree);
    c.updateFxStateFromVt (clipTree);
    o.updateFxStateFromVt (odTree);
    EXPECT_TRUE (l.modeSelector.buttons[1]->getToggleState());
    // The menu counts its entries from 0, so the host value 1.0 is index 3 of the clipper's four
    // modes.
    EXPECT_EQ (c.modeMenu.getSelectedItemIndex(), 3);
    EXPECT_TRUE (o.modeSelector.buttons[1]->getToggleState());
    const std::vector<std::pair<const char*, float>> restored {
        { "fx_lofi_mode", 0.5f }, { "fx_lofi_sr", 0.25f }, { "fx_clip_mode", 1.0f }, { "fx_clip_thresh", 0.3f },
        { "fx_oddist_mode", 1.0f }, { "fx_oddist_drive", 0.6f },
    };
    for (const auto& [id, value] : restored)
        EXPECT_NEAR (f.hostValue (id), value, 1e-3f) << id;

    // Without a mode the lo-fi and OD fall back to their first; the clipper keeps its curve.
    l.updateFxStateFromVt (juce::ValueTree ("AudioFX_Lofi"));
    c.updateFxStateFromVt (juce::ValueTree ("AudioFX_Clip"));
    o.updateFxStateFromVt (juce::ValueTree ("AudioFX_OdDist"));
    EXPECT_EQ (f.hostValue ("fx_lofi_mode"), 0.0f);
    EXPECT_EQ (f.hostValue ("fx_oddist_mode"), 0.0f);
    EXPECT_EQ (f.hostValue ("fx_clip_mode"), 1.0f);
    EXPECT_NEAR (f.hostValue ("fx_lofi_sr"), 0.25f, 1e-3f);

    // A stored mode out of range selects the nearest curve; an invalid tree changes nothing.
    c.updateFxStateFromVt (juce::ValueTree ("AudioFX_Clip").setProperty ("fx_clip_mode", 9, nullptr));
    EXPECT_EQ (c.modeMenu.getSelectedItemIndex(), 3);
    // A default-constructed tree has no type and no properties. It must not trigger the fallback
    // to the first mode or touch the rate.
    l.updateFxStateFromVt ({});
    EXPECT_NEAR (f.hostValue ("fx_lofi_sr"), 0.25f, 1e-3f);
}
