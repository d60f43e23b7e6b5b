/*
 * Offers a start-phase box and, for units after the first, a button that links the phase and hides
 * the box. The constructor styles both controls, but the button becomes a visible child in
 * setAttachments, once the unit index is known. From then on linkButtonClicked derives the box's
 * visibility from the toggle, whether a click or a parameter change moved it. initialize works
 * through the same notifications, so box, button and parameters stay together.
 */
#include "gui/vector/PhasePanel.h"

#include "gui/osc/OscStripStyle.h"
#include "gui/vector/VecOscTexts.h"

namespace
{
constexpr float labelFontSize = 0.79f, boxFontSize = 0.74f;
// The upper end of the range, not a count: whole steps from 0 to 361 give 362 values, and 0 is the
// one shown as "Rnd".
constexpr int phaseSteps = 361;
} // namespace

PhasePanel::PhasePanel()
{
    panelBgColor = themeColour (Theme::controlBg);
    const auto role = [this] (int r) { return themeColour (r); };

    OscStripStyle::caption (*this, phaseLabel, labelLook.get(), "Phase", labelFontSize, role);
    phaseLabel.setColour (juce::Label::backgroundColourId, themeColour (Theme::sectionBg));

    OscStripStyle::phaseBox (*this, phaseBox, numbBoxLook.get(), boxFontSize, knobVelocityOffset, role);
    phaseBox.setRange (0.0, phaseSteps, 1.0);
    phaseBox.setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);   // it drags either way
    phaseBox.getProperties().set ("maxval", phaseSteps);
    phaseBox.textFromValueFunction = VecOscTexts::phase;

    linkButton.setButtonText ("Link");
    linkButton.setClickingTogglesState (true);
    linkButton.setLookAndFeel (&linkLook.get());
    linkButton.setTooltip ("Linked to the Osc1 phase value");
    linkButton.onClick = [this] { linkButtonClicked(); };
    linkColours();
}

PhasePanel::~PhasePanel()
{
    phaseAttachment.reset();
    linkAttachment.reset();
    // The list type is spelled out because the three pointers have different types, from which the
    // loop could not deduce a common one.
    for (auto* c : std::initializer_list<juce::Component*> { &phaseLabel, &phaseBox, &linkButton })
        c->setLookAndFeel (nullptr);
}

void PhasePanel::setAttachments (juce::AudioProcessorValueTreeState& state, int index)
{
    unitIndex = index;
    const auto prefix = "vec_osc" + juce::String (index + 1);

    const auto phaseId = prefix + "_ph";
    auto freshPhase = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, phaseId, phaseBox);
    phaseAttachment = std::move (freshPhase);
    phaseBox.paramID = phaseId;
    // Set again because the attachment has just put the parameter's own text function in place of
    // the one from the constructor.
    phaseBox.textFromValueFunction = VecOscTexts::phase;

    // Index 0 is oscillator 1, the source the others link to, so it gets no button and no link
    // parameter.
    if (index > 0)
    {
        addAndMakeVisible (linkButton);
        linkColours();
        const auto linkId = prefix + "_phlink";
        auto freshLink = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, linkId, linkButton);
        linkAttachment = std::move (freshLink);
        linkButton.paramID = linkId;
    }
    // A link parameter that already matches the button causes no click, so the box's visibility is
    // set here in any case. For unit 0 the call does nothing and the box stays visible.
    linkButtonClicked();
    resized();
}

void PhasePanel::initialize()
{
    phaseBox.setValue (0.0, juce::sendNotificationSync);
    // If the link was off, this also runs linkButtonClicked, which hides the box just reset.
    if (unitIndex > 0)
        linkButton.setToggleState (true, juce::sendNotificationSync);
}

void PhasePanel::linkButtonClicked()
{
    // The attachment reports host, preset and undo changes as clicks, so the box follows them.
    if (unitIndex > 0)
        phaseBox.setVisible (! linkButton.getToggleState());
}

void PhasePanel::resized()
{
    const auto inner = getLocalBounds().reduced (1);
    const int w = juce::jmax (0, inner.getWidth()), h = juce::jmax (0, inner.getHeight());
    const int f = juce::jmin (w, (int) (labelShare * (float) w));
    // A one-pixel gap after the caption, which drops to 0 when no width is left.
    const int d = juce::jmin (1, w - f);
    const int e = w - f - d;
    const int boxW = juce::jmin (e, (int) (boxShare * (float) e));
    phaseLabel.setBounds (inner.getX(), inner.getY(), f, h);
    phaseBox.setBounds (inner.getX() + f + d, inner.getY(), boxW, h);

    const int e2 = e - boxW;
    // The shares apply to what remains at each step, not to the full width. With w = 200 the
    // caption takes 60, the gap 1 and the box 62 of the remaining 139. Of the last 77, 11 are a
    // gap and 6 are trimmed at the right, so the button runs from 134 to 194 inside the strip.
    const int l = juce::jmin (e2, (int) (linkGapShare * (float) e2));
    const int e3 = e2 - l;
    linkButton.setBounds (inner.getX() + f + d + boxW + l, inner.getY() + 1,
                          e3 - juce::jmin (e3, (int) (linkTrimShare * (float) e3)), juce::jmax (0, h - 2));
}

void PhasePanel::linkColours()
{
    const auto accent = themeColour (Theme::accent);
    // On and off swap roles: an accent face with background-coloured text when linked, accent text
    // on the background when not.
    linkButton.setColour (juce::TextButton::buttonOnColourId, accent.brighter (0.1f));
    linkButton.setColour (juce::TextButton::buttonColourId, themeColour (Theme::controlBg));
    linkButton.setColour (juce::TextButton::textColourOffId, accent.darker (0.5f));
    linkButton.setColour (juce::TextButton::textColourOnId, themeColour (Theme::controlBg));
}

void PhasePanel::colorMapping()
{
    panelBgColor = themeColour (Theme::controlBg);
    const auto role = [this] (int r) { return themeColour (r); };
    OscStripStyle::captionColours (phaseLabel, role);
    OscStripStyle::phaseBoxColours (phaseBox, role);
    // Comes after the shared box colours so that this outline is the one that holds.
    phaseBox.setColour (juce::Slider::textBoxOutlineColourId, themeColour (Theme::accent).darker (1.0f));
    linkColours();
    repaint();
}
