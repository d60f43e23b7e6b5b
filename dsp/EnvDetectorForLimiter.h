#pragma once

/** One-pole follower coefficient from a time constant and a sample rate, the base of the
    limiter's attack and release followers. The base coefficient is exp(-1 / (time x rate)):
    a difference shrinks to 1/e in one time constant. */
class EnvDetectorForLimiter
{
public:
    /** Time constant in seconds; a sample rate not above 0 is taken as 44100 Hz. */
    EnvDetectorForLimiter (float timeConstantSeconds, float sampleRateHz) noexcept;
    virtual ~EnvDetectorForLimiter() = default;

    /** Time constant in seconds; recomputes the coefficient. */
    virtual void setTc (float seconds) noexcept         { timeConstant = seconds; setCoef(); }
    virtual float getTc() const noexcept                { return timeConstant; }
    /** Sample rate in Hz; recomputes the coefficient. */
    virtual void setSampleRate (float hz) noexcept      { sampleRate = hz; setCoef(); }
    virtual float getSampleRate() const noexcept        { return sampleRate; }
    virtual void setCoef() noexcept;

    /** Per-sample feedback coefficient, 0 (immediate) .. just below 1 (slow). */
    float getCoef() const noexcept                      { return coef; }

protected:
    /** Coefficient shrinking a difference to exp(logRatio) after one time constant;
        0 for a zero or negative time. */
    void setCoefForLogRatio (float logRatio) noexcept;

    float sampleRate = 44100.0f;
    float timeConstant = 0.0f;
    float coef = 0.0f;
};
