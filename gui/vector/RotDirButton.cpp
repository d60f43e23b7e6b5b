/*
 * Styles and places the two direction buttons of a selector row whose value sits in valueSlider.
 * The base class supplies the buttons and the slider, while this class adds the look, the colours
 * and a layout in which the buttons touch. The constructor sets starting colours that colorMapping
 * later replaces.
 */
#include "gui/vector/RotDirButton.h"

namespace
{
constexpr juce::uint32 rowBg = 0xff262626, offOutline = 0xff404040, initialTextOff = 0xff555555;
constexpr float buttonShare = 0.47f;
} // namespace

RotDirButton::RotDirButton()
    : ZuSelectorRow ({ "1", "2" })
{
    valueSlider.setName ("ClockType");
    for (auto* b : buttons)
    {
        b->setLookAndFeel (&look.get());
        b->getProperties().set ("fontsize", 0.9);
        b->setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent));
        b->setColour (juce::TextButton::buttonColourId, themeColour (Theme::controlBg));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (initialTextOff));
        b->setColour (juce::TextButton::textColourOnId, themeColour (Theme::accent));
        b->setTooltip ("Sets the rotation direction");
    }
}

RotDirButton::~RotDirButton()
{
    // Stopped first, so that no poll arrives while the row is being taken apart.
    stopTimer (pollTimer);
    // The buttons belong to the base class and outlive the look held by this class, so they must
    // drop it here or they would be left pointing at a look that may be gone.
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
}

void RotDirButton::initialize()
{
    valueSlider.setValue (0.0, juce::sendNotificationSync);
}

void RotDirButton::colorMapping()
{
    for (auto* b : buttons)
    {
        b->getProperties().set ("bgcolor", juce::Colour (rowBg).toString());
        b->setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent));
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (offOutline));
        b->setColour (juce::TextButton::textColourOffId, themeColour (Theme::accent).withAlpha (0.7f));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (rowBg));
    }
    repaint();
}

void RotDirButton::resized()
{
    const auto b = getLocalBounds().reduced (2);
    const int w = juce::jmax (0, b.getWidth()), h = juce::jmax (0, b.getHeight());
    const int bw = (int) (buttonShare * (float) w);
    // Centres the pair, less two spare pixels. With w = 110 each button is 51 wide and the offset
    // is (110 - 102 - 2) / 2 = 3, so they span 3 to 54 and 54 to 105 with no gap between them.
    const int x0 = b.getX() + (int) (0.5f * (float) (w - 2 * bw - 2));
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (x0 + i * bw, b.getY(), bw, h);
}
