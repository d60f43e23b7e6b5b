/*
 * Offers two drop-down lists of semitone counts, each under its label, and ties them to two
 * parameters. The constructor fills the lists, and this must come before setAttachment, because
 * the attachments translate between parameter value and list position. The rounded frame is built
 * in resized, and updateDrawable hands it on with the current colour, so both a new size and a new
 * skin pass through there.
 */
#include "gui/shell/PbRangePanel.h"

namespace
{
constexpr float frameCorner = 2.0f;
constexpr float topFactor = 0.05f;        // space above the labels, of the inner height
constexpr float rowFactor = 0.5f;         // label row and box row, of the rest
constexpr float columnFactor = 0.48f;     // of the inner width
constexpr float labelTextAlpha = 0.55f;
constexpr float labelTextAlphaAtStart = 0.6f;
} // namespace

PbRangePanel::PbRangePanel()
{
    frameDrawables.addTo (*this);
    panelBgColor = themeColour (Vantor_ColorTheme::bottomBg);

    for (auto [label, text] : { std::pair { &lowerLabel, "PB -" }, std::pair { &upperLabel, "PB +" } })
    {
        addAndMakeVisible (*label);
        label->setLookAndFeel (&labelLook.get());
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        label->getProperties().set ("fontsize", 0.65f);
        label->getProperties().set ("fontface", "Medium");
        label->setInterceptsMouseClicks (false, false);
    }

    for (auto* box : { &lowerBox, &upperBox })
    {
        addAndMakeVisible (*box);
        box->setLookAndFeel (&menuLook.get());
        box->getProperties().set ("fontsize", 0.6f);
        box->getProperties().set ("fontface", "Medium");
        box->getProperties().set ("arrowsize", 0.2f);
        // Item ids are one above the semitones, since a ComboBox keeps id 0 for "nothing
        // selected": "0" has id 1 and "48" has id 49. The attachment spreads the 49 positions
        // evenly over the parameter's normalised range, so "12" stands for 0.25.
        for (int semitones = 0; semitones <= maxRange; ++semitones)
            box->addItem (juce::String (semitones), semitones + 1);
        box->setTooltip ("Sets the range of the pitchbend");
    }

    applyColours();
    // Must follow applyColours, which sets the text to 0.55 alpha; the 0.6 set here lasts until
    // the next colorMapping.
    for (auto* label : { &lowerLabel, &upperLabel })
        label->setColour (juce::Label::textColourId,
                          themeColour (Vantor_ColorTheme::accent).withAlpha (labelTextAlphaAtStart));
}

PbRangePanel::~PbRangePanel()
{
    while (! attachments.isEmpty())
        attachments.removeLast();

    // The shared looks are declared after the labels and boxes and so are destroyed before them;
    // no component may still point to one by then.
    for (auto* c : std::initializer_list<juce::Component*> { &lowerLabel, &upperLabel, &lowerBox, &upperBox })
        c->setLookAndFeel (nullptr);
}

void PbRangePanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // The old attachments go first, so a box is never tied to two parameters' attachments at once.
    while (! attachments.isEmpty())
        attachments.removeLast();

    for (auto [box, suffix] : { std::pair { &lowerBox, "lo" }, std::pair { &upperBox, "hi" } })
    {
        const auto id = juce::String ("pbrange_") + suffix;
        // If the parameter does not exist, its box stays unbound and the other is still handled.
        if (state.getParameter (id) == nullptr)
            continue;

        attachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, id, *box));
        box->paramID = id;
    }
}

void PbRangePanel::applyColours()
{
    panelBgColor = themeColour (Vantor_ColorTheme::bottomBg);
    const auto boxBg = themeColour (Vantor_ColorTheme::rackBg);
    const auto text = themeColour (Vantor_ColorTheme::accent);

    for (auto* label : { &lowerLabel, &upperLabel })
    {
        label->setColour (juce::Label::backgroundColourId, boxBg);
        label->setColour (juce::Label::textColourId, text.withAlpha (labelTextAlpha));
    }

    for (auto* box : { &lowerBox, &upperBox })
    {
        // The background is stored as text in a property as well as set as a colour, and both must
        // change together.
        box->getProperties().set ("bgcolor", boxBg.toString());
        box->setColour (juce::ComboBox::backgroundColourId, boxBg);
        box->setColour (juce::ComboBox::textColourId, text);
        box->setColour (juce::ComboBox::arrowColourId, juce::Colours::transparentBlack);
        box->setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    }
}

void PbRangePanel::colorMapping()
{
    applyColours();
    updateDrawable();
    repaint();
}

void PbRangePanel::updateDrawable()
{
    frameDrawables.update (frame, themeColour (Vantor_ColorTheme::rackBg));
}

void PbRangePanel::paint (juce::Graphics& g)
{
    g.fillAll (panelBgColor);
}

void PbRangePanel::resized()
{
    const int W = getWidth(), H = getHeight();

    frame.clear();
    frame.addRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (0, W - 4), (float) juce::jmax (0, H - 4), frameCorner);

    // Splits the height into a label row and a box row. At 120 x 94, e is 90, f is 4 and row is
    // 43: the labels sit at y 8, 38 high, and the boxes at y 49, 39 high.
    const int e = juce::jmax (0, H - 4);
    const int f = juce::jmin ((int) std::floor (topFactor * (float) e), e);
    const int row = juce::jmin (e - f, (int) std::floor (rowFactor * (float) (e - f)));
    const int m = W - 10;
    const int a = juce::jmin ((int) std::floor (columnFactor * (float) m), m);
    // The right column is never wider than the left nor than the space remaining. At a width of
    // 120, both are 52 wide, at x 5 and x 63. Very small panels give negative sizes here, which
    // nonNegative turns into 0.
    const int b = juce::jmin (m - a, a);
    const auto nonNegative = [] (int v) { return juce::jmax (0, v); };

    lowerLabel.setBounds (5, f + 4, nonNegative (a), nonNegative (row - 5));
    upperLabel.setBounds (m - b + 5, f + 4, nonNegative (b), nonNegative (row - 5));
    lowerBox.setBounds (lowerLabel.getX(), f + 2 + row, nonNegative (b), nonNegative (row - 4));
    upperBox.setBounds (upperLabel.getX(), f + 2 + row, nonNegative (b), nonNegative (row - 4));

    updateDrawable();
}
