#pragma once

#include "gui/foundation/ShownInPanelWatcher.h"
#include "gui/foundation/ZuCLAF_Base.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"

/** The common part of the chorus, flanger and phaser panels: a header image over the controls
    holding the unit's name and its LFO rate. The image is built by timer 0, never in paint, so a
    burst of changes redraws it once. A panel that is not shown does not draw: the request waits
    and is drawn as soon as the panel shows, instead of a timer firing on in the background. */
class RackFxModHeaderPanel : public ZuMidiFxPanelBase
{
public:
    RackFxModHeaderPanel (const juce::String& headerTitle, const juce::String& unitTitle, double widthFactor);
    ~RackFxModHeaderPanel() override;

    /** Renders the image at the display scale: the name and the text while powered on, only
        the card while off. */
    void createDispImg (juce::String text);

    void timerCallback (int timerId) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

    static constexpr int headerTimerId = 0;

    juce::Rectangle<float> dispArea;
    juce::Image dispImage;
    juce::String dispText;          // the value the header image shows now
    int dispImageBuilds = 0;        // header images built so far

protected:
    /** The value the header shows now. */
    virtual juce::String headerValueText() = 0;

    void requestHeader (int delayMs) { startTimer (headerTimerId, delayMs); }
    void paintHeader (juce::Graphics&);

    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> toggleLook;

private:
    juce::String headerTitle;
    juce::CriticalSection dispImageLock;
    bool headerPending = false;
    ShownInPanelWatcher shownWatcher;

    static constexpr int shownDelayMs = 10;
    static constexpr juce::uint32 valueTextColour = 0xffc0c0c0;
    static constexpr float imgCorner = 6.0f, imgPad = 0.03f, imgValueShare = 0.6f, imgTitleInset = 0.035f, imgTitleFont = 0.78f,
                           imgValueWidth = 0.7f, imgValueFont = 0.75f, titleAlpha = 0.8f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackFxModHeaderPanel)
};
