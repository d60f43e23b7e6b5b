#include "gui/vector/Vantor_VecOscPanel.h"

#include "model/OscData.h"

namespace
{
constexpr int crossSkinMode = 9;
const juce::Colour crossColour { 0xff262626 }, crossColourMode9 { 0xff212121 };
} // namespace

Vantor_VecOscPanel::Vantor_VecOscPanel (SynthGlobalData& global, OscData& osc, juce::ValueTree settings)
    : background (themeColour (Theme::sectionBg)),
      centre (global, osc),
      oscData (osc),
      settingsTree (settings)
{
    panelBgColor = themeColour (Theme::sectionBg);
    background.setOpaque (true);
    background.setBufferedToImage (true);
    background.setInterceptsMouseClicks (false, false);
    dividerShape.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (dividerShape);
    dividerShape.toBack();
    addAndMakeVisible (centre);
    for (auto& c : octTuneFine) addAndMakeVisible (c);
    for (auto& c : units)       addAndMakeVisible (c);
    for (auto& c : waveDisplays) addAndMakeVisible (c);
    for (auto& c : phases)      addAndMakeVisible (c);

    // The first tick after the page shows draws all four waves.
    for (auto& flag : oscData.displayPending)
        flag.store (true, std::memory_order_release);

    addAndMakeVisible (background);
    background.toBack();
    showingChanged();
}

Vantor_VecOscPanel::~Vantor_VecOscPanel()
{
    stopTimer (waveTimer);
}

void Vantor_VecOscPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    for (int j = 0; j < numUnits; ++j) units[(size_t) j].setAttachment (state, j);
    for (int j = 0; j < numUnits; ++j) waveDisplays[(size_t) j].setAttachment (state, settingsTree, j);
    for (int j = 0; j < numUnits; ++j) octTuneFine[(size_t) j].setAttachments (state, j);
    for (int j = 0; j < numUnits; ++j) phases[(size_t) j].setAttachments (state, j);
    centre.setAttachments (state);

    // The read-outs were filled before the strips knew their units.
    for (auto& u : units)
    {
        u.tuneFineValChanged (0);
        u.tuneFineValChanged (1);
    }
}

void Vantor_VecOscPanel::initialize()
{
    for (auto& u : units)       u.initialize();
    for (auto& o : octTuneFine) o.initialize();
    for (auto& p : phases)      p.initialize();
    centre.initialize();
    oscData.initWavetables();
}

void Vantor_VecOscPanel::presetChanged()
{
    centre.presetChanged();
}

void Vantor_VecOscPanel::setWaveData (const Table& table, int n)
{
    // The model stores the table under its lock and only then raises the table's rebuild flag
    // and the global one (release), so the audio side never copies a half-written table and an
    // import during a rebuild is picked up by the next block. The display flag stays as it is:
    // the unit display already shows what it imported.
    oscData.setWavetableData (table, n);
}

void Vantor_VecOscPanel::setTuneText (const juce::String& text, int n)
{
    octTuneFine.at ((size_t) n).tuneLabel.setText (text, juce::dontSendNotification);
}

void Vantor_VecOscPanel::setFineText (const juce::String& text, int n)
{
    octTuneFine.at ((size_t) n).fineLabel.setText (text, juce::dontSendNotification);
}

bool Vantor_VecOscPanel::isShownInEditor() const
{
    // Visible up through every parent below the top level: whether the window itself is open
    // is the host's business, and the editor also renders off screen.
    if (getParentComponent() == nullptr)
        return false;
    for (auto* c = static_cast<const juce::Component*> (this); c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

void Vantor_VecOscPanel::visibilityChanged()      { showingChanged(); }
void Vantor_VecOscPanel::parentHierarchyChanged() { showingChanged(); }

void Vantor_VecOscPanel::showingChanged()
{
    if (! isShownInEditor())
        stopTimer (waveTimer);
    else if (! isTimerRunning (waveTimer))
        startTimer (waveTimer, waveTimerMs);
}

void Vantor_VecOscPanel::timerCallback (int timerID)
{
    if (timerID != waveTimer)
        return;
    if (! isShownInEditor())
    {
        stopTimer (waveTimer);
        return;
    }

    for (int n = 0; n < numUnits; ++n)
    {
        if (! oscData.displayPending[(size_t) n].exchange (false, std::memory_order_acq_rel))
            continue;
        Table table;
        oscData.getWavetableData (table, n);
        waveDisplays[(size_t) n].updateWaveDisp (table);
    }
}

void Vantor_VecOscPanel::setPopupValDispState (bool on)
{
    for (auto& u : units)
        u.setPopupValDispState (on);
}

void Vantor_VecOscPanel::updateDrawable()
{
    dividerShape.setFill (skinMode == crossSkinMode ? crossColourMode9 : crossColour);
    dividerShape.setPath (dividerPath);
}

void Vantor_VecOscPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    background.setColour (themeColour (Theme::sectionBg));
    background.repaint();

    centre.skinMode = skinMode;
    centre.colorMapping();
    auto map = [this] (ZuGuiBase& child) { child.skinMode = skinMode; child.colorMapping(); };
    for (auto& c : units)        map (c);
    for (auto& c : waveDisplays) map (c);
    for (auto& c : octTuneFine)  map (c);
    for (auto& c : phases)       map (c);
    updateDrawable();
    repaint();
}

void Vantor_VecOscPanel::resized()
{
    const int x = 0, y = 0, w = getWidth(), h = getHeight();
    background.setBounds (getLocalBounds());
    dividerPath.clear();
    dividerPath.addRectangle ((float) x, (float) (y + h / 2), (float) w, 1.0f);
    dividerPath.addRectangle ((float) (x + w / 2), (float) y, 1.0f, (float) h);

    // Centre panel.
    const float sideIn = centreSideShare * (float) w, topIn = centreTopShare * (float) h;
    const auto c = juce::Rectangle<float> ((float) x + sideIn, (float) y + topIn,
                                           (float) w - 2.0f * sideIn, (float) h - 2.0f * topIn).toNearestInt();
    centre.setBounds (c);
    const int cTop = c.getY(), cLeft = c.getX(), cRight = c.getRight(), cBottom = c.getBottom();

    // Knob bands above and below the centre, the halves split across the page.
    const int bandH = juce::jmax (0, cTop - y - 4);
    const int bottomTop = (int) std::trunc ((float) y + 0.18f * (float) h + ((float) h - 0.36f * (float) h) + 2.0f) + 1;
    const int w2 = juce::jmax (0, w - 2);
    const int r = juce::jmin (w2, (int) (0.5f * (float) w2));
    const int l = w2 - r;
    const int gL = juce::jmin (l, juce::jlimit (2, 8, (int) (bandGapShare * (float) l)));
    const int gR = juce::jmin (r, juce::jlimit (2, 8, (int) (bandGapShare * (float) r)));
    const int leftW = juce::jmax (0, l - gL - 2), rightW = juce::jmax (0, r - gR - 2);
    const int rightX = x + 2 + l + gR;
    units[0].setBounds (x + 2, y + 2, leftW, bandH);
    units[1].setBounds (rightX, y + 2, rightW, bandH);
    units[2].setBounds (x + 2, bottomTop, leftW, bandH);
    units[3].setBounds (rightX, bottomTop, rightW, bandH);

    // Side columns: octave strip, phase strip and wave display per unit, lower parts mirrored.
    const int k = juce::jmax (0, cLeft - x - 4);
    const int p = juce::jmax (0, y + h / 2 - 2 - cTop);
    const int a = (int) (stripShare * (float) p);
    const int m = juce::jmax (2, (int) (stripMarginShare * (float) k));
    const int g = p - a < 3 ? juce::jmax (0, p - a) : 2;
    const int bStrip = juce::jmax (0, juce::jmin (a, p - a - g));
    const int s = juce::jlimit (2, 12, (int) (waveInsetShare * (float) k));
    const int waveH = juce::jmax (0, p - a - g - bStrip - 2);

    const int columns[] { x + 2, cRight + 2 };
    for (int unit = 0; unit < numUnits; ++unit)
    {
        const int cx = columns[unit % 2];
        const bool upper = unit < 2;
        const int octY  = upper ? cTop : cBottom - a;
        const int phY   = upper ? cTop + a + g : cBottom - a - g - bStrip;
        const int waveY = upper ? phY + bStrip + 1 : cBottom - p + 1;
        octTuneFine[(size_t) unit].setBounds (cx + m, octY, juce::jmax (0, k - 2 * m), a);
        phases[(size_t) unit].setBounds (cx + m + 1, phY, juce::jmax (0, k - 2 * m - 2), bStrip);
        waveDisplays[(size_t) unit].setBounds (cx + s, waveY, juce::jmax (0, k - 2 * s), waveH);
    }

    updateDrawable();
}
