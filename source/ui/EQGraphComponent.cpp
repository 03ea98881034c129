/*
 * Draws a display-only response curve from four band gains. setBandGains stores sanitised gains
 * and repaints only on change, and responseAt sums one simple curve per band. buildResponsePath
 * samples that sum along a logarithmic axis, and paint fills and strokes it and marks each band
 * with a handle.
 */
#include "EQGraphComponent.h"

#include "ThemeState.h"

#include <array>
#include <cmath>

namespace
{
constexpr float fullScaleDb = 12.0f;
constexpr float heightPerFullScale = 0.4f;

float square (float x) noexcept
{
    return x * x;
}
} // namespace

EQGraphComponent::EQGraphComponent() = default;

void EQGraphComponent::setBandGains (float low, float mid, float high, float presence)
{
    // A non-finite gain would put NaN points into the curve's path.
    const auto finiteOrZero = [] (float db)
    { return std::isfinite (db) ? db : 0.0f; };
    const auto gains = std::array<float, 4> { finiteOrZero (low), finiteOrZero (mid), finiteOrZero (high), finiteOrZero (presence) };

    // Polled every 66 ms: an unchanged curve is not drawn again.
    if (gains == std::array<float, 4> { lowGain, midGain, highGain, presenceGain })
        return;

    lowGain = gains[0];
    midGain = gains[1];
    highGain = gains[2];
    presenceGain = gains[3];
    repaint();
}

float EQGraphComponent::responseAt (float f) const noexcept
{
    // The low term is full at low frequencies and half at 200 Hz; mid and presence peak at 2000
    // and 5000 Hz, where their bracket is zero; high is half at 8000 Hz and full above. Example:
    // low at 12 dB with the others at 0 gives 12 / 2 = 6 dB at 200 Hz.
    return lowGain / (1.0f + square (f / 200.0f)) + midGain / (1.0f + square (f / 2000.0f - 2000.0f / f))
           + presenceGain / (1.0f + square (f / 5000.0f - 5000.0f / f)) + highGain / (1.0f + square (8000.0f / f));
}

juce::Path EQGraphComponent::buildResponsePath (juce::Rectangle<float> area) const
{
    const auto centreY = area.getY() + area.getHeight() / 2.0f;
    const auto scale = heightPerFullScale * area.getHeight();

    juce::Path curve;

    for (int i = 0; i <= 200; ++i)
    {
        const auto t = (float) i / 200.0f;
        // Exponential spacing: t 0 gives 20 Hz, t 0.5 about 632 Hz and t 1 gives 20 kHz.
        const auto frequency = 20.0f * std::pow (1000.0f, t);
        const juce::Point<float> point (area.getX() + t * area.getWidth(),
                                        centreY - (responseAt (frequency) / fullScaleDb) * scale);

        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }

    return curve;
}

void EQGraphComponent::paint (juce::Graphics& g)
{
    const auto& p = currentTheme().palette;
    const auto innerWidth = (float) juce::jmax (getWidth() - 4, 0);
    const auto innerHeight = (float) juce::jmax (getHeight() - 4, 0);
    const juce::Rectangle<float> inner (2.0f, 2.0f, innerWidth, innerHeight);
    const auto centreY = 2.0f + innerHeight / 2.0f;

    g.setColour (p.control.withAlpha (0.5f));
    g.fillRoundedRectangle (inner, 4.0f);

    if (innerWidth > 0.0f)
    {
        g.setColour (p.outline);
        g.fillRect (2.0f, std::floor (centreY), innerWidth, 1.0f);
    }

    const auto curve = buildResponsePath (inner);

    auto fill = curve;
    // Closing a copy of the curve back along the 0 dB line fills the band between the curve and
    // the middle, whether the curve is above or below it.
    fill.lineTo (2.0f + innerWidth, centreY);
    fill.lineTo (2.0f, centreY);
    fill.closeSubPath();
    g.setColour (p.accent.withAlpha (0.15f));
    g.fillPath (fill);

    // A wide translucent stroke under a thin solid one gives the line a soft edge.
    g.setColour (p.accent.withAlpha (0.4f));
    g.strokePath (curve, juce::PathStrokeType (3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (p.accent);
    g.strokePath (curve, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    struct Handle
    {
        float frequency, gain;
    };

    const Handle handles[] = { { 200.0f, lowGain }, { 2000.0f, midGain }, { 5000.0f, presenceGain }, { 8000.0f, highGain } };

    for (const auto& handle : handles)
    {
        // Inverse of the path's frequency mapping; 2000 Hz lands at two thirds of the width.
        const auto x = 2.0f + innerWidth * std::log (handle.frequency / 20.0f) / std::log (1000.0f);
        // Handles sit at each band's own gain, not at the summed response, so they can sit off the
        // curve: with low at 12 dB the handle is at 12 while the curve reads about 6 at 200 Hz.
        const auto y = centreY - (handle.gain / fullScaleDb) * heightPerFullScale * innerHeight;

        g.setColour (p.accentCyan);
        g.fillEllipse (x - 3.5f, y - 3.5f, 7.0f, 7.0f);
        g.setColour (p.panel);
        g.fillEllipse (x - 1.5f, y - 1.5f, 3.0f, 3.0f);
    }
}
