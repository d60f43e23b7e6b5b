/*
 * Turns the samples waiting in the hand-over into min/max columns, and a window of those columns
 * into an image. The render thread enters through useTimeSlice, which runs processPendingSamples
 * and then renderImage; renderImage asks getTriggerPos which column to centre and draws over a
 * copy of the background from createBgImg. It meets the message thread at displayLock, which
 * guards the images, and at needsRepaint, which the repaint timer polls. handleDispTimer decides
 * whether timer and thread run at all.
 */
#include "gui/fx/TriggeredScope.h"

namespace
{
constexpr int repaintTimerId = 0, repaintMs = 20, sliceIntervalMs = 10, stopTimeoutMs = 500;
constexpr int traceRole = 31, backgroundRole = 43;
constexpr juce::uint32 frameFill = 0xff161616, gridColour = 0xff3f3f3f, frameOutline = 0xff000000;

float primaryDisplayScale()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) display->scale;
    return 1.0f;
}
}

TriggeredScope::Channel::Channel()
    : minRing ((size_t) ringLength, true), maxRing ((size_t) ringLength, true),
      work ((size_t) ZuScopeSampleFifo::fifoSize, true)
{
}

TriggeredScope::TriggeredScope (ZuScopeSampleFifo& s, juce::TimeSliceThread* thread)
    : samples (s), renderThread (thread)
{
    // The hand-over may already be fed: the scope takes its channel count and leaves it alone.
    makeChannels (samples.getNumChannels());
    setColour (freshImageColourId, juce::Colours::black);

    const juce::ScopedLock sl (displayLock);
    displayImage = juce::Image (juce::Image::RGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);
    if (renderThread == nullptr)
    {
        ownedThread = std::make_unique<juce::TimeSliceThread> ("Triggered Scope Rendering Thread");
        renderThread = ownedThread.get();
        renderThread->startThread (juce::Thread::Priority::normal);
    }
    // From here useTimeSlice can run on the other thread, so the channels and the image must
    // already exist.
    renderThread->addTimeSliceClient (this, 0);
    triggerPosition = 0.5f;
}

TriggeredScope::~TriggeredScope()
{
    {
        const juce::ScopedLock sl (displayLock);
        stopTimer (repaintTimerId);
    }
    // Outside the display lock: a render in progress takes it and must be able to finish.
    renderThread->removeTimeSliceClient (this);
    if (ownedThread != nullptr)
        ownedThread->stopThread (stopTimeoutMs);
    minimisedState.removeListener (this);
}

void TriggeredScope::setNumChannels (int n)
{
    samples.setNumChannels (n);
    makeChannels (n);
}

void TriggeredScope::makeChannels (int n)
{
    channels.clear();
    for (int i = 0; i < juce::jmax (1, n); ++i)
        channels.add (new Channel());
}

// At 1 each sample becomes a column of its own. A column already begun keeps its old length.
void TriggeredScope::setNumSamplesPerPixel (int n)     { samplesPerPixel = juce::jmax (1, n); }
void TriggeredScope::setVerticalZoomFactor (float z)   { zoomFactor = z; }

void TriggeredScope::setVerticalZoomOffset (float offset, int channel)
{
    if (channel < 0)
        return;
    while (offsets.size() < channel + 1)
        offsets.add (0.0f);
    offsets.set (channel, offset);
}

void TriggeredScope::setTriggerMode (int mode)
{
    if (mode >= freeRun && mode <= fallingEdge)
        triggerMode = (TriggerMode) mode;
}

void TriggeredScope::setColorMode (int mode)
{
    colourMode = mode;
    const juce::ScopedLock sl (displayLock);
    // createBgImg takes displayLock again, which works because a juce::CriticalSection is
    // re-entrant.
    createBgImg();
    repaint();
}

//==============================================================================
int TriggeredScope::useTimeSlice()
{
    if (samples.hasNewSamples())
    {
        processPendingSamples();
        renderImage();
        samples.clearNewSamples();
    }
    return sliceIntervalMs;
}

// The running pair and the countdown live in the channel, so a column may begin in one call and
// end in a later one. With 4 samples per pixel, 0.1, -0.2, 0.3 and 0 become the column -0.2 to
// 0.3.
void TriggeredScope::processPendingSamples()
{
    const int spp = samplesPerPixel.load();
    for (int c = 0; c < channels.size(); ++c)
    {
        auto* ch = channels.getUnchecked (c);
        const int count = samples.readWaiting (c, ch->work.get());

        for (int i = 0; i < count; ++i)
        {
            const float s = ch->work[i];
            if (! (s >= ch->runningMin))    // a NaN takes the minimum too, so it shows
                ch->runningMin = s;
            if (s > ch->runningMax)
                ch->runningMax = s;
            if (--ch->countdown <= 0)
            {
                ch->minRing[ch->writePos] = ch->runningMin;
                ch->maxRing[ch->writePos] = ch->runningMax;
                ch->runningMax = -1.0f;
                ch->runningMin = 1.0f;
                // writePos now names the oldest column, the next to be overwritten; the newest is
                // the one before it.
                ch->writePos = (ch->writePos + 1) % ringLength;
                ch->countdown = spp;
            }
        }
    }
}

int TriggeredScope::getTriggerPos()
{
    if (channels.isEmpty())
        return 0;
    const int w = displayImage.getWidth();
    // The search starts one image width behind the write position, so that the half window right
    // of the trigger is already written. With writePos 100 and w 300 this gives -200, wrapped to
    // 3896.
    int start = channels.getUnchecked (0)->writePos - w;
    while (start < 0)
        start += ringLength;

    const auto mode = triggerMode.load();
    if (mode == freeRun)
        return start;

    const float norm = 1.0f / (float) channels.size();
    auto lo = [&] (int k) { float sum = 0.0f; for (auto* c : channels) sum += c->minRing[k]; return sum * norm; };
    auto hi = [&] (int k) { float sum = 0.0f; for (auto* c : channels) sum += c->maxRing[k]; return sum * norm; };

    int i = start;
    // Walking backwards meets the latest crossing first. A full turn without a hit gives the same
    // result as free run.
    for (int n = 0; n < ringLength; ++n)
    {
        const int p = i == 0 ? ringLength - 1 : i - 1;
        const bool hit = mode == risingEdge ? (lo (p) <= triggerLevel && hi (i) > triggerLevel)
                                            : (lo (p) > triggerLevel && hi (i) <= triggerLevel);
        if (hit)
            return i;
        i = p;
    }
    return start;
}

void TriggeredScope::renderImage()
{
    const juce::ScopedLock sl (displayLock);
    if (! backgroundImage.isValid())
        createBgImg();
    // A juce::Image shares its pixels when assigned, so without the copy the trace would be drawn
    // into the background and stay there.
    displayImage = backgroundImage.createCopy();

    if (isEnabled())
    {
        const int w = juce::jmin (displayImage.getWidth(), ringLength), h = displayImage.getHeight();
        const int t = getTriggerPos();
        // Places the trigger at mid-width: with t 1000 and w 300, first is 850 and x 149 shows
        // column 1000. Since w is at most ringLength, half of it is at most 2048 and one wrap is
        // enough.
        int first = t - (int) std::nearbyint ((double) w * 0.5);
        if (first < 0)
            first += ringLength;
        const float d = displayScale.load();
        const float z = zoomFactor.load();
        const auto trace = theme->getColour (traceRole, colourMode.load());

        juce::Graphics g (displayImage);
        g.setColour (trace);
        for (int c = 0; c < channels.size(); ++c)
        {
            const auto* ch = channels.getUnchecked (c);
            const float o = c < offsets.size() ? offsets.getUnchecked (c) : 0.0f;
            // At zoom 1 without offset, 1 maps to the top and -1 to the bottom. The offset is
            // added before the zoom and is scaled with it. For h 200, a v of 0.5 lands at 50, and
            // at zoom 2 at 0.
            auto yOf = [&] (float v) { return (1.0f - ((v + o) * z + 1.0f) * 0.5f) * (float) h; };
            float prevTop = 0.0f, prevLow = 0.0f;
            for (int x = 0; x < w; ++x)
            {
                const int k = (first + 1 + x) % ringLength;
                const float top = yOf (ch->maxRing[k]), bottom = yOf (ch->minRing[k]);
                const float low = juce::jmax (top, bottom);
                const float fx = (float) x;
                // A column that overlaps the previous one is an upright bar, with an extra pixel
                // so that equal ends stay visible. The next two cases bridge a gap: after 40 to
                // 60, a column at 70 to 80 gets a line from 60 to 80. Silence reaches the last
                // case and draws level.
                if (x == 0 || (low > prevTop && prevLow > top))
                    g.drawVerticalLine (x, juce::jmin (top, bottom), juce::jmax (top, bottom) + 1.0f);
                else if (top > prevLow)
                    g.drawLine (fx - d, prevLow, fx, low, d);
                else if (prevTop > low)
                    g.drawLine (fx - d, prevTop, fx, top, d);
                else
                    g.drawLine (fx - d, top, fx, bottom, d);
                prevTop = top;
                prevLow = low;
            }
        }
    }
    needsRepaint = true;
}

void TriggeredScope::createBgImg()
{
    const juce::ScopedLock sl (displayLock);
    const float d = displayScale.load();
    // Sized in device pixels: 400 wide at scale 2 gives 800, and renderImage draws one column for
    // each, up to ringLength.
    const int W = juce::jmax (1, juce::roundToInt ((float) getWidth() * d));
    const int H = juce::jmax (1, juce::roundToInt ((float) getHeight() * d));
    juce::Image image (juce::Image::RGB, W, H, true);
    juce::Graphics g (image);
    g.fillAll (theme->getColour (backgroundRole, colourMode.load()));
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) W, (float) H);
    g.setColour (juce::Colour (frameFill));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (juce::Colour (gridColour));
    for (int i = 1; i <= 9; ++i)
    {
        g.drawLine (0.0f, (float) i * (float) H * 0.1f, (float) W, (float) i * (float) H * 0.1f, 0.5f * d);
        g.drawLine ((float) i * (float) W * 0.1f, 0.0f, (float) i * (float) W * 0.1f, (float) H, 0.5f * d);
    }
    g.setColour (juce::Colour (frameOutline));
    g.drawRoundedRectangle (area, 3.0f, d);
    backgroundImage = image;
}

//==============================================================================
void TriggeredScope::resized()
{
    const juce::ScopedLock sl (displayLock);
    // The scale must be read before createBgImg sizes its image by it. The plain image made here
    // fills the time until the next render replaces it.
    displayScale = primaryDisplayScale();
    displayImage = juce::Image (juce::Image::ARGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), false);
    displayImage.clear (displayImage.getBounds(), findColour (freshImageColourId));
    createBgImg();
    needsRepaint = true;
}

void TriggeredScope::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (displayLock);
    if (active && displayImage.isValid())
        g.drawImage (displayImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    // renderImage sets the flag under the same lock, so clearing it here cannot lose a newer
    // image.
    needsRepaint = false;
}

void TriggeredScope::timerCallback (int timerId)
{
    // repaint belongs on the message thread, so the render thread only raises the flag and this
    // timer passes it on.
    if (timerId == repaintTimerId && needsRepaint.load())
        repaint();
}

juce::Image TriggeredScope::getDisplayImageCopy()
{
    const juce::ScopedLock sl (displayLock);
    return displayImage.createCopy();
}

void TriggeredScope::handleDispTimer()
{
    active = isShowing() && isEnabled() && minimisedState.getValue().toString().getIntValue() == 0;
    if (active)
    {
        if (! isTimerRunning (repaintTimerId))
            startTimer (repaintTimerId, repaintMs);
        if (! renderThread->isThreadRunning())
            renderThread->startThread (juce::Thread::Priority::low);
    }
    else
    {
        if (isTimerRunning (repaintTimerId))
            stopTimer (repaintTimerId);
        if (renderThread->isThreadRunning())
            renderThread->stopThread (stopTimeoutMs);
    }
    repaint();
}
