/*
 * Shows one modulation source as a name, a level bar and, for some, a button that opens its
 * editor. Values come in through setSigVal, which only stores them and starts a timer; the timer
 * callback then has createPath turn the stored value into the bar, using meterFrame from resized
 * and the current polarity. Three timers share timerCallback: one for new values, one for the
 * first bar and one that polls the polarity of switchable sources. Double clicks and the editor
 * button are passed to enclosing components found at the time of the click.
 */
#include "gui/shell/ModSrcUnit.h"

#include "gui/shell/Vantor_MainPanel.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/foundation/ZuEditorHost.h"
#include "plugin/PluginSettingState.h"

namespace
{
constexpr float tileAlpha = 0.8f;
constexpr float frameAlpha = 0.25f;
constexpr float barBrighten = 0.15f, barAlpha = 0.8f;
constexpr float buttonTextBrighten = 0.2f, buttonTextAlpha = 0.88f;
constexpr float meterFactor = 0.15f;
constexpr int minMeter = 2, maxMeter = 6;
constexpr float buttonFactor = 0.82f;
} // namespace

ModSrcUnit::ModSrcUnit (juce::String id, juce::Colour c, juce::String displayName, bool editorButtonFlag,
                        int page, int mode, int onOff)
    : label (displayName, id, c.withAlpha (tileAlpha), editorButtonFlag ? 1 : 0),
      colour (c.withAlpha (tileAlpha)),
      hasEditorButton (editorButtonFlag),
      onOffIndex (onOff),
      editorPage (page),
      polarityMode (mode),
      sourceId (id)
{
    addAndMakeVisible (frameDrawable);
    frameDrawable.toBack();
    // Frame and bar let the mouse through, so a double click on the meter lands on the tile
    // itself.
    frameDrawable.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (barDrawable);
    barDrawable.setInterceptsMouseClicks (false, false);
    barDrawable.setFill (colour.brighter (barBrighten).withAlpha (barAlpha));
    addAndMakeVisible (label);

    // Double clicks on the name must reach the tile too.
    if (polarityMode == switchable)
        label.addMouseListener (this, false);

    if (hasEditorButton)
    {
        // The button's colours come from scheme 0 and stay fixed: setSkinMode passes the scheme to
        // the label but does not touch the button.
        const auto frameBg = theme->getColour (Vantor_ColorTheme::frameBg, 0);
        addAndMakeVisible (editorButton);
        editorButton.setLookAndFeel (&buttonLook.get());
        editorButton.getProperties().set ("fontsize", 0.1f);
        editorButton.getProperties().set ("istextdisp", 1);
        editorButton.getProperties().set ("bgcolor", frameBg.toString());
        editorButton.setColour (juce::TextButton::buttonOnColourId, colour);
        editorButton.setColour (juce::TextButton::buttonColourId, frameBg);
        editorButton.setColour (juce::TextButton::textColourOffId, colour.brighter (buttonTextBrighten).withAlpha (buttonTextAlpha));
        editorButton.setColour (juce::TextButton::textColourOnId, frameBg);
        editorButton.onClick = [this] { editorButtonClicked(); };
    }

    // Repeats until the tile is showing, then stops itself in timerCallback.
    startTimer (firstBarTimer, firstBarTimerMs);
    if (polarityMode == switchable)
        startTimer (polarityTimer, polarityTimerMs);
}

ModSrcUnit::~ModSrcUnit()
{
    for (auto id : { polarityTimer, firstBarTimer, valueTimer })
        stopTimer (id);
    if (polarityMode == switchable)
        label.removeMouseListener (this);
    // buttonLook is declared after editorButton and so is destroyed first; the button must let go
    // of the look before that.
    editorButton.setLookAndFeel (nullptr);
}

void ModSrcUnit::setSigVal (float v)
{
    // An unordered comparison counts as equal: a NaN never reaches the bar.
    if (! std::isfinite (v) || v == currentValue)
        return;

    currentValue = v;
    valueChanged = true;
    // Each change restarts the 50 ms countdown, so a burst of changes ends in one rebuild with the
    // last value.
    startTimer (valueTimer, valueTimerMs);
}

void ModSrcUnit::setActiveState (bool on)
{
    if (on == active)
        return;

    active = on;
    label.setAlpha (on ? 1.0f : dimmedAlpha);
    barPath.clear();
    // The bar starts again from empty in both directions; after switching on, the next value other
    // than 0 fills it.
    currentValue = 0.0f;
    createPath();
    updateDrawable();
}

void ModSrcUnit::setSkinMode (int scheme)
{
    skinMode = scheme;
    label.setSkinMode (scheme);
    repaint();
}

bool ModSrcUnit::isBipolarBar() const noexcept
{
    return polarityMode == bipolar || (polarityMode == switchable && polarity == 1);
}

// Turns a value into a rectangle. With a frame at x 2 and 100 wide, 0.25 gives a unipolar bar from
// 2 to 27 and a bipolar one from 52 to 64.5; -0.25 gives a bipolar bar from 39.5 to 52, and a
// unipolar one of no width. A non-finite value gives an empty rectangle.
juce::Rectangle<float> ModSrcUnit::barBounds (float v, bool bipolarBar, juce::Rectangle<float> frame)
{
    if (! std::isfinite (v))
        return {};

    v = juce::jlimit (-1.0f, 1.0f, v);

    if (! bipolarBar)
        return { frame.getX(), frame.getY(), juce::jmax (v * frame.getWidth(), 0.0f), frame.getHeight() };

    const auto rightWidth = 0.5f * frame.getWidth();
    const juce::Rectangle<float> left { frame.getX(), frame.getY(), frame.getWidth() - rightWidth, frame.getHeight() };

    if (v < 0.0f)
    {
        const auto x = left.getX() + (1.0f - std::abs (v)) * left.getWidth();
        return { x, left.getY(), left.getRight() - x, left.getHeight() };
    }

    return { left.getRight(), frame.getY(), juce::jmax (v * rightWidth, 0.0f), frame.getHeight() };
}

void ModSrcUnit::createPath()
{
    barPath.clear();

    // Values that arrived while the source was off are discarded here, so none of them shows when
    // it is switched on again.
    if (! active)
    {
        currentValue = 0.0f;
        barDrawable.setPath (barPath);
        return;
    }

    const auto bar = barBounds (currentValue, isBipolarBar(), meterFrame);
    if (! bar.isEmpty())
        barPath.addRectangle (bar);

    barDrawable.setPath (barPath);
}

// Redraws the meter's background only; it must follow each change of meterFrame, while createPath
// handles the bar.
void ModSrcUnit::updateDrawable()
{
    juce::Path frame;
    frame.addRectangle (meterFrame);
    frameDrawable.setFill (colour.withAlpha (frameAlpha));
    frameDrawable.setPath (frame);
}

void ModSrcUnit::resized()
{
    const int W2 = juce::jmax (getWidth() - 2, 0), H2 = juce::jmax (getHeight() - 2, 0);
    // The meter strip takes 15 % of the inner height, held within 2 to 6 pixels and never more
    // than there is. At 82 x 32, g is 4, leaving 26 for the name and button; the meter is drawn at
    // y 28, 2 high.
    const int g = juce::jmin (juce::jlimit (minMeter, maxMeter, (int) (meterFactor * (float) H2)), H2);

    meterFrame = { 2.0f, (float) (2 + H2 - g), (float) juce::jmax (W2 - 2, 0), (float) juce::jmax (g - 2, 1) };

    int labelWidth = W2;
    if (hasEditorButton)
    {
        // The button's width follows its height. In the 82 x 32 tile, m is 21, so the button spans
        // x 62 to 81 and the name gets 58 pixels from x 1.
        const int m = juce::jmin ((int) (buttonFactor * (float) (H2 - g)), W2);
        const int o = juce::jmin (m, 2);
        editorButton.setBounds (1 + W2 - m + o, 1, m - o, H2 - g);
        labelWidth = W2 - m > 0 ? W2 - m - 1 : 0;
    }

    label.setBounds (1, 1, labelWidth, H2 - g);
    currentValue = 0.0f;
    createPath();
    updateDrawable();
}

void ModSrcUnit::timerCallback (int timerID)
{
    switch (timerID)
    {
        case valueTimer:
            // Stopped at once, so the timer acts once for each pause in the values.
            stopTimer (valueTimer);
            if (valueChanged)
            {
                valueChanged = false;
                createPath();
            }
            break;

        case firstBarTimer:
            // Acts once, as soon as the tile shows; then it is not needed any more.
            if (! isShowing())
                break;
            stopTimer (firstBarTimer);
            if (firstBarPending)
            {
                firstBarPending = false;
                // This rebuild already uses the newest value, so a value timer still running finds
                // nothing left to do.
                valueChanged = false;
                createPath();
            }
            break;

        case polarityTimer:
            if (! isShowing())
                break;
            // Without an editor host above the tile, the last polarity is kept. A new one shows at
            // the next createPath, as nothing is redrawn here.
            if (auto* editor = findParentComponentOfClass<ZuEditorHost>())
                polarity = editor->isModulatorBipolar (sourceId) ? 1 : 0;
            break;

        default:
            break;
    }
}

void ModSrcUnit::mouseDoubleClick (const juce::MouseEvent&)
{
    if (polarityMode != switchable)
        return;

    if (auto* strip = findParentComponentOfClass<Vantor_ModSrcPanel>())
        strip->setModUnitOnOff (onOffIndex);
}

void ModSrcUnit::editorButtonClicked()
{
    auto* editor = findParentComponentOfClass<ZuEditorHost>();

    // A non-zero position opens the page in a floating window through the strip. Position 0, or no
    // editor host, leads to the main panel's own modulation panel instead.
    if (editor != nullptr && editor->userSettings().modPanelPosition != 0)
    {
        if (auto* strip = findParentComponentOfClass<Vantor_ModSrcPanel>())
            strip->openModFloatWndw (editorPage);
        return;
    }

    if (auto* main = findParentComponentOfClass<Vantor_MainPanel>())
        main->showModPanel (editorPage);
}
