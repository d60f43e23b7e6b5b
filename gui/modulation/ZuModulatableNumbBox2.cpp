/*
 * Combines a dry/wet style value box with two modulation slots and an optional curve toggle that
 * changes how the value is written out. The toggle exists only after setCurveButtonFlag, which
 * must run before setAttachments for its parameter to be bound. Each change of the toggle ends in
 * curveButtonClicked, which installs the text function and repaints the box. The slot depths are
 * shared with the value box, and colorMapping takes the colours of all parts from theme roles.
 */
#include "gui/modulation/ZuModulatableNumbBox2.h"

#include <cmath>

namespace
{
constexpr float boxArcStart = 4.0840704f, boxArcEnd = 8.4823002f;   // 1.3 pi .. 2.7 pi
constexpr int hiddenTextBoxSize = 20;
constexpr juce::uint32 popupBg = 0x50ffffff, toggleOnText = 0xff101010;

// Colour roles of the rack boxes.
constexpr int slotBgRole = 29, boxBgRole = 44, boxTextRole = 46, boxTextBgRole = 50, highlightRole = 24,
              toggleOnRole = 31, toggleOffRole = 43, slotOutlineRole = 52, captionTextRole = 53;

constexpr auto curveTooltip = "Turn on this button, dry/wet control becomes an exponential increase. Use this for subtle control";
}

ZuModulatableNumbBox2::ZuModulatableNumbBox2 (juce::String caption, bool stackedLayout, float fraction)
    : slotColumnFraction (fraction), stacked (stackedLayout), captionText (caption)
{
    addAndMakeVisible (valueBox);
    valueBox.setLookAndFeel (&boxLook.get());
    valueBox.setName (caption);
    valueBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    valueBox.setTextBoxStyle (juce::Slider::NoTextBox, true, hiddenTextBoxSize, hiddenTextBoxSize);
    valueBox.setRotaryParameters (boxArcStart, boxArcEnd, true);
    valueBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    valueBox.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    valueBox.getProperties().set ("barflag", 1);
    valueBox.getProperties().set ("fontsize", 0.72);

    addAndMakeVisible (label);
    label.setLookAndFeel (&labelLook.get());
    label.setText (caption, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.getProperties().set ("fontface", "Medium");

    // Runs before the toggle exists, which is why colorMapping checks for it; setCurveButtonFlag
    // calls it again once the toggle has been made.
    colorMapping();

    for (auto* slot : { &modKnob1, &modKnob2 })
    {
        addAndMakeVisible (*slot);
        slot->setBgColor (themeColour (slotBgRole));
    }
    // The value box repaints its modulation bars whenever a slot depth moves.
    valueBox.modDepthValues[0].referTo (modKnob1.modKnob.getValueObject());
    valueBox.modDepthValues[1].referTo (modKnob2.modKnob.getValueObject());
    valueBox.modDepthValues[0].addListener (&valueBox);
    valueBox.modDepthValues[1].addListener (&valueBox);
}

ZuModulatableNumbBox2::~ZuModulatableNumbBox2()
{
    // Attachments go before the controls they refer to, and the looks are released after that. The
    // toggle may not have been created, hence the check.
    curveAttachment.reset();
    attachment.reset();
    if (curveButton != nullptr)
        curveButton->setLookAndFeel (nullptr);
    valueBox.setLookAndFeel (nullptr);
    label.setLookAndFeel (nullptr);
}

void ZuModulatableNumbBox2::setAttachments (juce::AudioProcessorValueTreeState& tree, juce::String paramId)
{
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, paramId, valueBox);
    attachment = std::move (fresh);
    valueBox.paramID = paramId;
    modKnob1.setAttachments (tree, paramId + "_modsrc1", paramId + "_moddep1");
    modKnob2.setAttachments (tree, paramId + "_modsrc2", paramId + "_moddep2");

    // The toggle's parameter is the main id plus _exp, and it is bound only if the toggle was
    // requested beforehand. Binding the slider also installs the parameter's own text function, so
    // the dry/wet one has to be put back afterwards.
    if (curveFlag && curveButton != nullptr)
    {
        auto toggle = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, paramId + "_exp", *curveButton);
        curveAttachment = std::move (toggle);
        curveButtonClicked();   // the bound state may differ from the toggle's old one
    }
}

void ZuModulatableNumbBox2::setCurveButtonFlag()
{
    // Later calls do nothing, so a toggle that is already bound is not replaced.
    if (curveButton != nullptr)
        return;
    curveFlag = true;
    curveButton = std::make_unique<juce::TextButton>();
    addAndMakeVisible (*curveButton);
    curveButton->setButtonText ("expcurve");
    curveButton->setLookAndFeel (&curveLook.get());
    // A click has to flip the toggle state itself, because the text function reads that state when
    // it formats the value.
    curveButton->setClickingTogglesState (true);
    curveButton->setTooltip (curveTooltip);
    curveButton->getProperties().set ("fontsize", 0.8);
    // Besides colouring the new toggle, this resets the value box's background and the slot
    // outlines to theme colours, so custom ones have to be applied after setCurveButtonFlag.
    colorMapping();
    // The attachment sets the state with a click message, so host changes and presets flip the
    // text as a click does.
    curveButton->onClick = [this] { curveButtonClicked(); };
    // Gives the box its dry/wet text at once, even if no parameter is bound yet; the layout is
    // then redone to place the toggle.
    curveButtonClicked();
    resized();
}

juce::String ZuModulatableNumbBox2::dryWetText (double value, bool exponential, const VantorTables& t)
{
    int dry = 0, wet = 0;
    if (exponential)
    {
        // The two sides come from separate tables and are each rounded down, so they need not add
        // up to 100. The dry side is looked up at 1 - value, the wet side at value.
        dry = (int) std::floor (100.0 * t.table[VantorTables::sqrtCurve] ((float) (1.0 - value)));
        wet = (int) std::floor (100.0 * t.table[VantorTables::pow15Floored] ((float) value));
    }
    else
    {
        // Dry is derived from the rounded wet figure, so the pair adds up to 100: a value of 0.3
        // reads 70 / 30.
        wet = juce::roundToInt (100.0 * value);
        dry = 100 - wet;
    }
    return juce::String (dry) + " / " + juce::String (wet);
}

void ZuModulatableNumbBox2::curveButtonClicked()
{
    if (curveButton == nullptr)
        return;
    // The toggle state is read on each call rather than captured, so the text follows the toggle
    // and a repaint is enough to show a change. Without a toggle this function is not installed.
    valueBox.textFromValueFunction = [this] (double v)
    {
        return dryWetText (v, curveButton != nullptr && curveButton->getToggleState(), *tables);
    };
    valueBox.repaint();
}

void ZuModulatableNumbBox2::setValue (int index, float value)
{
    // The numbering differs from ZuModulatableKnob::setKnobVal: depths come first (1, 2), then
    // sources (3, 4). Index 2 is the second slot's depth here but the first slot's source there.
    // Other indices are ignored.
    switch (index)
    {
        case 0: valueBox.setValue (value, juce::sendNotificationSync); break;
        case 1: modKnob1.setValue (value); break;
        case 2: modKnob2.setValue (value); break;
        case 3: modKnob1.setSrcVal (value); break;
        case 4: modKnob2.setSrcVal (value); break;
        default: break;
    }
}

void ZuModulatableNumbBox2::initKnobUnit (float value)
{
    // Notifies synchronously, so a bound parameter has the new value before the slots are reset.
    valueBox.setValue (value, juce::sendNotificationSync);
    modKnob1.reset();
    modKnob2.reset();
}

void ZuModulatableNumbBox2::setLabelSetting (float fontSize, juce::String fontFace, juce::Justification justification,
                                             juce::Colour bg, juce::Colour text)
{
    label.getProperties().set ("fontsize", fontSize);
    label.getProperties().set ("fontface", fontFace);
    label.setJustificationType (justification);
    label.setColour (juce::Label::backgroundColourId, bg);
    label.setColour (juce::Label::textColourId, text);
}

// Reapplies the theme roles to the box, the toggle and the slot outlines. The slot backgrounds are
// not touched here; they follow setBgColor.
void ZuModulatableNumbBox2::colorMapping()
{
    valueBox.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (popupBg));
    valueBox.setColour (juce::Slider::backgroundColourId, themeColour (boxBgRole));
    valueBox.setColour (juce::Slider::textBoxTextColourId, themeColour (boxTextRole));
    valueBox.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (boxTextBgRole));
    valueBox.setColour (juce::Slider::thumbColourId, themeColour (highlightRole).withAlpha (0.15f));
    valueBox.setColour (juce::Slider::trackColourId, themeColour (boxTextBgRole));
    valueBox.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff000000));
    valueBox.setColour (juce::Slider::textBoxHighlightColourId, themeColour (highlightRole));

    if (curveButton != nullptr)
    {
        // The background is passed as text in a property, and setBgColor writes the same property
        // to keep the two in step.
        curveButton->getProperties().set ("bgcolor", bgColor.toString());
        curveButton->setColour (juce::TextButton::buttonOnColourId, themeColour (toggleOnRole).darker (0.2f));
        curveButton->setColour (juce::TextButton::textColourOnId, juce::Colour (toggleOnText));
        curveButton->setColour (juce::TextButton::buttonColourId, themeColour (toggleOffRole).darker (1.5f));
        curveButton->setColour (juce::TextButton::textColourOffId, themeColour (toggleOffRole).brighter (0.2f));
    }
    modKnob1.setOutlineColor (themeColour (slotOutlineRole));
    modKnob2.setOutlineColor (themeColour (slotOutlineRole));
    repaint();
}

void ZuModulatableNumbBox2::handleKnobColorMap (int skin)
{
    skinMode = skin;
    colorMapping();
    // Goes through setBgColor so that the slots, the toggle's property and the stored colour take
    // on the new theme colour as well as the box.
    setBgColor (themeColour (boxBgRole));
    setLabelSetting (0.95f, "SemiBold", juce::Justification::centredLeft, themeColour (boxBgRole), themeColour (captionTextRole));
}

void ZuModulatableNumbBox2::setBgColor (juce::Colour const& c)
{
    bgColor = c;
    valueBox.setColour (juce::Slider::backgroundColourId, c);
    modKnob1.setBgColor (c);
    modKnob2.setBgColor (c);
    if (curveButton != nullptr)
        curveButton->getProperties().set ("bgcolor", c.toString());
    repaint();
}

void ZuModulatableNumbBox2::setModknobOutlineColor (juce::Colour c)
{
    modKnob1.setOutlineColor (c);
    modKnob2.setOutlineColor (c);
}

void ZuModulatableNumbBox2::resize_guiBounds()
{
    // The stacked arrangement is told whether a toggle exists, so that it can allow for one; the
    // side arrangement takes only the column fraction.
    const auto l = stacked ? ModSlotBoxLayout::stacked (getWidth(), getHeight(), curveButton != nullptr)
                           : ModSlotBoxLayout::side (getWidth(), getHeight(), slotColumnFraction);
    label.setBounds (l.caption);
    valueBox.setBounds (l.valueBox);
    modKnob1.setBounds (l.slot1);
    modKnob2.setBounds (l.slot2);
    if (curveButton != nullptr)
        curveButton->setBounds (l.curveToggle);
}
