/*
 * Runs the routing row: a toggle between serial and parallel, and a balance control that is shown
 * for parallel only. Each click of the toggle, by hand or through its attachment, ends in
 * routeButtonIsClicked, which passes the state to the enclosing filter panel and then shows or
 * hides the balance controls. setAttachment also calls that method itself, so the row matches the
 * parameter from the start. initialize relies on the same notifications instead of setting
 * visibility directly.
 */
#include "gui/voice/FiltRoutePanel.h"

#include "gui/foundation/ReadableText.h"
#include "gui/voice/Vantor_FilterPanel.h"

namespace
{
constexpr float toggleWidthFactor = 0.37f;
constexpr float areaWidthFactor = 0.925f;
constexpr float slotsWidthFactor = 0.25f;
constexpr float captionWidthFactor = 0.12f;
constexpr float slotsInsetFactor = 0.2f;
constexpr int hiddenTextBoxSize = 20;
constexpr float rotaryStart = 1.05f, rotaryEnd = 2.95f;   // x pi
} // namespace

FiltRoutePanel::FiltRoutePanel()
{
    addAndMakeVisible (routeButton);
    routeButton.setButtonText ("FiltRoute");
    routeButton.setLookAndFeel (&routeLook.get());
    routeButton.setClickingTogglesState (true);
    routeButton.setTooltip ("Sets the routing of the filter units");

    addAndMakeVisible (balanceSlider);
    balanceSlider.setLookAndFeel (&sliderLook.get());
    balanceSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    balanceSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, hiddenTextBoxSize, hiddenTextBoxSize);
    balanceSlider.setRotaryParameters (rotaryStart * juce::MathConstants<float>::pi, rotaryEnd * juce::MathConstants<float>::pi, true);
    balanceSlider.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true, (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    balanceSlider.setName ({});
    balanceSlider.setTooltip ("Controls the balance of the filter1/2");

    setUpCaption (captionF1, "F1");
    setUpCaption (captionF2, "F2");
    addAndMakeVisible (balanceSlots);
    colorMapping();
}

// The attachments must let go while the button and slider still exist. The looks are detached
// before the shared pointers give them up, as the last holder to go destroys them.
FiltRoutePanel::~FiltRoutePanel()
{
    routeAttachment.reset();
    balanceAttachment.reset();
    routeButton.setLookAndFeel (nullptr);
    balanceSlider.setLookAndFeel (nullptr);
    captionF1.setLookAndFeel (nullptr);
    captionF2.setLookAndFeel (nullptr);
}

void FiltRoutePanel::setUpCaption (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setLookAndFeel (&labelLook.get());
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.getProperties().set ("fontsize", 0.75);
    label.getProperties().set ("fontface", "Medium");
}

void FiltRoutePanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // Resetting first matters: a plain assignment would build the new attachment while the old one
    // was still listening to the button.
    routeAttachment.reset();
    routeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "synth_filter_route", routeButton);
    routeButton.paramID = "synth_filter_route";
    // The attachment clicks the toggle on every change of the parameter too, so one handler
    // covers the user, presets, automation and undo.
    routeButton.onClick = [this] { routeButtonIsClicked(); };

    balanceAttachment.reset();
    balanceAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "synth_filter_parabal", balanceSlider);
    balanceSlider.paramID = "synth_filter_parabal";
    // Set after the attachment is made, because its constructor installs the parameter's own text
    // function.
    balanceSlider.textFromValueFunction = [] (double v) { return balanceText (v); };

    // On a first binding the attachment has already synchronised the toggle before onClick was
    // set, and an unchanged toggle sends no click at all. The visibility rule is therefore applied
    // by hand here.
    routeButtonIsClicked();
    balanceSlots.setAttachments (state, "synth_filter_parabal");
}

juce::String FiltRoutePanel::balanceText (double value)
{
    // 0 is all filter 1, 1 all filter 2: each filter keeps full level up to the centre and fades
    // out on the other side.
    const auto n = juce::jlimit (0, 200, (int) (200.0 * value));
    // At 0.25, n is 50 and the text reads 100 / 50; at 0.75, n is 150 and it reads 50 / 100.
    return "Filter1: " + juce::String (juce::jmin (100, 200 - n)) + " / Filter2: " + juce::String (juce::jmin (100, n));
}

// Works from the toggle's current state alone, so calling it repeatedly does no harm. Outside a
// filter panel only this row is updated.
void FiltRoutePanel::routeButtonIsClicked()
{
    const bool parallel = routeButton.getToggleState();
    if (auto* panel = findParentComponentOfClass<Vantor_FilterPanel>())
        panel->routeButtonIsChanged (parallel ? 1 : 0);

    // The list type is spelled out because the four pointers have different types and need the
    // common base.
    for (auto* c : std::initializer_list<juce::Component*> { &balanceSlider, &balanceSlots, &captionF1, &captionF2 })
        c->setVisible (parallel);
}

void FiltRoutePanel::initialize()
{
    // If the toggle was on, this click also hides the balance controls through onClick. The
    // balance and its slots are reset in either case.
    routeButton.setToggleState (false, juce::sendNotificationSync);
    balanceSlider.setValue (0.5, juce::sendNotificationSync);
    balanceSlots.modKnob1.reset();
    balanceSlots.modKnob2.reset();
}

juce::Colour FiltRoutePanel::toggleTextOffColour (int skin)
{
    if (skin >= 1 && skin <= 3) return juce::Colour (0xff656565);
    if (skin == 4 || skin == 5) return juce::Colour (0xff686868);
    if (skin == 6)              return juce::Colour (0xff707070);
    return juce::Colour (0xff6b6b6b);
}

void FiltRoutePanel::colorMapping()
{
    const auto bg = themeColour (Theme::filterRouteControl);
    const auto accent = themeColour (Theme::accent);
    panelBgColor = bg;

    routeButton.getProperties().set ("bgcolor", bg.toString());
    routeButton.setColour (juce::TextButton::buttonColourId, bg);
    // The toggle has the same background on and off, so of the colours set here only the text
    // tells the states apart.
    routeButton.setColour (juce::TextButton::buttonOnColourId, bg);
    routeButton.setColour (juce::TextButton::textColourOffId, ReadableText::on (bg, toggleTextOffColour (skinMode)));
    routeButton.setColour (juce::TextButton::textColourOnId, accent.brighter (0.12f));

    balanceSlider.setColour (juce::Slider::backgroundColourId, bg);
    balanceSlider.setColour (juce::Slider::rotarySliderOutlineColourId, accent.withAlpha (0.25f));
    balanceSlider.setColour (juce::Slider::thumbColourId, accent);

    for (auto* label : { &captionF1, &captionF2 })
    {
        label->setColour (juce::Label::backgroundColourId, bg);
        label->setColour (juce::Label::textColourId, accent.brighter (0.1f).withAlpha (0.65f));
    }

    balanceSlots.setBgColor (bg);
    balanceSlots.setThumbColor (accent.withAlpha (0.5f));
    repaint();
}

// Lays the row out from both ends: the toggle from the left, the balance area back from the right
// edge r, with the spare width between them. With a width of 312, the toggle spans 1 to 115, F1
// 130 to 146, the slider 146 to 250, F2 250 to 266 and the slots 275 to 311.
void FiltRoutePanel::resized()
{
    const auto x = 0, y = 0, w = getWidth(), h = juce::jmax (0, getHeight() - 2);
    const auto wi = juce::jmax (0, w - 2);
    const auto c = (int) (toggleWidthFactor * (float) wi);
    routeButton.setBounds (x + 1, y + 1, c, h);

    const auto d = (int) (areaWidthFactor * (float) (wi - c));
    const auto r = x + 1 + wi;
    const auto g = (int) (slotsWidthFactor * (float) d);
    const auto rest = d - g;
    const auto lw = (int) (captionWidthFactor * (float) rest);
    // The second caption gets no more than the first one leaves, so the two cannot overlap in a
    // very narrow row.
    const auto lw2 = juce::jmin (lw, rest - lw);

    captionF1.setBounds (r - d, y + 1, lw, h);
    balanceSlider.setBounds (r - d + lw, y + 1, juce::jmax (0, rest - lw - lw2), h);
    captionF2.setBounds (r - g - lw2, y + 1, juce::jmax (0, lw2), h);
    // The inset is taken from the left only, which separates the slots from "F2" and keeps them
    // flush with the right edge.
    const auto inset = (int) (slotsInsetFactor * (float) g);
    balanceSlots.setBounds (r - g + inset, y + 1, g - inset, h);
}
