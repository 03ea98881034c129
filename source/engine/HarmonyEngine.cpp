/*
 * Renders two pitch-shifted harmony voices from a mono feed of the input. Each block, process
 * snaps both intervals to the key and scale, advances two slow wobble phases by the block's length
 * and sets each voice's ratio once. It then fills the buses in chunks no longer than the scratch
 * buffers sized by prepare. Each chunk mixes the input down, runs both shifters and writes the
 * scaled outputs with their stereo spread.
 */
#include "HarmonyEngine.h"

#include "ScaleQuantiser.h"

#include <cmath>

namespace
{
// 2 pi x 3.7 Hz in single precision: voice A's wobble rate; voice B's runs 15 % faster.
constexpr float wobbleRadiansPerSecond = 23.247787f;
constexpr float voiceBWobbleFactor = 1.15f;
// At full humanize the ratio swings by a factor of 1 ± 0.003, about ±5.2 cents.
constexpr float wobbleDepthAtFullHumanize = 0.003f;

// The index is clamped to the table's 0 to 9, so 12 picks +12 semitones and -1 picks -12, before
// the key and scale snap it.
int32_t snappedInterval (int32_t intervalIndex, const HarmonyParams& params) noexcept
{
    const auto index = static_cast<size_t> (juce::jlimit (0, 9, static_cast<int> (intervalIndex)));
    return ScaleQuantiser::quantise (HarmonyEngine::intervalTable[index], params.key, params.scale);
}
} // namespace

HarmonyEngine::HarmonyEngine() = default;

void HarmonyEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    voiceA.prepare (spec);
    voiceB.prepare (spec);

    // At least one sample, so the scratch is never empty after prepare: process treats an empty
    // feed as not yet prepared.
    const auto blockSize = static_cast<size_t> (std::max<juce::uint32> (1, spec.maximumBlockSize));
    monoFeed.assign (blockSize, 0.0f);
    voiceAOutput.assign (blockSize, 0.0f);
    voiceBOutput.assign (blockSize, 0.0f);
}

void HarmonyEngine::reset() noexcept
{
    voiceA.reset();
    voiceB.reset();
    lfoPhaseA = 0.0f;
    // Voice B's wobble starts 0.35 rad ahead, so the two voices never move in step at the start.
    lfoPhaseB = 0.35f;
}

void HarmonyEngine::process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& voiceABus, juce::AudioBuffer<float>& voiceBBus, const HarmonyParams& params) noexcept
{
    const int numSamples = input.getNumSamples();
    // Before prepare, or for an empty block, nothing is written and the buses keep what they held.
    if (numSamples <= 0 || monoFeed.empty())
        return;

    jassert (voiceABus.getNumChannels() >= 2 && voiceBBus.getNumChannels() >= 2);
    jassert (voiceABus.getNumSamples() >= numSamples && voiceBBus.getNumSamples() >= numSamples);

    const int qA = snappedInterval (params.intervalIndexA, params);
    const int qB = snappedInterval (params.intervalIndexB, params);

    // The phase moves once per block by the whole block's worth: 512 samples at 48 kHz advance
    // voice A by about 0.248 rad, so the ratio changes in per-block steps.
    const float phaseIncrement = sampleRate > 0.0 ? static_cast<float> (numSamples) * (wobbleRadiansPerSecond / static_cast<float> (sampleRate)) : 0.0f;
    // Wrapping into 0 to 2 pi keeps the phase small, so float precision does not erode over a long
    // session.
    lfoPhaseA = std::fmod (lfoPhaseA + phaseIncrement, juce::MathConstants<float>::twoPi);
    lfoPhaseB = std::fmod (lfoPhaseB + phaseIncrement * voiceBWobbleFactor, juce::MathConstants<float>::twoPi);

    const float depth = params.humanize * wobbleDepthAtFullHumanize;
    // The ratio is 2 to the power q/12 times the wobble: a fifth (q = 7) gives about 1.498, and
    // every chunk of this block shares it.
    voiceA.setRatio (std::pow (2.0f, static_cast<float> (qA) / 12.0f) * (1.0f + std::sin (lfoPhaseA) * depth));
    voiceB.setRatio (std::pow (2.0f, static_cast<float> (qB) / 12.0f) * (1.0f + std::sin (lfoPhaseB) * depth));

    // The scratch holds one prepared block; a longer block is rendered in pieces.
    const int capacity = static_cast<int> (monoFeed.size());
    // With a capacity of 256, a 600-sample block renders as 256, 256 and 88.
    for (int start = 0; start < numSamples; start += capacity)
        renderChunk (input, voiceABus, voiceBBus, params, start, std::min (capacity, numSamples - start));
}

void HarmonyEngine::renderChunk (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& voiceABus, juce::AudioBuffer<float>& voiceBBus, const HarmonyParams& params, int start, int length) noexcept
{
    float* mono = monoFeed.data();

    // Only the first two channels are averaged; any further channels are ignored.
    if (input.getNumChannels() > 1)
    {
        const float* left = input.getReadPointer (0, start);
        const float* right = input.getReadPointer (1, start);
        for (int i = 0; i < length; ++i)
            mono[i] = (left[i] + right[i]) * 0.5f;
    }
    else if (input.getNumChannels() == 1)
    {
        std::copy_n (input.getReadPointer (0, start), length, mono);
    }
    else
    {
        // Without input channels the voices still get silence, so their state keeps advancing.
        std::fill_n (mono, length, 0.0f);
    }

    voiceA.process (mono, voiceAOutput.data(), length);
    voiceB.process (mono, voiceBOutput.data(), length);

    // Spread 0 leaves each voice equal on both sides; spread 1 puts voice A only left and voice B
    // only right.
    const float keep = 1.0f - params.spread;
    float* aLeft = voiceABus.getWritePointer (0, start);
    float* aRight = voiceABus.getWritePointer (1, start);
    float* bLeft = voiceBBus.getWritePointer (0, start);
    float* bRight = voiceBBus.getWritePointer (1, start);

    for (int i = 0; i < length; ++i)
    {
        const float a = voiceAOutput[static_cast<size_t> (i)] * params.levelA;
        const float b = voiceBOutput[static_cast<size_t> (i)] * params.levelB;
        aLeft[i] = a;
        aRight[i] = a * keep;
        bLeft[i] = b * keep;
        bRight[i] = b;
    }
}
