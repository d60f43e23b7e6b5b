/*
 * Gathers the rotary motion's controls under a header with a power button, and hides everything
 * but that button and the title while the power is off. setAttachments binds the panel's own
 * button and boxes directly and hands the direction, speed and width ids to the child components.
 * The power handler reads the toggle state, so clicks and parameter changes lead to the same view.
 * Hidden controls stay bound, and initialize resets them as well.
 */
#include "gui/vector/RotMotionPanel.h"

#include "gui/vector/VecCenterValueTexts.h"
#include "gui/vector/VecNumberBoxStyle.h"

namespace
{
constexpr juce::uint32 panelBg = 0xff262626, captionText = 0xff959595;
constexpr juce::uint32 initialOn = 0xffffffff, initialTextOff = 0xff444444, initialTextOn = 0xffffffff;
// The shares are not of one common size: some apply to the panel, some to the row height r and
// some to the space left at that point in resized.
constexpr float rowShare = 0.14f, powerShare = 0.91f, dirShare = 2.1f, gapShare = 0.2f;
constexpr float phaseLabelShare = 0.48f, bottomShare = 0.97f, speedBlockShare = 0.48f, headerShare = 0.45f;
constexpr float speedLabelShare = 0.43f, speedMulGapShare = 0.3f, widthLabelShare = 0.5f;
constexpr int gap = 2;
} // namespace

RotMotionPanel::RotMotionPanel()
{
    // Has to come before the captions are set up, since setUpCaption copies this colour into each
    // label.
    panelBgColor = juce::Colour (panelBg);
    for (auto* c : std::initializer_list<juce::Component*> { &dirButton, &speed, &width })
        addAndMakeVisible (c);

    setUpCaption (titleLabel, "RM", 0.78f);
    setUpCaption (speedLabel, "Speed", 0.73f);
    setUpCaption (widthLabel, "Width", 0.73f);
    setUpCaption (phaseLabel, "Phase", 0.78f);

    addAndMakeVisible (powerButton);
    powerButton.setButtonText ("Power");
    powerButton.setLookAndFeel (&powerLook.get());
    powerButton.setClickingTogglesState (true);
    powerButton.getProperties().set ("reducefactor", 0.0);
    powerButton.setTooltip ("Rotary Motion On/Off");
    powerButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (initialOn));
    powerButton.setColour (juce::TextButton::buttonColourId, panelBgColor);
    powerButton.setColour (juce::TextButton::textColourOffId, juce::Colour (initialTextOff));
    powerButton.setColour (juce::TextButton::textColourOnId, juce::Colour (initialTextOn));
    // Runs for clicks and, through the attachment, for host changes, presets and undo.
    powerButton.onClick = [this] { powerButtonClicked(); };

    // These two boxes belong to the panel itself, unlike speed and width, which bring a box of
    // their own.
    const std::pair<FxKnob*, const char*> boxes[] { { &phase, "Sets the phase start position" }, { &speedMul, "Multiplies the time" } };
    for (auto [box, tip] : boxes)
    {
        addAndMakeVisible (*box);
        box->setName ({});
        VecNumberBoxStyle::setUp (*box, boxLook.get(), tip, 0.75f, true, true);
        VecNumberBoxStyle::applyColours (*box, *theme, skinMode, 0.0f);
        // Runs after applyColours so that its transparent bar colours are the ones that remain.
        applyBoxColours (*box);
    }
}

RotMotionPanel::~RotMotionPanel()
{
    // The attachments listen to the button and the two boxes, so they are released before those
    // controls are touched.
    powerAttachment.reset();
    phaseAttachment.reset();
    speedMulAttachment.reset();
    // The controls point to the shared looks without owning them, so they let go before this panel
    // gives up its hold on the looks.
    for (auto* l : { &titleLabel, &speedLabel, &widthLabel, &phaseLabel })
        l->setLookAndFeel (nullptr);
    powerButton.setLookAndFeel (nullptr);
    phase.setLookAndFeel (nullptr);
    speedMul.setLookAndFeel (nullptr);
}

// Gives the four captions one shared style, so they differ in text and font size alone. The
// background is stored both as a label colour and as a "bgcolor" property, and the two need to
// stay equal.
void RotMotionPanel::setUpCaption (juce::Label& label, const juce::String& text, float fontsize)
{
    addAndMakeVisible (label);
    label.setLookAndFeel (&labelLook.get());
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::backgroundColourId, panelBgColor);
    label.setColour (juce::Label::textColourId, juce::Colour (captionText));
    label.getProperties().set ("bgcolor", panelBgColor.toString());
    label.getProperties().set ("fontsize", fontsize);
    label.getProperties().set ("fontface", "Medium");
}

void RotMotionPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    auto freshPower = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "vec_rotm_onoff", powerButton);
    powerAttachment = std::move (freshPower);
    powerButton.paramID = "vec_rotm_onoff";

    auto freshPhase = std::make_unique<SliderAttachment> (state, "vec_rotm_ph", phase);
    phaseAttachment = std::move (freshPhase);
    phase.paramID = "vec_rotm_ph";
    // Assigned after the attachment is built, because that step puts the parameter's own text
    // function on the slider. The multiplier box below follows the same order.
    phase.textFromValueFunction = VecCenterValueTexts::rotPhaseText;

    dirButton.setAttachment (state, "vec_rotm_dir");
    speed.setAttachments (state, "vec_rotm_fspd");

    auto freshMul = std::make_unique<SliderAttachment> (state, "vec_rotm_spdmul", speedMul);
    speedMulAttachment = std::move (freshMul);
    speedMul.paramID = "vec_rotm_spdmul";
    speedMul.textFromValueFunction = VecCenterValueTexts::rotSpeedMulText;

    // RotKnob compares this id to choose its width tooltip, so a changed id has to be changed
    // there too.
    width.setAttachments (state, "vec_rotm_wid");
    // If the stored power state equals the button's, the attachment causes no click, and the
    // controls would keep their default visibility without this call.
    powerButtonClicked();
}

void RotMotionPanel::initialize()
{
    dirButton.initialize();
    // If the power was on, this hides the controls at once through onClick; the resets that follow
    // still reach their parameters, because they do not depend on visibility.
    powerButton.setToggleState (false, juce::sendNotificationSync);
    phase.setValue (0.0, juce::sendNotificationSync);
    speed.initialize();
    // Not the parameter's default 0.211 (x 5): the reset lands on x 5.01.
    speedMul.setValue (initialSpeedMul, juce::sendNotificationSync);
    width.initialize();
}

void RotMotionPanel::powerButtonClicked()
{
    const bool on = powerButton.getToggleState();
    // The title and the power button are left out, so the motion can be switched on again.
    for (auto* c : std::initializer_list<juce::Component*> { &dirButton, &speed, &speedMul, &width, &phase,
                                                            &speedLabel, &widthLabel, &phaseLabel })
        c->setVisible (on);
}

// Cuts strips off the rectangle b from the top down, so the order of the calls is the layout: each
// removal shrinks what the next one sees. The worked numbers below use an inner area of 160 by
// 210, for which r is 29.
void RotMotionPanel::resized()
{
    auto b = getLocalBounds().reduced (1);
    const int W = juce::jmax (0, b.getWidth()), H = juce::jmax (0, b.getHeight());
    b.setSize (W, H);
    const int r = (int) (rowShare * (float) H);

    auto top = b.removeFromTop (r);
    // The power button is 26 wide and the direction buttons 60, which leaves 160 - 26 - 2 - 60 =
    // 72 for the title. The button widths come from the row height, so extra panel width goes to
    // the title.
    powerButton.setBounds (top.removeFromLeft ((int) (powerShare * (float) r)));
    top.removeFromLeft (gap);
    dirButton.setBounds (top.removeFromRight ((int) (dirShare * (float) r)));
    titleLabel.setBounds (top);

    const int t = (int) (gapShare * (float) r);
    b.removeFromTop (2 * t);

    auto phaseRow = b.removeFromTop (r);
    // Trims the row to 28 pixels. The caption then takes 76 of the width and the box gets 160 - 76
    // - 2 = 82.
    phaseRow.removeFromBottom (1);
    phaseLabel.setBounds (phaseRow.removeFromLeft ((int) (phaseLabelShare * (float) W)));
    phaseRow.removeFromLeft (gap);
    phase.setBounds (phaseRow);
    b.removeFromTop (t);

    // Taking the share from the bottom leaves the unused rest as space under the phase row. Here
    // 137 pixels remain, of which 132 go to the two blocks.
    auto bottom = b.removeFromBottom ((int) (bottomShare * (float) b.getHeight()));
    const int hs = (int) (speedBlockShare * (float) bottom.getHeight());
    auto speedBlock = bottom.removeFromTop (hs);
    // The same height hs as the speed block, limited to what is left. With hs = 63 the two blocks
    // take 126 of 132, and the 6 between them separate speed from width.
    auto widthBlock = bottom.removeFromBottom (juce::jmin (bottom.getHeight(), hs));

    auto speedHeader = speedBlock.removeFromTop ((int) (headerShare * (float) hs));
    speedLabel.setBounds (speedHeader.removeFromLeft ((int) (speedLabelShare * (float) W)));
    // The gap is a share of the width left after the caption: 160 - 68 = 92, of which 27 are
    // skipped, so the multiplier box is 65 wide.
    speedHeader.removeFromLeft ((int) (speedMulGapShare * (float) speedHeader.getWidth()));
    speedMul.setBounds (speedHeader);
    speedBlock.removeFromTop (1);
    // Gets what the header leaves: 63 - 28 - 1 = 34 pixels. The width control below ends up with
    // the same height.
    speed.setBounds (speedBlock);

    auto widthHeader = widthBlock.removeFromTop ((int) (headerShare * (float) widthBlock.getHeight()));
    widthLabel.setBounds (widthHeader.removeFromLeft ((int) (widthLabelShare * (float) W)));
    widthBlock.removeFromTop (1);
    width.setBounds (widthBlock);
}

// Used by the constructor and by each theme change, so both boxes keep the same colours in either
// case.
void RotMotionPanel::applyBoxColours (FxKnob& box)
{
    // The phase and multiplier boxes show no value bar.
    box.setColour (juce::Slider::thumbColourId, themeColour (Theme::accent).withAlpha (0.0f));
    // Alpha 0 hides the track as it does the thumb, whatever the theme colour is.
    box.setColour (juce::Slider::trackColourId, themeColour (Theme::numberBoxBg).withAlpha (0.0f));
    box.setColour (juce::Slider::textBoxHighlightColourId, themeColour (Theme::accent));
    box.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (Theme::numberBoxBg));
    box.repaint();
}

void RotMotionPanel::colorMapping()
{
    // The three differ in type, so the list names their common base. Each child has its own
    // skinMode, which must be passed on before it maps its colours.
    for (auto* child : std::initializer_list<ZuGuiBase*> { &dirButton, &speed, &width })
    {
        child->skinMode = skinMode;
        child->colorMapping();
    }
    // The captions and the button's face colours are not mapped here and keep what the constructor
    // gave them; the power state shows in the text colour, faint accent for off and slightly
    // brightened for on.
    powerButton.setColour (juce::TextButton::textColourOffId, themeColour (Theme::accent).withAlpha (0.3f));
    powerButton.setColour (juce::TextButton::textColourOnId, themeColour (Theme::accent).brighter (0.05f));
    applyBoxColours (phase);
    applyBoxColours (speedMul);
    repaint();
}
