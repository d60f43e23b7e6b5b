#include "model/ZuWaveTableBuilder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
constexpr double harmonicFloor = 0.000001;       // bins below this (about -120 dB) count as empty
constexpr double octaveTopRatio = 2.0 / 3.0;     // highest harmonic lands at 2/3 of the sample rate
constexpr double peakLevel = 0.999;              // the first table of a set peaks here

bool binIsEmpty (const double* re, const double* im, int k) noexcept
{
    return std::abs (re[k]) + std::abs (im[k]) < harmonicFloor;
}

/** Copies harmonics 1..h and their mirror bins into cleared synthesis arrays. */
void copyBand (const double* re, const double* im, double* ar, double* ai, int n, int h) noexcept
{
    std::fill (ar, ar + n, 0.0);
    std::fill (ai, ai + n, 0.0);
    for (int i = 1; i <= h; ++i)
    {
        ar[i] = re[i];
        ai[i] = im[i];
        ar[n - i] = re[n - i];
        ai[n - i] = im[n - i];
    }
}

void clearDcAndNyquist (double* re, double* im, int n) noexcept
{
    re[0] = im[0] = 0.0;
    re[n / 2] = im[n / 2] = 0.0;
}
} // namespace

ZuWaveTableBuilder::ZuWaveTableBuilder (OscData& model)
    : osc (model),
      re ((size_t) maxPoints), im ((size_t) maxPoints),
      ar ((size_t) maxPoints), ai ((size_t) maxPoints),
      table ((size_t) maxPoints)
{
}

bool ZuWaveTableBuilder::isUsableSize (int n) noexcept
{
    return n >= 2 && n <= maxPoints && juce::isPowerOfTwo (n);
}

void ZuWaveTableBuilder::emptySet (int k)
{
    auto& store = osc.userWaves.at ((size_t) k);
    store.numTables = 0;
    for (auto& info : store.tableInfo)
        info = {};
}

bool ZuWaveTableBuilder::copySourceForRebuild (int k, double* dest)
{
    // Never wait for the editor: when a writer holds the lock, try again next block.
    const juce::ScopedTryLock tryLock (osc.modelLock);
    if (! tryLock.isLocked())
        return false;

    osc.getWavetableData (dest, k);
    return true;
}

int ZuWaveTableBuilder::rebuildChangedTables (juce::AudioBuffer<double>& importBuffer)
{
    if (importBuffer.getNumChannels() < 1 || importBuffer.getNumSamples() < maxPoints)
        return 0;

    // Clear each request before copying its source: a wave stored while the rebuild runs
    // raises its request again and is rebuilt on the next call, never lost.
    if (! osc.anyRebuildPending.exchange (false, std::memory_order_acq_rel))
        return 0;

    int rebuilt = 0;
    bool retry = false;

    for (int k = 0; k < OscData::numUserWaves; ++k)
    {
        importWaveIndex = k;
        if (! osc.rebuildPending[(size_t) k].exchange (false, std::memory_order_acq_rel))
            continue;

        auto* cycle = importBuffer.getWritePointer (0);
        if (! copySourceForRebuild (k, cycle))
        {
            osc.rebuildPending[(size_t) k].store (true, std::memory_order_release);
            retry = true;
            continue;
        }

        // Reversed, so that the double transform below plays the cycle forwards. The stored
        // source keeps whatever it was given; waveOsc makes its own copy safe to transform.
        std::reverse (cycle, cycle + maxPoints);
        waveOsc (cycle, maxPoints);
        ++rebuilt;
    }

    if (retry)
        osc.anyRebuildPending.store (true, std::memory_order_release);

    return rebuilt;
}

void ZuWaveTableBuilder::sawOsc()
{
    osc.userWaves.at ((size_t) importWaveIndex);   // an invalid index throws before any set changes

    constexpr int n = maxPoints;
    std::fill (re.begin(), re.end(), 0.0);
    std::fill (im.begin(), im.end(), 0.0);
    for (int k = 1; k < n / 2; ++k)
    {
        re[(size_t) k] = 1.0 / k;
        re[(size_t) (n - k)] = -1.0 / k;
    }

    emptySet (importWaveIndex);
    fillTables (re.data(), im.data(), n);
}

int ZuWaveTableBuilder::waveOsc (const double* samples, int n)
{
    osc.userWaves.at ((size_t) importWaveIndex);   // an invalid index throws before any set changes

    if (samples == nullptr || ! isUsableSize (n))
        return 0;

    // A cycle may carry anything a damaged state held. What is not a finite number counts as
    // 0, and a cycle beyond +-1 is scaled into it so that no magnitude can overflow the two
    // transforms; the first table is normalised anyway, so the scale changes nothing heard.
    double peak = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double v = std::isfinite (samples[i]) ? samples[i] : 0.0;
        im[(size_t) i] = v;
        peak = std::max (peak, std::abs (v));
    }
    if (peak > 1.0)
        for (int i = 0; i < n; ++i)
            im[(size_t) i] /= peak;

    std::fill (re.begin(), re.begin() + n, 0.0);
    fft (n, re.data(), im.data());

    emptySet (importWaveIndex);
    return fillTables (re.data(), im.data(), n);
}

int ZuWaveTableBuilder::fillTables (double* spectrumRe, double* spectrumIm, int n)
{
    if (spectrumRe == nullptr || spectrumIm == nullptr || ! isUsableSize (n))
        return 0;

    clearDcAndNyquist (spectrumRe, spectrumIm, n);

    int h = n / 2;
    while (h > 0 && binIsEmpty (spectrumRe, spectrumIm, h))
        --h;

    if (h == 0)
        return 0;

    double topFreq = octaveTopRatio / h;
    double scale = 0.0;
    int count = 0;

    for (;;)
    {
        copyBand (spectrumRe, spectrumIm, ar.data(), ai.data(), n, h);
        scale = makeWaveTable (n, ar.data(), ai.data(), scale, topFreq);

        if (++count == OscData::maxWaveTables)
            break;

        h /= 2;
        if (h == 0)
            break;

        topFreq *= 2.0;
    }

    return count;
}

int ZuWaveTableBuilder::fillTables2 (double* spectrumRe, double* spectrumIm, int n, double minTop, double maxTop)
{
    if (spectrumRe == nullptr || spectrumIm == nullptr || ! isUsableSize (n))
        return 0;

    if (maxTop == 0.0)
        maxTop = 1.0 - minTop;

    clearDcAndNyquist (spectrumRe, spectrumIm, n);

    int limit = n / 2;
    double scale = 0.0;
    int count = 0;

    while (limit > 0)
    {
        int h = limit;
        while (h > 0 && binIsEmpty (spectrumRe, spectrumIm, h))
            --h;

        const double topFreq = h > 0 ? maxTop / h : std::numeric_limits<double>::infinity();

        copyBand (spectrumRe, spectrumIm, ar.data(), ai.data(), n, h);
        scale = makeWaveTable (n, ar.data(), ai.data(), scale, topFreq);
        ++count;

        if (h == 0)
            break;

        // The next table keeps about minTop / topFreq harmonics, and always fewer than this one.
        const double next = minTop / topFreq + 0.5;
        limit = next < (double) h ? (int) next : h - 1;
    }

    return count;
}

double ZuWaveTableBuilder::makeWaveTable (int n, double* tableRe, double* tableIm, double scale, double topFreq)
{
    if (tableRe == nullptr || tableIm == nullptr || ! isUsableSize (n))
        return 0.0;

    fft (n, tableRe, tableIm);

    bool finite = true;
    double peak = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double a = std::abs (tableIm[i]);
        if (! std::isfinite (a))
            finite = false;
        else
            peak = std::max (peak, a);
    }

    if (scale == 0.0 && peak > 0.0)
    {
        scale = peakLevel / peak;
        if (! std::isfinite (scale))
            scale = 0.0;
    }

    // A spectrum that overflowed the transform gives a silent table rather than NaNs; values
    // too small for a normal float become 0 so the oscillators never read denormals.
    for (int i = 0; i < n; ++i)
    {
        const auto v = finite ? (float) (tableIm[i] * scale) : 0.0f;
        table[(size_t) i] = (std::isfinite (v) && std::abs (v) >= FLT_MIN) ? v : 0.0f;
    }

    if (! osc.AddWaveTable (n, table.data(), topFreq, importWaveIndex))
        return 0.0;

    return scale;
}
