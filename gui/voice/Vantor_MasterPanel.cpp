/*
 * Builds the master section and keeps its controls tied to the plugin's parameters. The
 * constructor styles the controls, setAttachment binds them and passes the same state to the
 * transpose and voice panels, and colorMapping recolours this panel and both children. initialize
 * does not write parameters itself: it moves the controls and lets their notifications carry the
 * defaults on. resized stores the rounded box behind the toggles in buttonBox, and paint only
 * draws what was stored there.
 */
#include "gui/voice/Vantor_MasterPanel.h"

#include "gui/foundation/PixelStablePainting.h"
#include "gui/foundation/ReadableText.h"
#include "gui/foundation/ZuEditorHost.h"

#include <cmath>

namespace
{
// The angles run clockwise from twelve o'clock, as JUCE counts them. The sweep is 1.4 pi, or 252
// degrees, and its middle is 2 pi, so a volume of 0.5 points straight up.
constexpr double arcStart = 1.3 * juce::MathConstants<double>::pi, arcEnd = 2.7 * juce::MathConstants<double>::pi;
constexpr int popupHoverMs = 2000;
constexpr double defaultVolume = 0.5;

// Layout shares of the panel, inside a one-pixel inset.
constexpr float leftShare = 0.67f, subInsetY = 0.02f, subTrimRight = 0.06f, sideShare = 0.48f;
// The button column's share is taken from the width that the left part leaves over, not from the
// whole panel.
constexpr float buttonColumnShare = 0.53f, knobInsetX = 0.05f, knobHeight = 0.96f;
constexpr float boxWidthShare = 0.82f, boxInsetY = 0.05f, boxCorner = 1.5f, buttonGap = 0.04f;

constexpr juce::uint32 boxFill = 0xff151515, boxOutline = 0xff777777;
} // namespace

Vantor_MasterPanel::Vantor_MasterPanel ()
{
    panelBgColor = themeColour (Theme::sectionBg);
    addAndMakeVisible (transpPanel);
    addAndMakeVisible (voicePanel);

    addAndMakeVisible (volumeKnob);
    volumeKnob.setName ("Master");
    volumeKnob.setLookAndFeel (&knobLook.get());
    volumeKnob.getProperties().set ("fontsize", 1.0);
    volumeKnob.getProperties().set ("iscenter", 1);
    volumeKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    volumeKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    volumeKnob.setRotaryParameters ((float) arcStart, (float) arcEnd, true);
    volumeKnob.setTooltip ("Controls the volume of the master output");
    volumeKnob.textFromValueFunction = volumeText;
    // As the modulatable knobs: the same volume shows the same pixels, whatever repainted it.
    volumeKnob.setCachedComponentImage (new PixelStablePainting (volumeKnob));

    const std::pair<MappableButton*, const char*> toggles[] = { { &limitButton, "Limit" }, { &boostButton, "Boost" } };
    for (auto [button, text] : toggles)
    {
        addAndMakeVisible (*button);
        button->setButtonText (text);
        // Taken once from the first scheme: the look only uses it for the corners.
        button->getProperties().set ("bgcolor", themeColour (Theme::sectionBg).toString());
        button->getProperties().set ("fontsize", 0.78);
        button->setLookAndFeel (&buttonLook.get());
        // A click flips the toggle state by itself; the button attachment made in setAttachment
        // then passes the new state to the parameter.
        button->setClickingTogglesState (true);
    }
    limitButton.setTooltip ("Toggles the limiter on/off");
    boostButton.setTooltip ("Boosts the output signal by 6dB");
    colorMapping();
}

Vantor_MasterPanel::~Vantor_MasterPanel()
{
    volumeAttachment.reset();
    buttonAttachments.clear();
    // The shared looks are declared after these controls and so are released before them. Taking
    // the looks off here keeps a control from pointing at a look that is already gone.
    for (auto* c : std::initializer_list<juce::Component*> { &volumeKnob, &limitButton, &boostButton })
        c->setLookAndFeel (nullptr);
}

// Maps 0..1 to -100..+100 and rounds down: 0 gives "-100", 0.25 gives "-50", exactly 0.5 gives "0"
// without a sign, and 0.75 gives "+50".
juce::String Vantor_MasterPanel::volumeText (double v)
{
    // Converting a NaN or an infinity to int is undefined, so such a value is shown as the default
    // volume, "0".
    if (! std::isfinite (v))
        v = defaultVolume;
    const auto n = (int) std::floor (200.0 * v - 100.0);
    return (v > 0.5 ? "+" : "") + juce::String (n);
}

void Vantor_MasterPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    transpPanel.setAttachment (state);
    voicePanel.setAttachment (state);

    // The old attachment goes first. Assigning alone would build the new one while the old one was
    // still listening to the same knob.
    volumeAttachment.reset();
    volumeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "synth_mastervol", volumeKnob);
    volumeKnob.paramID = "synth_mastervol";
    // Binding puts the parameter's own text function on the slider, so volumeText has to be
    // installed again after it.
    volumeKnob.textFromValueFunction = volumeText;

    // Emptying the list lets setAttachment be called again without a second set of attachments on
    // the same buttons.
    buttonAttachments.clear();
    buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "synth_masterlim", limitButton));
    buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "synth_masterboost", boostButton));
    limitButton.paramID = "synth_masterlim";
    boostButton.paramID = "synth_masterboost";
}

// Each default is set with a notification, because that is what makes a bound control's attachment
// write its parameter. With dontSendNotification the display would change and the parameter would
// keep its old value.
void Vantor_MasterPanel::initialize()
{
    volumeKnob.setValue (defaultVolume, juce::sendNotificationAsync);
    transpPanel.transpBox.setValue (0.0, juce::sendNotification);
    transpPanel.fineBox.setValue (0.0, juce::sendNotification);
    voicePanel.modeBox.setSelectedItemIndex (Vantor_VoicePanel::polyIndex, juce::sendNotificationAsync);
    voicePanel.countBox.setSelectedItemIndex (Vantor_VoicePanel::defaultCountIndex, juce::sendNotificationAsync);
}

void Vantor_MasterPanel::setPopupValDispState (bool on)
{
    // One flag switches the popup for dragging and for hovering. The slider keeps the parent it
    // gets here until the next call, so call this again if the panel moves to another editor.
    volumeKnob.setPopupDisplayEnabled (on, on, ZuEditorHost::popupParentOf (findEditor()), popupHoverMs);
}

void Vantor_MasterPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    for (auto* panel : std::initializer_list<ZuGuiBase*> { &transpPanel, &voicePanel })
    {
        // The skin number is handed down before the child recolours, so that the child's
        // colorMapping can already read the new one.
        panel->skinMode = skinMode;
        panel->colorMapping();
    }

    volumeKnob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff707070));
    volumeKnob.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff757575));
    volumeKnob.setColour (juce::Slider::thumbColourId, juce::Colour (0xff383838));
    volumeKnob.setColour (juce::Slider::trackColourId, juce::Colour (0xffb0b0b0));
    volumeKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffb0b0b0));

    for (auto* b : { &limitButton, &boostButton })
    {
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff202020));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffd0d0d0));
        b->setColour (juce::TextButton::textColourOffId,
                      ReadableText::on (juce::Colour (0xff202020), juce::Colour (0xff595959)));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
    }
    repaint();
}

// Shares are taken of the area inside the one-pixel inset. At 302 x 102 that area is 300 x 100:
// the left part gets 201 pixels, of which the two child panels share about 187, and the remaining
// 99 split into about 52 for the buttons and 47 for the knob.
void Vantor_MasterPanel::resized()
{
    const auto r = getLocalBounds().reduced (1).toFloat();
    const auto W = r.getWidth(), H = r.getHeight();

    const auto left = r.withWidth (leftShare * W);
    auto sub = left.reduced (1.0f, subInsetY * H);
    sub.removeFromRight (subTrimRight * left.getWidth());
    const auto subW = sub.getWidth();
    transpPanel.setBounds (sub.withWidth (sideShare * subW).toNearestInt());
    // Limits the voice panel to the width the transpose panel leaves free, so the two cannot
    // overlap even if sideShare is raised above one half. At 0.48 the limit does not act, and a
    // gap of 4% stays between them.
    const auto voiceW = juce::jmin (sideShare * subW, subW - sideShare * subW);
    voicePanel.setBounds (sub.withLeft (sub.getRight() - voiceW).toNearestInt());

    auto rest = r.withLeft (left.getRight());
    const auto buttonColumn = rest.removeFromLeft (buttonColumnShare * rest.getWidth());
    const auto knobColumn = rest;
    volumeKnob.setBounds (knobColumn.reduced (knobInsetX * knobColumn.getWidth(), 0.0f).withY (r.getY()).withHeight (knobHeight * H).toNearestInt());

    // The box is inset by the same amount at top and bottom, hence the factor two in its height.
    // The 18% of the column it leaves free at the right separates it from the knob.
    const auto box = juce::Rectangle<float> (buttonColumn.getX(), sub.getY() + boxInsetY * sub.getHeight(),
                                             boxWidthShare * buttonColumn.getWidth(), sub.getHeight() * (1.0f - 2.0f * boxInsetY));
    // Adding a rectangle appends to the path, so without clearing, each layout would leave the
    // previous box in it.
    buttonBox.clear();
    buttonBox.addRoundedRectangle (box, boxCorner);

    const auto g = buttonGap * box.getHeight();
    auto inner = box.reduced (g, 1.2f * g);
    // removeFromTop also shrinks inner, which from here on is the lower half and becomes the boost
    // button's area.
    const auto upper = inner.removeFromTop (0.5f * inner.getHeight());
    limitButton.setBounds (upper.reduced (1.0f).toNearestInt());
    boostButton.setBounds (inner.reduced (1.0f).toNearestInt());
}

// A component paints before its children, so the box ends up behind the two toggles.
void Vantor_MasterPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (boxFill));
    g.fillPath (buttonBox);
    g.setColour (juce::Colour (boxOutline));
    g.strokePath (buttonBox, juce::PathStrokeType (0.5f));
}
