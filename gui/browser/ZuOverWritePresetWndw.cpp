#include "gui/browser/ZuOverWritePresetWndw.h"

#include "gui/foundation/ZuGuiBase.h"

namespace
{
// Layout, as fractions of the window's height (H) or width (W). The text's side margin comes
// from the height, so the text keeps its proportions in a wide window.
constexpr float textInsetFactor = 0.15f;      // of H
constexpr float textTopFactor = 0.21f;        // of H
constexpr float textHeightFactor = 0.155f;    // of H
constexpr float buttonMarginFactor = 0.26f;   // of the zone below the text
constexpr float buttonTrimFactor = 0.1f;      // of the button height, taken off the top
constexpr float sideMarginFactor = 0.1f;      // of W
constexpr float buttonWidthFactor = 0.435f;   // of the inner width

constexpr float messageFontFactor = 0.91f;    // of the text area's height, in points
constexpr float messageMinHorizontalScale = 0.1f;
} // namespace

ZuOverWritePresetWndw::ZuOverWritePresetWndw (ZuGuiBase& ownerPanel, juce::String messageText,
                                              juce::Colour background, juce::Colour text, juce::Colour button,
                                              juce::Colour buttonOn, juce::Colour buttonText,
                                              juce::Colour buttonTextOn)
    : ZuOverWritePresetWndw ([&ownerPanel] (int id) { ownerPanel.calloutBoxButtonIsClicked (id); }, std::move (messageText),
                             background, text, button, buttonOn, buttonText, buttonTextOn)
{
}

ZuOverWritePresetWndw::ZuOverWritePresetWndw (std::function<void (int)> answerHandler, juce::String messageText,
                                              juce::Colour background, juce::Colour text, juce::Colour button,
                                              juce::Colour buttonOn, juce::Colour buttonText,
                                              juce::Colour buttonTextOn)
    : message (std::move (messageText)),
      backgroundColour (background), textColour (text), buttonColour (button), buttonOnColour (buttonOn),
      buttonTextColour (buttonText), buttonTextOnColour (buttonTextOn),
      answered (std::move (answerHandler))
{
    const auto setUp = [this] (juce::TextButton& b, const char* caption, int answerId)
    {
        addAndMakeVisible (b);
        b.setButtonText (caption);
        b.setLookAndFeel (&buttonLook.get());
        b.setColour (juce::TextButton::buttonOnColourId, buttonOnColour);
        b.setColour (juce::TextButton::buttonColourId, buttonColour);
        b.setColour (juce::TextButton::textColourOffId, buttonTextColour);
        b.setColour (juce::TextButton::textColourOnId, buttonTextOnColour);
        // No command manager: the id only serves as the answer code.
        b.setCommandToTrigger (nullptr, answerId, false);
        b.onClick = [this, &b] { answer (b); };
    };

    setUp (overwriteButton, "Overwrite", overwriteAnswer);
    setUp (saveAsNewButton, "Save as new", saveAsNewAnswer);
}

ZuOverWritePresetWndw::~ZuOverWritePresetWndw()
{
    overwriteButton.setLookAndFeel (nullptr);
    saveAsNewButton.setLookAndFeel (nullptr);
}

void ZuOverWritePresetWndw::answer (juce::Button& button)
{
    // Found before the owner hears the answer: the owner may close things itself.
    juce::Component::SafePointer<juce::CallOutBox> box (findParentComponentOfClass<juce::CallOutBox>());

    if (answered)
        answered (button.getCommandID());

    if (box != nullptr)
        box->dismiss();
}

void ZuOverWritePresetWndw::mouseDown (const juce::MouseEvent&) {}

void ZuOverWritePresetWndw::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    if (textArea.isEmpty())
        return;

    g.setColour (textColour);
    g.setFont (juce::Font ("Medium", 1.0f, juce::Font::bold)
                   .withPointHeight ((float) textArea.getHeight() * messageFontFactor));
    g.drawFittedText (message, textArea, juce::Justification::centred, 1, messageMinHorizontalScale);
}

void ZuOverWritePresetWndw::resized()
{
    calcGuiBaseStuff();
    overwriteButton.setBounds (buttonAreas.getRectangle (0));
    saveAsNewButton.setBounds (buttonAreas.getRectangle (1));
}

void ZuOverWritePresetWndw::calcGuiBaseStuff()
{
    const auto w = getWidth(), h = getHeight();
    const auto truncated = [] (float factor, int size) { return (int) (factor * (float) size); };

    buttonAreas.clear();
    const auto inset = truncated (textInsetFactor, h);
    textArea = { inset, truncated (textTopFactor, h), juce::jmax (0, w - 2 * inset),
                 juce::jmax (0, truncated (textHeightFactor, h)) };

    const auto zoneTop = textArea.getBottom() + 1, zoneBottom = h - 1;
    const auto zone = juce::jmax (0, zoneBottom - zoneTop);
    const auto margin = truncated (buttonMarginFactor, zone);
    const auto buttonHeight = juce::jmax (0, zone - 2 * margin);
    const auto trim = juce::jmin (truncated (buttonTrimFactor, buttonHeight), buttonHeight);
    const auto top = juce::jmin (zoneTop, zoneBottom) + margin + trim;

    const auto side = truncated (sideMarginFactor, w);
    const auto inner = juce::jmax (0, w - 2 * side);
    const auto buttonWidth = juce::jmax (0, truncated (buttonWidthFactor, inner));

    // RectangleList merges rectangles that touch; add() would join two buttons in a narrow window.
    buttonAreas.addWithoutMerging ({ side, top, buttonWidth, buttonHeight - trim });
    buttonAreas.addWithoutMerging ({ side + inner - buttonWidth, top, buttonWidth, buttonHeight - trim });
}
