/*
 * Asks in a call-out box whether a preset file may be overwritten and hands the answer to a
 * function. A button's index in the array is at once its caption index, its layout slot and its
 * answer code, so these orders must change together. resized() computes the text box and the
 * button slots, and paint() relies on that text box. A click runs exitWndw(), which reports the
 * code and then dismisses the box.
 */
#include "gui/browser/ZuOverWritePresetWndw2.h"

#include "gui/foundation/PresetFormWidgets.h"

namespace
{
// The question's box and the button zone below it; side margins are fractions of the height.
constexpr float textSideFactor = 0.15f, textTopFactor = 0.21f, textHeightFactor = 0.155f;
constexpr float zoneInsetFactor = 0.26f, zoneSideFactor = 0.1f, buttonDropFactor = 0.1f;
constexpr float buttonWidthFactor = 0.435f;
constexpr float fontFactor = 0.91f, minTextScale = 0.1f;
constexpr const char* buttonTexts[] = { "Overwrite", "Save as new" };
} // namespace

ZuOverWritePresetWndw2::ZuOverWritePresetWndw2 (Answer onAnswer, juce::String fileName,
                                                juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4,
                                                juce::Colour c5, juce::Colour c6)
    : name (std::move (fileName)), background (c1), text (c2), button (c3), buttonOn (c4), buttonText (c5),
      buttonTextOn (c6), answer (std::move (onAnswer))
{
    for (int id = 0; id < (int) buttons.size(); ++id)
    {
        auto& b = buttons[(size_t) id];
        addAndMakeVisible (b);
        b.setButtonText (buttonTexts[id]);
        b.setLookAndFeel (&buttonLook.get());
        b.setColour (juce::TextButton::buttonOnColourId, buttonOn);
        b.setColour (juce::TextButton::buttonColourId, button);
        b.setColour (juce::TextButton::textColourOffId, buttonText);
        b.setColour (juce::TextButton::textColourOnId, buttonTextOn);
        // Without a command manager the button merely stores the id, which exitWndw() reads back
        // through getCommandID().
        b.setCommandToTrigger (nullptr, id, false);
        b.onClick = [this, &b] { exitWndw (&b); };
    }
}

ZuOverWritePresetWndw2::~ZuOverWritePresetWndw2()
{
    // A component does not own its look and feel, so the buttons let go of the shared one while it
    // still exists.
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

juce::String ZuOverWritePresetWndw2::getQuestion() const
{
    return "\"" + name + "\" " + message;
}

void ZuOverWritePresetWndw2::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (text);
    // The font follows the text box height; a long file name stays on one line and is squeezed to
    // as little as a tenth of its width.
    g.setFont (juce::Font ("Medium", 12.0f, juce::Font::bold).withPointHeight (fontFactor * (float) textBox.getHeight()));
    g.drawFittedText (getQuestion(), textBox, juce::Justification::centred, 1, minTextScale);
}

void ZuOverWritePresetWndw2::calcGuiBaseStuff()
{
    const int w = getWidth(), h = getHeight();

    const int side = (int) (textSideFactor * (float) h);
    textBox = { side, (int) (textTopFactor * (float) h), juce::jmax (0, w - 2 * side),
                juce::jmax (0, (int) (textHeightFactor * (float) h)) };

    // At 405 x 210 the text box is 31, 44, 343 x 32 and ends at 76, so the zone starts at 77 and
    // is 132 high. An inset of 34 leaves 64 for the buttons.
    const int zoneTop = juce::jmin (textBox.getBottom() + 1, h - 1);
    const int zoneHeight = juce::jmax (0, h - 1 - (textBox.getBottom() + 1));
    const int inset = (int) (zoneInsetFactor * (float) zoneHeight);
    const int innerHeight = juce::jmax (0, zoneHeight - 2 * inset);
    const int innerLeft = (int) (zoneSideFactor * (float) w);
    const int innerWidth = juce::jmax (0, w - 2 * innerLeft);
    // The drop comes off the top only, leaving the bottom edge in place: 64 high gives a drop of
    // 6, so the buttons get 58.
    const int drop = juce::jmin ((int) (buttonDropFactor * (float) innerHeight), innerHeight);

    const juce::Rectangle<int> inner (innerLeft, zoneTop + inset + drop, innerWidth, innerHeight - drop);
    buttonSlots = PresetFormWidgets::buttonSlots (inner, (int) (buttonWidthFactor * (float) innerWidth), inner.getHeight());
}

void ZuOverWritePresetWndw2::resized()
{
    calcGuiBaseStuff();

    // Slot j places button j, so there must be no more slots than buttons.
    for (int j = 0; j < buttonSlots.getNumRectangles(); ++j)
        buttons[(size_t) j].setBounds (buttonSlots.getRectangle (j));
}

// A null button closes the box without giving an answer.
void ZuOverWritePresetWndw2::exitWndw (juce::Button* b)
{
    // The owner hears the answer first: the box deletes this window once it has closed.
    if (b != nullptr && answer != nullptr)
        answer (b->getCommandID());

    // This window is still used after the handler returns, so the handler must not delete it.
    PresetFormWidgets::dismissCallOut (*this);
}
