#pragma once

#include "gui/modulation/ModSrcIdAndText.h"
#include "gui/modulation/ModSrcList.h"
#include "gui/foundation/Vantor_ColorTheme.h"
#include "gui/lookandfeel/ZuCLAF_ModKnob.h"
#include "gui/modulation/modSrcInfo.h"
#include "dsp/Scurve.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** One modulation slot of a modulatable control: a small depth knob (the slot's "_moddep"
    parameter) that shows the slot's source (its "_modsrc" parameter) as a one-character label
    and as the colour of its depth track. A source is assigned by dropping a source code on the
    slot or by choosing it from the right-click menu.

    Once inside the editor the slot links to the editor's three shared values: a refresh redraws
    it, a source-setting change relabels the pressure and wheel sources, and while the
    highlighted source is this slot's source its marker blinks. Display updates never change
    sound state: only "Clear" (or reset()) zeroes the depth. Message thread only. */
class FxModKnob : public juce::Component,
                  public juce::DragAndDropTarget,
                  public juce::MultiTimer,
                  public juce::Value::Listener
{
public:
    /** The depth knob: a right press opens the slot's source menu, and a drag snaps to +0.5. */
    class PopupSlider : public juce::Slider
    {
    public:
        PopupSlider() : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox) {}
        void mouseDown (const juce::MouseEvent&) override;
        double snapValue (double attemptedValue, DragMode) override;
    };

    FxModKnob();
    ~FxModKnob() override;

    /** Binds the slot to its source parameter and its depth parameter. */
    void setAttachments (juce::AudioProcessorValueTreeState&, juce::String sourceParamId, juce::String depthParamId);
    /** Depth and source 0; both parameters follow. */
    void reset();
    void setValue (float depth);
    void setSrcVal (double sourceNumber);
    void setBgColor (juce::Colour);
    void setOutlineColor (juce::Colour);
    void setLnf (int);
    void updateModTargetDisp();
    void checkModSrcSelState();
    void openPopupMenu (const juce::MouseEvent&);

    /** What a chosen menu item does: 1 "Clear" (source and depth 0), 2..24 source id - 1;
        0 (dismissed) and anything else change nothing. */
    void applyMenuResult (int itemId);

    /** The slot's source number, 0 when it holds none or a number outside the list. */
    int getSourceNumber() const;

    /** The source menu: "Clear" and one submenu per source group. */
    static juce::PopupMenu createSourceMenu();
    /** The depth as the value pop-up shows it: "+37 %", "0 %", "-1 %". */
    static juce::String depthText (double depth, const Scurve&);

    //== juce::Component
    void paint (juce::Graphics&) override;
    void resized() override;
    void enablementChanged() override;
    void parentHierarchyChanged() override;

    //== juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    void valueChanged (juce::Value&) override;
    void timerCallback (int timerID) override;

    enum TimerId { markerTimer = 1, afterDropTimer = 3 };
    static constexpr int markerFirstMs = 10, markerBlinkMs = 350, afterDropMs = 50;
    static constexpr juce::uint32 dragHoverColour = 0xff202020;

private:
    /** Links the three editor values, once, when an editor is an ancestor. */
    bool tryLinkEditorValues();
    void highlightChanged();
    void setIndicator (int);
    bool isVisibleInEditor() const;

    juce::SharedResourcePointer<ModSrcIdAndText> dropCodes;
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::SharedResourcePointer<ZuCLAF_ModKnob> knobLook, knobLook2;
    juce::SharedResourcePointer<modSrcInfo> highlightCodes;
    juce::SharedResourcePointer<Scurve> scurve;

public:
    int slotIndex = 0;             // position in the owning control, written by the owner
private:
    int colourSet = 0;
    bool linked = false;
    int skinMode = 0;
    double velocityOffset = 0.033;

public:
    PopupSlider modKnob;           // the depth knob; owners switch its value pop-up
private:
    juce::Slider srcSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };   // never shown: carries the source number for its attachment

    juce::Colour bgColor { 0xff000000 }, outlineColor { 0xff909090 }, valueDispBgColor { 0xff252525 };
    std::array<juce::Colour, ModSrcList::numGroups> groupColours {};

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> depthAttachment, sourceAttachment;

    juce::Value refreshValue, sourceSettingValue, highlightValue;
    std::array<juce::String, ModSrcList::numSources> labels;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FxModKnob)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModKnob)
};
