/*
 * Switches the path timing between one global row and five segment rows, which share the area
 * under a header with the caption and the "Indiv" toggle. The toggle's state decides which rows
 * are visible, and its handler runs for clicks as well as for parameter changes. The path mode is
 * a second input that affects just the closing row, and it is remembered while the segment rows
 * are hidden. Rows that are hidden stay bound to their parameters.
 */
#include "gui/vector/PathTimePanel.h"

namespace
{
constexpr juce::uint32 panelBg = 0xff262626, captionText = 0xff959595;
constexpr juce::uint32 initialOn = 0xffffffff, initialTextOff = 0xff444444, initialTextOn = 0xffffffff;
constexpr float headerShare = 0.13f, labelShare = 0.45f, buttonGapShare = 0.15f;
constexpr float globalGapShare = 0.12f, globalHeightShare = 0.4f;
constexpr float rowGapShare = 0.05f, rowShare = 0.195f;
// Pixel limits for the space between the header and the segment rows.
constexpr int minRowGap = 2, maxRowGap = 12;
} // namespace

PathTimePanel::PathTimePanel()
{
    panelBgColor = juce::Colour (panelBg);
    addAndMakeVisible (globalTime);
    for (auto& row : indivTimes)
        addAndMakeVisible (row);

    addAndMakeVisible (timeLabel);
    timeLabel.setLookAndFeel (&labelLook.get());
    timeLabel.setText ("Time", juce::dontSendNotification);
    timeLabel.setJustificationType (juce::Justification::centred);
    timeLabel.setEditable (false, false, false);
    timeLabel.setColour (juce::Label::backgroundColourId, panelBgColor);
    timeLabel.setColour (juce::Label::textColourId, juce::Colour (captionText));
    timeLabel.getProperties().set ("bgcolor", panelBgColor.toString());
    timeLabel.getProperties().set ("fontsize", 0.85);
    timeLabel.getProperties().set ("fontface", "Medium");

    addAndMakeVisible (indivButton);
    indivButton.setButtonText ("Indiv");
    indivButton.setLookAndFeel (&indivLook.get());
    // Without this a click would leave the toggle state as it was, and the handler reads that
    // state to choose the rows.
    indivButton.setClickingTogglesState (true);
    indivButton.getProperties().set ("reducefactor", 0.0);
    indivButton.setTooltip ("Indivisual timing");
    indivButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (initialOn));
    indivButton.setColour (juce::TextButton::buttonColourId, panelBgColor);
    indivButton.setColour (juce::TextButton::textColourOffId, juce::Colour (initialTextOff));
    indivButton.setColour (juce::TextButton::textColourOnId, juce::Colour (initialTextOn));
    // Runs for clicks and, through the attachment, for host changes, presets and undo.
    indivButton.onClick = [this] { indivButtonClicked(); };
}

PathTimePanel::~PathTimePanel()
{
    indivAttachment.reset();
    indivButton.setLookAndFeel (nullptr);
    timeLabel.setLookAndFeel (nullptr);
}

void PathTimePanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "vec_path_tindiv", indivButton);
    indivAttachment = std::move (fresh);
    globalTime.setAttachments (state, "vec_path_gtime");
    for (int i = 0; i < numSegments; ++i)
        indivTimes[(size_t) i].setAttachments (state, "vec_path_itime", i);
    // When the parameter already equals the button's state the attachment causes no change and so
    // no click, so the rows are set up by hand once.
    indivButtonClicked();
}

void PathTimePanel::initialize()
{
    globalTime.initialize();
    // The notification reaches both the attachment and onClick, so the parameter changes and the
    // global row comes back if "Indiv" was on.
    indivButton.setToggleState (false, juce::sendNotificationSync);
    for (auto& row : indivTimes)
        row.initialize();
}

void PathTimePanel::indivButtonClicked()
{
    const bool indiv = indivButton.getToggleState();
    // With "Indiv" on in path mode 0 the loop shows five rows and showClosingSegment then hides
    // the last, leaving four; in mode 1 the five stay. The loop has to run first, or it would undo
    // that choice.
    globalTime.setVisible (! indiv);
    for (auto& row : indivTimes)
        row.setVisible (indiv);
    // Turning "Indiv" on applies the path-mode rule at once, so the 4-0 row never shows for a
    // path that does not travel back to point 0.
    if (indiv)
        showClosingSegment();
}

void PathTimePanel::setPathMode (int mode)
{
    // Stored even while "Indiv" is off, so that the next switch to the segment rows uses the
    // current mode. Without the test below, mode 1 would show the 4-0 row on top of the global
    // row.
    pathMode = mode;
    if (indivButton.getToggleState())
        showClosingSegment();
}

void PathTimePanel::showClosingSegment()
{
    // Can show the row as well as hide it, so callers check first that "Indiv" is on.
    indivTimes.back().setVisible (pathMode == loopingMode);
}

void PathTimePanel::resized()
{
    const auto b = getLocalBounds().reduced (1);
    const int W = juce::jmax (0, b.getWidth()), H = juce::jmax (0, b.getHeight());
    const int h = (int) (headerShare * (float) H);
    const int lw = (int) (labelShare * (float) W);
    timeLabel.setBounds (b.getX(), b.getY(), lw, h);
    const int R = W - lw;
    const int gap = (int) (buttonGapShare * (float) R);
    indivButton.setBounds (b.getX() + lw + gap, b.getY(), juce::jmax (0, R - gap), h);

    const int H1 = H - h;
    const int globalGap = (int) (globalGapShare * (float) H1);
    globalTime.setBounds (b.getX(), b.getY() + h + globalGap, W, (int) (globalHeightShare * (float) (H1 - globalGap)));

    // The segment rows use the same area as the global row, which works because the two are not
    // shown together. With H = 210 the header is 27, so H1 = 183, g = 9 and k = 33.
    const int g = juce::jlimit (minRowGap, maxRowGap, (int) (rowGapShare * (float) H1));
    const int k = juce::jmax (0, (int) (rowShare * (float) (H1 - g)));
    // Centres the rows with their one-pixel gaps in the space left. Continuing with H = 210, 183 -
    // 9 - 5 * 33 - 4 = 5 pixels are spare, half of that rounds down to 2, and the first row starts
    // at 27 + 9 + 2 = 38. The last starts at 174 and ends at 207.
    int y = b.getY() + h + g + (int) (0.5f * (float) (H1 - g - numSegments * k - (numSegments - 1)));
    for (auto& row : indivTimes)
    {
        row.setBounds (b.getX(), y, W, k);
        y += k + 1;
    }
}

void PathTimePanel::colorMapping()
{
    globalTime.skinMode = skinMode;
    globalTime.colorMapping();
    indivButton.setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent));
    indivButton.setColour (juce::TextButton::buttonColourId, panelBgColor);
    indivButton.setColour (juce::TextButton::textColourOffId, themeColour (Theme::accent).darker (0.5f));
    // The "on" text takes the panel colour because the button face is then filled with the accent.
    indivButton.setColour (juce::TextButton::textColourOnId, panelBgColor);
    for (auto& row : indivTimes)
    {
        row.skinMode = skinMode;
        row.colorMapping();
    }
    repaint();
}
