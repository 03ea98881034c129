#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>

/** Small conversions shared by the stages of the signal chain. */
namespace ChainMath
{
/** Quarter notes per tempo division, indexed by the "delay.division" choice. */
inline constexpr std::array<float, 10> divisionBeats { 0.125f, 0.25f, 0.5f, 1.0f / 3.0f, 0.75f, 1.0f, 2.0f / 3.0f, 1.5f, 2.0f, 4.0f };

inline float beatsForDivision (int divisionIndex) noexcept
{
    return divisionBeats[static_cast<size_t> (juce::jlimit (0, 9, divisionIndex))];
}

/** Sphere coordinate (0..1) to a scale factor from 0.3 to 1.7, 1 at the centre. */
constexpr float pointScale (float v) noexcept { return 1.4f * v + 0.3f; }

/** Sphere x coordinate (0..1) to a pan position from -1 (left) to +1 (right). */
constexpr float pointPan (float x) noexcept { return 2.0f * x - 1.0f; }

/** Left and right gains of a pan position (-1..+1): the near side stays at unity, the far side fades out. */
inline std::array<float, 2> panGains (float pan) noexcept
{
    return { pan <= 0.0f ? 1.0f : 1.0f - pan, pan >= 0.0f ? 1.0f : 1.0f + pan };
}

/** Linear gain of a level in dB, silent at -100 dB and below. */
inline float decibelsToGain (float dB) noexcept { return juce::Decibels::decibelsToGain (dB); }

/** Delay time of a tempo division, kept within the delay's 20 to 2000 ms. */
inline float syncedDelayTimeMs (int divisionIndex, double bpm) noexcept
{
    const auto ms = static_cast<float> (static_cast<double> (beatsForDivision (divisionIndex)) * 60000.0 / bpm);
    return juce::jlimit (20.0f, 2000.0f, ms);
}

/** Motion LFO rate that runs one cycle per tempo division; the free rate when the period is
    not positive or an absurd tempo makes the rate overflow. */
inline float syncedMotionRate (int divisionIndex, double bpm, float freeRateHz) noexcept
{
    const double period = (60.0 / bpm) * static_cast<double> (beatsForDivision (divisionIndex));
    const auto rate = period > 0.0 ? static_cast<float> (1.0 / period) : freeRateHz;
    return std::isfinite (rate) ? rate : freeRateHz;
}
} // namespace ChainMath
