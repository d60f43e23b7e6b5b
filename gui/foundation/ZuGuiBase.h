#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ZuEditorHost;

/** The common base of the editor's panels and composite widgets: a component with a
    multi-timer for deferred and polled work, the listener interfaces through which a panel hears
    its own widgets, the shared colour theme read at the panel's colour-scheme index, the hooks the
    editor calls on every panel, and a few helpers (the panel menu, the overwrite call-out, the
    standard knob, note names). Message thread only.

    Colour hand-down: a parent copies its own skinMode into a child before it calls the child's
    colorMapping(); the child then takes every colour from the theme at that index. */
class ZuGuiBase : public juce::Component,
                  public juce::AsyncUpdater,
                  public juce::MultiTimer,
                  public juce::Slider::Listener,
                  public juce::Button::Listener,
                  public juce::ComboBox::Listener,
                  public juce::Value::Listener
{
public:
    ZuGuiBase();
    ~ZuGuiBase() override;

    //== hooks; the base does nothing in any of them unless said otherwise
    void timerCallback (int timerID) override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void valueChanged (juce::Value&) override;
    /** Stores the colour in baseColor and always calls updateCompColor(), changed or not. */
    virtual void setBaseColor (juce::Colour& colour);
    virtual void tryToGetDispSrcValue();
    /** The answer of the overwrite call-out: 0 "Overwrite", 1 "Save as new". */
    virtual void calloutBoxButtonIsClicked (int buttonId);
    /** Takes every colour from the theme at skinMode. */
    virtual void colorMapping();
    /** Switches the panel's value pop-ups on or off. */
    virtual void setPopupValDispState (bool on);
    /** Resets the panel's own parameters (the panel menu's "Initialize"). */
    virtual void panelInit();
    /** Re-colours the widgets that follow baseColor. */
    virtual void updateCompColor();
    /** Computes the child bounds. */
    virtual void resize_guiBounds();
    void handleAsyncUpdate() override;
    /** The standard rotary knob: added and shown here, named, with tooltip and look, continuous
        0..1 over 1.25 pi to 2.75 pi, no text box. `flag` and `component` play no part. */
    virtual void makePanelKnob (juce::Slider& slider, juce::LookAndFeel_V4& look, juce::String name,
                                juce::String tooltip, bool flag, juce::Component* component);

    //== helpers
    /** Shows the panel menu ("Initialize") at the button, sized from the enclosing editor. Nothing
        opens, and the button keeps its state, without an editor or with an editor of no size. */
    void openPanelMenu (juce::Button* button);

    /** Asks "Overwrite existing file?" in a call-out box pointing at the anchor, inside the
        enclosing editor; the answer comes back through calloutBoxButtonIsClicked. Without an
        editor nothing is shown. */
    void openOverWritePresetWndw (juce::Component& anchor);

    /** The name of MIDI note 0..127 with its octave numbered as the host running the plug-in
        numbers octaves. */
    juce::String getNoteStr (int note);

    /** The note name for a host as the framework describes it ("FruityLoops", "Reaper" ...):
        middle C (60) reads "C5" in the first, "C4" in the hosts that count from -1 and "C3" in
        every other host, an unknown one too. The sign stands before the name: "-C2". */
    static juce::String noteStrForHost (int note, const juce::String& hostDescription);

    /** The panel menu's one item. */
    static constexpr int panelInitMenuId = 5000;
    static juce::PopupMenu createPanelMenu();
    /** What the panel menu's answer does: panelInit() for "Initialize", nothing otherwise. */
    void panelMenuItemChosen (int result);

    /** The overwrite window's size for an editor of the given size. */
    static juce::Rectangle<int> overwriteWindowSize (juce::Rectangle<int> editorBounds);

    //== members, in the order their lifetimes nest
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::Colour baseColor { 0xffffffff };          // handed in by the owner through setBaseColor
    int skinMode = 0;                               // colour-scheme index 0..18 the theme is read at
    bool canDeleteFromRack = false;                 // rack-unit panels: offers "Delete This FX"
    double knobVelocityOffset = 0.033;              // velocity-drag offset of knobs and number boxes
    double sliderVelocityOffset = 0.041;            // the same for step and multi-value sliders
    juce::Colour panelBgColor { 0x00000000 };       // derived panels fill it from the theme

    /** The theme colour of a role at this panel's skin mode. */
    juce::Colour themeColour (int role) const noexcept { return theme->getColour (role, skinMode); }

protected:
    ZuEditorHost* findEditor() const;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ZuGuiBase)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuGuiBase)
};
