#include "gui/modulation/Vantor_MenvEnvDrawPanel.h"

#include "model/StepSeqData.h"

#include <algorithm>

namespace
{
constexpr float minStoredSize = 10.0f;   // a collapsed editor never divides by zero
constexpr float lowestTableValue = 0.078f;
constexpr int paintRenderDelayMs = 300, layoutRenderDelayMs = 100, treeWriteDelayMs = 200;

juce::Point<float> centreOf (const juce::Component& c)
{
    return { (float) c.getX() + 0.5f * (float) c.getWidth(), (float) c.getY() + 0.5f * (float) c.getHeight() };
}
} // namespace

Vantor_MenvEnvDrawPanel::Geometry Vantor_MenvEnvDrawPanel::geometryFor (int width, int height)
{
    Geometry g;
    g.margin = (int) (0.05 * height);
    const int areaWidth = juce::jmax (0, width - 2 * g.margin);
    const int f = juce::jmax (0, height - 2 * g.margin);
    const int headroom = juce::jmin ((int) (0.08 * f), f);   // the band the sustain handle lives in
    g.area = { g.margin, g.margin + headroom, areaWidth, f - headroom };
    g.pointSize = juce::roundToInt (0.1 * height);
    g.pad = 0.06f * (float) height;
    g.lineThickness = (float) height >= 83.333336f ? juce::jmin (2.0f, 0.012f * (float) height) : 1.0f;
    return g;
}

Vantor_MenvEnvDrawPanel::Vantor_MenvEnvDrawPanel (StepSeqData& d, juce::ValueTree tree, int unit)
    : data (d), mpenvTree (tree), unitIndex (juce::jlimit (0, StepSeqData::numUnits - 1, unit)),
      unitType ("mpenv_unit" + juce::String (unitIndex + 1))
{
    envTable.insertMultiple (0, 0.0f, tableSize);

    addAndMakeVisible (sustainHandle);
    sustainHandle.setAlwaysOnTop (true);
    sustainHandle.onSettled = [this] { sustainHandleSettled(); };
    sustainHandle.onReleased = [this] { repaint(); };
    sustainHandle.setVisible (sustainShown());

    sustainSlider.setRange (0.0, 1.0);
    sustainSlider.setValue (data.seqUnits[(size_t) unitIndex].stepseqmenvN_sustainpos.load(), juce::dontSendNotification);
    sustainSlider.onValueChange = [this] { placeSustainHandle(); repaint(); };

    if (unitTree().isValid())
    {
        const auto xml = unitTree().createXml();
        takeShape (xml.get());
    }
    else
    {
        createInitialPoints();
    }

    // The unit plays the table a state brought, if one did; a unit that never had a shape
    // gets the one shown here.
    tableVersionSeen = data.seqUnits[(size_t) unitIndex].tableVersion.load();
    tableOwed = tableVersionSeen == 0;
    mpenvTree.addListener (this);
}

Vantor_MenvEnvDrawPanel::~Vantor_MenvEnvDrawPanel()
{
    mpenvTree.removeListener (this);
    cancelPendingUpdate();
    // Closing right after an edit keeps the edit; an editor without one leaves the tree alone, so
    // the other editor of the unit, destroyed earlier, is not overwritten by an older shape.
    if (unsavedEdit)
        updateValueTreeState();
    stopTimer (renderTimer);
    stopTimer (treeTimer);
    sustainAttachment.reset();
    clearPoints();
}

void Vantor_MenvEnvDrawPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    sustainAttachment.reset();
    const auto id = "stepseqmenv" + juce::String (unitIndex + 1) + "_sustainpos";
    if (state.getParameter (id) != nullptr)
        sustainAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, sustainSlider);
}

juce::ValueTree Vantor_MenvEnvDrawPanel::unitTree() const
{
    return mpenvTree.getChildWithName (unitType);
}

//== point list ===============================================================================

EnvControlPoint& Vantor_MenvEnvDrawPanel::addPoint (const MpenvPointState& state)
{
    auto* p = points.add (new EnvControlPoint (*this, state));
    addChildComponent (p);
    p->setVisible (isEnabled());
    p->addComponentListener (this);
    return *p;
}

void Vantor_MenvEnvDrawPanel::clearPoints()
{
    selected = nullptr;   // a rebuild never leaves a drag holding a deleted point
    points.clear();
}

void Vantor_MenvEnvDrawPanel::createInitialPoints()
{
    addPoint (MpenvPointState::defaultStart());
    addPoint (MpenvPointState::defaultEnd());
}

void Vantor_MenvEnvDrawPanel::oweTable()
{
    // Newer than any table the unit holds now: the next render while shown hands it over.
    tableOwed = true;
    tableVersionSeen = data.seqUnits[(size_t) unitIndex].tableVersion.load();
}

void Vantor_MenvEnvDrawPanel::trigRndRst (int restore)
{
    oweTable();
    if (restore == 0)
    {
        randomizeBreakCurvePoints();
    }
    else
    {
        const juce::ScopedLock sl (pointLock);
        clearPoints();
        createInitialPoints();
        resized();
        repaint();
    }
    // Stored at once, hidden or not: the unit's other editor takes it from the tree.
    updateValueTreeState();
}

void Vantor_MenvEnvDrawPanel::randomizeBreakCurvePoints()
{
    const juce::ScopedLock sl (pointLock);
    clearPoints();
    addPoint (MpenvPointState::defaultStart());

    random.setSeedRandomly();
    const int numBreak = juce::jmax (2, random.nextInt (32));
    const int c = random.nextInt (12);
    const int numCurve = c <= 0 ? 1 : juce::jmin (c, numBreak / 2);

    for (int i = 0; i < numBreak + numCurve; ++i)
    {
        const float x = random.nextFloat() * 0.94f + 0.025f;
        const float y = random.nextFloat() * 0.78f + 0.11f;
        addPoint ({ x, y, i < numBreak, MpenvPointState::middlePoint });
    }

    addPoint (MpenvPointState::defaultEnd());
    resized();
    repaint();
}

void Vantor_MenvEnvDrawPanel::loadStateFromXML (const juce::XmlElement* xml)
{
    // A shape preset carries points only: the unit plays the table they draw.
    if (takeShape (xml))
        oweTable();
}

bool Vantor_MenvEnvDrawPanel::takeShape (const juce::XmlElement* xml)
{
    auto unit = unitTree();
    if (xml == nullptr || ! unit.isValid())
        return false;

    const auto loaded = juce::ValueTree::fromXml (*xml);
    if (! loaded.isValid())
        return false;

    {
        const juce::ScopedLock sl (pointLock);
        unit.copyPropertiesAndChildrenFrom (loaded, nullptr);

        clearPoints();
        for (const auto& state : MpenvPointState::readUnit (unit))
            addPoint (state);

        if (points.size() < 2)
        {
            createInitialPoints();
        }
        else if (points.size() == 2)
        {
            points[0]->state.ptype = MpenvPointState::startPoint;
            points[1]->state.ptype = MpenvPointState::endPoint;
        }

        if (geometry.area.getWidth() > 0)
            resized();
    }

    // The tree may have held damaged points; it keeps only what the editor took from it.
    updateValueTreeState();
    repaint();
    return true;
}

void Vantor_MenvEnvDrawPanel::presetChanged()
{
    if (! unitTree().isValid())
    {
        trigRndRst (1);
        return;
    }

    const auto xml = unitTree().createXml();
    takeShape (xml.get());

    // The table the state brought is the sound; this editor's rendering of the points at its
    // own size would only be a near copy. A state without a table for the unit left the
    // table's version alone: then the points are all there is, and their table is handed over.
    const int version = data.seqUnits[(size_t) unitIndex].tableVersion.load();
    tableOwed = version == tableVersionSeen;
    tableVersionSeen = version;
}

void Vantor_MenvEnvDrawPanel::updateValueTreeState()
{
    auto unit = unitTree();
    if (! unit.isValid())
        return;

    std::vector<MpenvPointState> states;
    for (auto* p : points)
        states.push_back (p->state);

    unsavedEdit = false;
    unit.copyPropertiesAndChildrenFrom (MpenvPointState::writeUnit (unitType, states), nullptr);
}

bool Vantor_MenvEnvDrawPanel::pointsMatchTree() const
{
    const auto stored = MpenvPointState::readUnit (unitTree());
    if ((int) stored.size() != points.size())
        return false;
    for (size_t i = 0; i < stored.size(); ++i)
    {
        const auto& a = stored[i];
        const auto& b = points.getUnchecked ((int) i)->state;
        if (a.xfactor != b.xfactor || a.yfactor != b.yfactor || a.breakflag != b.breakflag || a.ptype != b.ptype)
            return false;
    }
    return true;
}

void Vantor_MenvEnvDrawPanel::handleAsyncUpdate()
{
    // A drag or an edit not yet stored wins: this editor writes its own shape shortly.
    if (unsavedEdit || selected != nullptr || ! unitTree().isValid() || pointsMatchTree())
        return;

    const auto xml = unitTree().createXml();
    takeShape (xml.get());
}

//== ordering and limits ======================================================================

void Vantor_MenvEnvDrawPanel::sortControlPoints()
{
    // Two points that share a pixel column at this size keep the order of their stored
    // positions, so the list (and the shape stored from it) is the same at every size.
    std::stable_sort (points.begin(), points.end(), [] (const EnvControlPoint* a, const EnvControlPoint* b)
    {
        if (a->orderX() != b->orderX())
            return a->orderX() < b->orderX();
        return a->state.xfactor < b->state.xfactor;
    });

    const auto firstOfType = [this] (int type)
    {
        for (int i = 0; i < points.size(); ++i)
            if (points[i]->state.ptype == type)
                return i;
        return -1;
    };

    if (points.size() > 0 && points.getFirst()->state.ptype != MpenvPointState::startPoint)
        if (const int i = firstOfType (MpenvPointState::startPoint); i > 0)
            points.move (i, 0);

    if (points.size() > 0 && points.getLast()->state.ptype != MpenvPointState::endPoint)
        if (const int i = firstOfType (MpenvPointState::endPoint); i >= 0)
            points.move (i, points.size() - 1);
}

void Vantor_MenvEnvDrawPanel::updateControlPointLimitBounds()
{
    sortControlPoints();
    const auto& a = geometry.area;
    const int half = geometry.pointSize / 2;

    for (int i = 0; i < points.size(); ++i)
    {
        auto* p = points[i];
        if (p->state.ptype == MpenvPointState::startPoint)
        {
            p->constrainer.setLimits ({ a.getX(), a.getY(), 0, a.getHeight() });
        }
        else if (p->state.ptype == MpenvPointState::endPoint)
        {
            p->constrainer.setLimits ({ a.getRight(), a.getY(), 0, a.getHeight() });
        }
        else if (i > 0 && i < points.size() - 1)
        {
            // Its centre stays between the neighbours' centres, one pixel away from each.
            const auto* prev = points[i - 1];
            const auto* next = points[i + 1];
            const int lo = prev->getRight() - half + 1;
            const int hi = next->getX() + half - 1;
            p->constrainer.setLimits ({ juce::jmin (lo, hi), a.getY(), juce::jmax (0, hi - lo), a.getHeight() });
        }
    }
}

void Vantor_MenvEnvDrawPanel::checkBottomPoint()
{
    const int bottomY = geometry.area.getBottom() - (int) (0.5 * geometry.pointSize);
    const int snap = juce::jmax (2, (int) (0.21 * geometry.pointSize));

    for (auto* p : points)
        if (p->getY() >= bottomY - snap)
            p->setTopLeftPosition (p->getX(), bottomY);
}

void Vantor_MenvEnvDrawPanel::layOutPoints()
{
    const int w = getWidth(), h = getHeight(), s = geometry.pointSize;
    for (auto* p : points)
        p->setBounds ((int) std::floor ((float) w * p->state.xfactor), (int) std::floor ((float) h * p->state.yfactor), s, s);

    checkBottomPoint();
    updateControlPointLimitBounds();
}

//== layout and drawing =======================================================================

void Vantor_MenvEnvDrawPanel::resized()
{
    geometry = geometryFor (getWidth(), getHeight());
    placeSustainHandle();
    layOutPoints();

    scanPath = makeCurve();
    scanPath.closeSubPath();
    startTimer (renderTimer, layoutRenderDelayMs);
}

void Vantor_MenvEnvDrawPanel::placeSustainHandle()
{
    const auto& a = geometry.area;
    const int band = a.getY();   // margin plus headroom: the strip above the drawing area
    const int handleWidth = juce::jmax (0, (int) (1.1 * geometry.pointSize));
    sustainHandle.setBounds ((int) std::floor ((double) a.getWidth() * sustainSlider.getValue()), 0, handleWidth, juce::jmax (0, band));
    sustainHandle.constrainer.setLimits ({ a.getX(), band / 2, a.getWidth(), 0 });
}

juce::Path Vantor_MenvEnvDrawPanel::makeCurve() const
{
    juce::Path path;
    const int n = points.size();
    if (n == 0)
        return path;

    std::vector<juce::Point<float>> c;
    for (auto* p : points)
        c.push_back (centreOf (*p));

    path.startNewSubPath (0.0f, c[0].y);
    path.lineTo (c[0]);

    for (int i = 0; i < n; ++i)
    {
        const auto& ci = c[(size_t) i];
        if (points[i]->state.breakflag)
            path.lineTo (ci);
        else if (i == n - 1)
            path.quadraticTo (ci, { (float) getWidth(), points[0]->getX() <= 1 ? c[0].y : (float) getHeight() });
        else if (points[i + 1]->state.breakflag)
            path.quadraticTo (ci, c[(size_t) i + 1]);
        else
            path.quadraticTo (ci, (ci + c[(size_t) i + 1]) * 0.5f);
    }

    return path;
}

bool Vantor_MenvEnvDrawPanel::sustainShown() const
{
    const auto& unit = data.seqUnits[(size_t) unitIndex];
    return unit.stepseqmenvN_sustainonoff.load() && unit.stepseqmenvN_retrig.load();
}

void Vantor_MenvEnvDrawPanel::paint (juce::Graphics& g)
{
    sortControlPoints();
    if (! isEnabled())
        return;

    const auto curve = makeCurve();
    g.setColour (theme->getEntry (Vantor_ColorTheme::stepSeqColour).darker (0.3f));
    g.strokePath (curve, juce::PathStrokeType (geometry.lineThickness));

    if (sustainShown())
    {
        const float x = (float) sustainHandle.getX() + 0.5f * (float) sustainHandle.getWidth();
        g.setColour (juce::Colour (SustainPoint::markerColour));
        g.drawLine (x, (float) geometry.area.getY(), x, (float) geometry.area.getBottom(), geometry.lineThickness);
    }

    scanPath = curve;
    if (points.size() > 0)
        scanPath.lineTo ((float) getWidth(), centreOf (*points.getLast()).y);

    if (! isTimerRunning (renderTimer))
        startTimer (renderTimer, paintRenderDelayMs);
}

void Vantor_MenvEnvDrawPanel::enablementChanged()
{
    const bool on = isEnabled();
    for (auto* p : points)
        p->setVisible (on);
    setInterceptsMouseClicks (on, on);
    sustainOnOffIsChanged();
}

void Vantor_MenvEnvDrawPanel::sustainOnOffIsChanged()
{
    sustainHandle.setVisible (sustainShown() && isEnabled());
    repaint();
}

void Vantor_MenvEnvDrawPanel::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    if (wasMoved)
        repaint();
}

//== table hand-off ===========================================================================

void Vantor_MenvEnvDrawPanel::renderTable()
{
    const auto& a = geometry.area;
    const float left = (float) a.getX(), top = (float) a.getY();
    const float width = (float) a.getWidth(), height = (float) a.getHeight();
    const float scanBottom = top + height + geometry.pad;
    const float lift = geometry.pad / juce::jmax (1.0f, height);

    std::vector<juce::Line<float>> segments;
    for (juce::PathFlatteningIterator it (scanPath, {}, juce::Path::defaultToleranceForTesting); it.next();)
        segments.emplace_back (it.x1, it.y1, it.x2, it.y2);

    const float step = width / (float) juce::jmax (tableSize - 1, 1);
    float t = 0.0f;
    for (int j = 0; j < tableSize; ++j, t += step)
    {
        const float x = juce::jmin (left + t, left + width - 1.0f);
        const juce::Line<float> probe (x, top, x, scanBottom);

        float value = 0.0f;
        for (const auto& s : segments)
        {
            juce::Point<float> hit;
            if (! s.intersects (probe, hit))
                continue;

            const float rel = juce::jmax (0.0f, hit.y - top) / juce::jmax (1.0f, height);
            if (rel <= 1.0f)
            {
                value = juce::jmin (1.0f, 1.0f - rel);
                if (value > 0.0f)
                    value += lift;
                if (value < lowestTableValue)
                    value = 0.0f;
            }
            break;
        }
        envTable.set (j, value);
    }

    // Only a shape the unit does not play yet goes out, and only while shown: a repaint, a
    // new size or a second editor of the unit is no new shape.
    if (! tableOwed)
        return;
    auto& unit = data.seqUnits[(size_t) unitIndex];
    if (unit.tableVersion.load() != tableVersionSeen)
    {
        tableOwed = false;   // a state loaded since brought its own table, which is newer
        return;
    }
    if (isShowing() && data.storeEnvTable (unitIndex, envTable.getRawDataPointer(), tableSize))
    {
        tableOwed = false;
        tableVersionSeen = unit.tableVersion.load();
    }
}

void Vantor_MenvEnvDrawPanel::timerCallback (int timerID)
{
    stopTimer (timerID);
    if (timerID == renderTimer)
    {
        renderTable();
        startTimer (treeTimer, treeWriteDelayMs);
    }
    else if (timerID == treeTimer && unsavedEdit)
    {
        // Only an edit of this editor's own is written back: the unit's other editor may have
        // stored a shape since this one last read the tree, and its reload is still on its way.
        updateValueTreeState();
    }
}

//== mouse ====================================================================================

void Vantor_MenvEnvDrawPanel::pointPressed (EnvControlPoint& p, const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        mouseDown (e);
        return;
    }

    selected = &p;
    grab = e.getPosition() - p.getPosition();
}

void Vantor_MenvEnvDrawPanel::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        return;

    const auto pos = e.getPosition();
    for (auto* p : points)
    {
        if (p->getBounds().contains (pos))
        {
            changeBreakCurvePointAtLocation (pos);
            return;
        }
    }

    if (! geometry.area.contains (pos))
        return;

    const int s = geometry.pointSize;
    const float w = juce::jmax ((float) getWidth(), minStoredSize), h = juce::jmax ((float) getHeight(), minStoredSize);
    const juce::Point<int> topLeft (pos.x - s / 2, pos.y - s / 2);

    auto& p = addPoint ({ (float) topLeft.x / w, (float) topLeft.y / h, true, MpenvPointState::middlePoint });
    unsavedEdit = true;
    oweTable();
    p.setBounds (topLeft.x, topLeft.y, s, s);
    selected = &p;
    grab = pos - topLeft;   // a drag that follows the right press moves it from where it was taken
    updateControlPointLimitBounds();
    repaint();
}

void Vantor_MenvEnvDrawPanel::changeBreakCurvePointAtLocation (juce::Point<int> pos)
{
    if (points.size() < 2)
        return;

    EnvControlPoint* hit = nullptr;
    for (auto* p : points)
        if (p->getBounds().contains (pos)) { hit = p; break; }

    if (hit == nullptr || ! hit->isMiddle())
        return;

    unsavedEdit = true;
    oweTable();
    if (hit->state.breakflag)
    {
        hit->state.breakflag = false;
        hit->repaint();
        selected = hit;
        grab = pos - hit->getPosition();
    }
    else
    {
        points.removeObject (hit);
        updateControlPointLimitBounds();
    }
    repaint();
}

void Vantor_MenvEnvDrawPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (selected == nullptr)
        return;

    auto* p = selected.getComponent();
    oweTable();
    p->setBounds (p->constrainer.constrain (p->getBounds().withPosition (e.getPosition() - grab)));
}

void Vantor_MenvEnvDrawPanel::mouseUp (const juce::MouseEvent&)
{
    if (auto* p = selected.getComponent())
    {
        unsavedEdit = true;
        oweTable();
        p->state.xfactor = (float) p->getX() / juce::jmax ((float) getWidth(), minStoredSize);
        p->state.yfactor = (float) p->getY() / juce::jmax ((float) getHeight(), minStoredSize);
    }

    updateControlPointLimitBounds();
    selected = nullptr;
    repaint();
}

void Vantor_MenvEnvDrawPanel::sustainHandleSettled()
{
    const auto& a = geometry.area;
    const double centre = sustainHandle.getX() + 0.5 * sustainHandle.getWidth();
    const double v = (centre - a.getX()) / juce::jmax ((double) a.getWidth(), (double) minStoredSize);
    sustainSlider.setValue (juce::jlimit (1.0e-7, 1.0, v), juce::sendNotificationAsync);
}
