#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The geometry the two modulatable-knob looks share: where the knob sits in its widget, its
    pointer, the modulation rings of up to three slots, the caption band and the end labels of a
    bipolar knob. Plain numbers in, plain numbers out, so each rule can be checked on its own.

    Angles are radians clockwise from twelve o'clock. The knob's own arc always runs from
    arcStart to arcEnd (270 degrees through the top); rings never leave it, whatever rotary
    parameters the slider has. */
class KnobArcGeometry
{
public:
    KnobArcGeometry() = delete;

    static constexpr double arcStart = 1.25 * juce::MathConstants<double>::pi;
    static constexpr double arcEnd = 2.75 * juce::MathConstants<double>::pi;

    struct Frame
    {
        float cx, cy;           ///< centre of the knob, pixels
        float radius;           ///< rim radius R, pixels
        float pointerLength;    ///< 0.53 R
        float pointerWidth;     ///< 0.23 R
        int captionHeight;      ///< height of the caption band below the knob
    };

    /** The knob in a w x h widget: centred horizontally, 2 pixels from the top, nudged down a
        little in a tall widget. Sizes of 4 pixels or less give a radius of 0. */
    static Frame frame (float w, float h);

    /** The pointer's angle; a proportion outside 0..1 (or not finite) is held at the ends. */
    static double valueAngle (float proportion, float rotaryStart, float rotaryEnd);

    //==============================================================================
    enum class Layout { twoRings, threeRings };

    /** Three rings only on a knob flagged for them that actually has a third depth. */
    static Layout layout (int isThreeMod, double thirdDepth);
    /** Ring thickness from the width the framework hands the look, never under 1 pixel. */
    static float ringThickness (Layout, float width);
    /** Ring radius as a factor of R, slot 1 to 3 (outermost first). */
    static float ringRadiusFactor (int slot, Layout);

    enum class Shade { plain, darker, brighter };

    struct RingArc
    {
        double from, to;
        Shade shade;
    };

    struct RingArcs
    {
        std::array<RingArc, 2> arcs {};
        int count = 0;
    };

    /** The arcs of one slot from the value angle theta: a unipolar source runs one arc by its
        depth (clockwise for a positive depth), a bipolar one both ways, its lower half darker.
        A depth of 0 gives none; ends are held within the knob's arc. */
    static RingArcs ringArcs (double theta, double depth, bool bipolarSource);

    static juce::Colour shaded (juce::Colour, Shade);

    //==============================================================================
    /** Top of the caption area: half-way between bodyFactor x bodyBottom and the widget's bottom,
        plus extra. */
    static int captionTop (float h, float bodyBottom, float bodyFactor, int extra);

    /** The band of the end labels of the pulse-width knob and of the flat knob. */
    static juce::Rectangle<int> lowerEndLabelBand (float w, float h);

    struct EndLabels
    {
        juce::Rectangle<int> area;
        const char* left;
        const char* right;
        float heightFactor;
    };

    /** The end labels of a bipolar knob, by its name: "L"/"R" for "Pan", "10"/"90" for "PW",
        "-"/"+" for any other. */
    static EndLabels endLabels (float w, float h, const Frame&, const juce::String& name);

    //==============================================================================
    /** Enabled and named: a knob still called "----" is not assigned yet. */
    static bool isActive (const juce::Slider&);

    /** The pointer bar, 0.04 R to 0.57 R out from the centre, turned to theta. */
    static juce::Path pointer (const Frame&, double theta);

    /** Draws the rings of the slider's modulation slots (the "Mod1".."Mod3" depths, "polindexN"
        polarities and "modNtrkcolor" colours). */
    static void drawRings (juce::Graphics&, const juce::Slider&, const Frame&, double theta,
                           float width);

    /** What both knob looks read from the slider before they draw. */
    struct PaintState
    {
        float w, h;        ///< the widget's size
        Frame f;
        double theta;      ///< the value angle
        bool active;       ///< see isActive
        bool hover;        ///< the mouse is over an enabled knob
        bool centred;      ///< bipolar ("iscenter")
    };

    static PaintState paintState (const juce::Slider&, float proportion, float rotaryStart, float rotaryEnd);

    /** The knob's 1-pixel rim in the slider's outline colour and, on an active knob, its rings. */
    static void drawRimAndRings (juce::Graphics&, const juce::Slider&, const PaintState&, float width);

    static constexpr auto unassignedName = "----";
};
