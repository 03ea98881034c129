/*
 * Keeps a ring of the newest 512 values and draws them as one stroked line, oldest at the left.
 * pushSample writes at writeIndex and advances it, so writeIndex always marks the oldest value,
 * and raises traceChanged unless the write leaves the drawn line as it was. The 33 ms timer polls
 * that flag and repaints only when it is set.
 */
#include "WaveScopeComponent.h"

#include "ThemeState.h"

#include <cmath>

WaveScopeComponent::WaveScopeComponent()
{
    samples.fill (0.0f);
    writeIndex = 0;
    startTimer (33);
}

WaveScopeComponent::~WaveScopeComponent()
{
    stopTimer();
}

void WaveScopeComponent::pushSample (float value) noexcept
{
    const auto stored = std::isfinite (value) ? value : 0.0f;

    // A ring full of one value, fed that value again, still draws the same line.
    sameValueRun = stored == samples[(size_t) ((writeIndex + ringSize - 1) % ringSize)] ? juce::jmin (sameValueRun + 1, ringSize + 1) : 1;
    // The run is capped at ringSize + 1, which it reaches only when every slot already held this
    // value before the write. Example: a ring of zeros fed 0 goes from 512 to 513 and flags
    // nothing, while the write that fills the last slot with the value (run 512) still counts as a
    // change.
    traceChanged = traceChanged || sameValueRun <= ringSize;

    samples[(size_t) writeIndex] = stored;
    writeIndex = (writeIndex + 1) % ringSize;
}

float WaveScopeComponent::getSample (int indexFromOldest) const noexcept
{
    // Index 0 maps to the oldest slot: with writeIndex 10, index 0 reads slot 10 and index 511
    // reads slot 9.
    return samples[(size_t) ((indexFromOldest + writeIndex) % ringSize)];
}

void WaveScopeComponent::timerCallback()
{
    if (! traceChanged)
        return;

    traceChanged = false;
    repaint();
}

void WaveScopeComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    juce::Path trace;

    for (int i = 0; i < ringSize; ++i)
    {
        const auto x = ((float) i / (float) ringSize) * w;
        // A value of 1 sits 0.4 of the height above the centre line, so the expected -1..1 range
        // fills the middle 80%.
        const auto y = h / 2.0f - 0.4f * h * getSample (i);

        if (i == 0)
            trace.startNewSubPath (x, y);
        else
            trace.lineTo (x, y);
    }

    g.setColour (currentTheme().palette.accent.withAlpha (0.7f));
    g.strokePath (trace, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
