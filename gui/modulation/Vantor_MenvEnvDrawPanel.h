#pragma once

#include "gui/modulation/EnvControlPoint.h"
#include "gui/modulation/SustainPoint.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/foundation/ZuSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

class StepSeqData;

/** The drawn envelope of one multi-point envelope unit (0..2). The user adds (right click on
    empty space), converts and deletes (right click on a point) and drags points; the curve
    through them is sampled into a 1024-value table that goes to the engine from the editor
    that shows it, and the points are kept in the unit's child of the "mpenv_master" tree.

    The bottom panel and the floating window each hold an editor of every unit. An editor that
    finds its unit's tree changed by another one takes the new shape (unless it holds an edit of
    its own not yet stored), so whichever shows next draws the latest shape; the engine keeps
    the table the editor that made the shape handed over.

    Timer 0 renders the table (300 ms after a paint, 100 ms after a layout) and timer 1 writes the
    tree 200 ms after each render, so the stored shape always follows the table. A rendered table
    goes to the engine only when the shape is one the unit does not play yet: after an edit, a
    reset or randomising, a shape preset, or a state that brought no table for the unit. A
    state's own table stays what the unit plays, however the editor draws it. Message thread only. */
class Vantor_MenvEnvDrawPanel : public ZuGuiBase, private juce::ComponentListener, private juce::ValueTree::Listener
{
public:
    Vantor_MenvEnvDrawPanel (StepSeqData&, juce::ValueTree mpenvTree, int unit);
    ~Vantor_MenvEnvDrawPanel() override;

    /** Binds the hidden sustain-position slider to "stepseqmenv<N>_sustainpos". */
    void setAttachment (juce::AudioProcessorValueTreeState&);

    /** Reloads the unit's points from the envelope tree; resets the shape when the unit is missing. */
    void presetChanged();
    /** Non-zero restores the initial shape, 0 randomises the points. */
    void trigRndRst (int restore);
    /** Replaces the unit's tree by the given XML (a shape preset) and rebuilds the points; the
        unit then plays the table they draw. Null XML, XML that makes no tree, or a state without
        the unit change nothing. */
    void loadStateFromXML (const juce::XmlElement* xml);
    /** Shows the sustain handle when the unit's sustain and retrigger switches are both on. */
    void sustainOnOffIsChanged();
    /** Writes the point list into the unit's child of the tree. */
    void updateValueTreeState();
    /** The unit's child of the envelope tree ("mpenv_unit" + N), invalid when the tree has none. */
    juce::ValueTree getUnitState() const { return unitTree(); }

    //== component
    void paint (juce::Graphics&) override;
    void resized() override;
    void enablementChanged() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback (int timerID) override;

    /** A press on one of the points, in editor coordinates. */
    void pointPressed (EnvControlPoint&, const juce::MouseEvent&);

    //== geometry of the last layout
    struct Geometry
    {
        int margin = 0;
        juce::Rectangle<int> area;     // the drawing area
        int pointSize = 0;
        float pad = 0.0f;              // how far below the area the table scan looks
        float lineThickness = 1.0f;
    };
    const Geometry& getGeometry() const noexcept { return geometry; }
    static Geometry geometryFor (int width, int height);

    int getNumPoints() const noexcept { return points.size(); }
    EnvControlPoint* getPoint (int index) const noexcept { return points[index]; }
    const juce::Array<float>& getEnvTable() const noexcept { return envTable; }
    SustainPoint& getSustainHandle() noexcept { return sustainHandle; }
    juce::Slider& getSustainSlider() noexcept { return sustainSlider; }
    /** Renders the table from the curve of the latest paint and, when the unit is owed a new
        shape and the editor shows, hands it over, as timer 0 does. */
    void renderTable();

    static constexpr int tableSize = 1024;
    enum TimerIds { renderTimer = 0, treeTimer = 1 };

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { unitTreeChanged(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override              { unitTreeChanged(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override       { unitTreeChanged(); }
    void valueTreeRedirected (juce::ValueTree&) override                                { unitTreeChanged(); }
    void unitTreeChanged() { triggerAsyncUpdate(); }
    /** Takes the stored shape when it differs from the one shown and no edit of this editor is pending. */
    void handleAsyncUpdate() override;
    /** Whether the points are exactly those the unit's tree holds. */
    bool pointsMatchTree() const;

    /** Rebuilds the points from a unit's XML into the unit's tree; false when nothing was taken. */
    bool takeShape (const juce::XmlElement* xml);
    /** The shape shown is newer than the table the unit plays. */
    void oweTable();
    void createInitialPoints();
    void randomizeBreakCurvePoints();
    void clearPoints();
    EnvControlPoint& addPoint (const MpenvPointState&);
    void layOutPoints();
    void placeSustainHandle();
    void sortControlPoints();
    void updateControlPointLimitBounds();
    void checkBottomPoint();
    void changeBreakCurvePointAtLocation (juce::Point<int>);
    juce::Path makeCurve() const;
    void sustainHandleSettled();
    bool sustainShown() const;
    juce::ValueTree unitTree() const;

    StepSeqData& data;
    juce::ValueTree mpenvTree;
    const int unitIndex;
    const juce::Identifier unitType;

    Geometry geometry;
    juce::OwnedArray<EnvControlPoint> points;
    juce::Component::SafePointer<EnvControlPoint> selected;
    juce::Point<int> grab;   // where in the selected point it was taken
    juce::Path scanPath;
    juce::Array<float> envTable;
    juce::Random random;
    juce::CriticalSection pointLock;
    bool unsavedEdit = false;   // the points hold a user's edit the tree does not have yet
    bool tableOwed = false;     // the unit does not play the shape shown yet
    int tableVersionSeen = 0;   // the unit's table version when that was last decided

    SustainPoint sustainHandle;
    ZuSlider sustainSlider;   // never on screen: carries the sustain position to its parameter
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sustainAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MenvEnvDrawPanel)
};
