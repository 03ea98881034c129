/*
 * Makes a doubled stereo signal from the mono sum of the input. Both voices write the same mono
 * sample into 50 ms rings and read it back after one shared delay, with each tap's gain wobbled by
 * its own sine. The two taps are spread by a mid/side width into the output, which is overwritten,
 * not added to. prepare sizes the rings; reset also restarts the sines half a cycle apart.
 */
#include "DualVoiceDoubler.h"

#include <algorithm>
#include <cmath>

void DualVoiceDoubler::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    const auto length = static_cast<size_t> (std::max (0.0, sampleRate * 0.05));

    ringA.assign (length, 0.0f);
    ringB.assign (length, 0.0f);

    // Positions from a longer ring could lie beyond the end of the new one.
    posA = 0;
    posB = 0;
}

void DualVoiceDoubler::reset() noexcept
{
    std::fill (ringA.begin(), ringA.end(), 0.0f);
    std::fill (ringB.begin(), ringB.end(), 0.0f);
    posA = 0;
    posB = 0;
    phaseA = 0.0f;
    phaseB = juce::MathConstants<float>::pi;
}

void DualVoiceDoubler::process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output, const DualVoiceParams& params) noexcept
{
    const int numSamples = input.getNumSamples();
    jassert (output.getNumChannels() >= 2 && output.getNumSamples() >= numSamples);

    auto* outLeft = output.getWritePointer (0);
    auto* outRight = output.getWritePointer (1);
    const int ringLength = static_cast<int> (ringA.size());

    // A ring must hold the sample just written and at least one behind it.
    if (ringLength < 2 || input.getNumChannels() == 0)
    {
        // The output is cleared, so a doubler without rings or input adds silence instead of stale
        // samples.
        juce::FloatVectorOperations::clear (outLeft, numSamples);
        juce::FloatVectorOperations::clear (outRight, numSamples);
        return;
    }

    // Limited before the conversion to int, so no setting can overflow it.
    const double delayFromTime = static_cast<double> (params.delayMs) * sampleRate / 1000.0;
    // For example, 20 ms at 48 kHz is 960 samples, and the 2400-sample ring caps the delay at
    // 2399. Anything under one sample, NaN included, becomes 1.
    const int delay = delayFromTime >= 1.0 ? static_cast<int> (std::min (delayFromTime, static_cast<double> (ringLength - 1))) : 1;

    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    const float incrementA = 5.0265484f / static_cast<float> (sampleRate); // 0.8 Hz
    // Voice B runs 3% faster, so the relative phase of the two wobbles keeps drifting.
    const float incrementB = incrementA * 1.03f;
    // Each depth is drift x 0.002, scaled by 2^(+/-detune/2400). With detune 0 and drift 1, both
    // taps swing between 0.998 and 1.002 times the delayed sample.
    const float depthA = std::pow (2.0f, params.detune * 0.5f / 1200.0f) * params.drift * 0.002f;
    const float depthB = std::pow (2.0f, -params.detune * 0.5f / 1200.0f) * params.drift * 0.002f;

    const auto* inLeft = input.getReadPointer (0);
    const auto* inRight = input.getNumChannels() > 1 ? input.getReadPointer (1) : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        const float mono = inRight != nullptr ? (inLeft[i] + inRight[i]) * 0.5f : inLeft[i];

        phaseA += incrementA;
        if (phaseA >= twoPi)
            phaseA -= twoPi;

        phaseB += incrementB;
        if (phaseB >= twoPi)
            phaseB -= twoPi;

        // The new sample is written before the reads; with a delay of at least 1, each read still
        // lands on an older sample.
        ringA[static_cast<size_t> (posA)] = mono;
        ringB[static_cast<size_t> (posB)] = mono;

        // 1 <= delay < length, so one wrap brings the read point back into the ring.
        int readA = posA - delay;
        if (readA < 0)
            readA += ringLength;

        int readB = posB - delay;
        if (readB < 0)
            readB += ringLength;

        const float tapA = (1.0f + std::sin (phaseA) * depthA) * ringA[static_cast<size_t> (readA)];
        const float tapB = (1.0f + std::sin (phaseB) * depthB) * ringB[static_cast<size_t> (readB)];

        const float mid = (tapA + tapB) * 0.5f;
        const float side = (tapA - tapB) * 0.5f * params.width;
        outLeft[i] = mid + side;
        outRight[i] = mid - side;

        if (++posA >= ringLength)
            posA = 0;
        if (++posB >= ringLength)
            posB = 0;
    }
}
