/*
 * Applies a gate and a compressor to a buffer in place, one sample at a time, with a single gain
 * per sample. Each sample first updates both envelope followers from the first channel, then turns
 * them into a gate factor, a compressor factor and makeup, and multiplies every channel by their
 * product. The two envelopes persist across blocks and are cleared by prepare and reset.
 */
#include "DynamicsProcessor.h"

#include "ChainMath.h"

#include <cmath>

void DynamicsProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    reset();
}

void DynamicsProcessor::reset() noexcept
{
    gateEnvelope = 0.0f;
    compEnvelope = 0.0f;
}

void DynamicsProcessor::process (juce::AudioBuffer<float>& buffer, const DynamicsParams& params) noexcept
{
    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    if (numChannels == 0)
        return;

    const float gateLin = ChainMath::decibelsToGain (params.gateThreshold);
    const float compLin = ChainMath::decibelsToGain (params.compThreshold);
    const float makeupLin = ChainMath::decibelsToGain (params.makeup);
    // Gain exponent for the hard knee: with a ratio of 4 it is -0.75, so an envelope 12 dB over
    // the threshold gives a gain of -9 dB, leaving the output 3 dB over.
    const float exponent = 1.0f / params.ratio - 1.0f;

    // One-pole coefficients from milliseconds: 10 ms at 48 kHz is 480 samples, so the coefficient
    // is exp(-1/480), about 0.9979.
    const float attackCoeff = std::exp (-1.0f / static_cast<float> (params.attack * sampleRate / 1000.0));
    const float releaseCoeff = std::exp (-1.0f / static_cast<float> (params.release * sampleRate / 1000.0));

    // A threshold at the -100 dB floor would divide by zero: treat it as no compression.
    const bool compressorActive = compLin > 0.0f;

    auto* const* channels = buffer.getArrayOfWritePointers();
    const auto* key = channels[0];

    for (int i = 0; i < numSamples; ++i)
    {
        const float x = std::abs (key[i]);

        // The gate envelope jumps up to any louder sample with no attack and decays with the
        // compressor's release, and the gate itself only switches fully open or fully shut.
        gateEnvelope = x > gateEnvelope ? x : gateEnvelope * releaseCoeff;
        const float gate = gateEnvelope >= gateLin ? 1.0f : 0.0f;

        compEnvelope = x > compEnvelope ? (1.0f - attackCoeff) * x + attackCoeff * compEnvelope
                                        : compEnvelope * releaseCoeff;

        // Hard knee: above the threshold the level rises by 1/ratio dB per dB.
        const float compGain = compressorActive && compEnvelope > compLin ? std::pow (compEnvelope / compLin, exponent) : 1.0f;

        const float gain = compGain * gate * makeupLin;

        for (int channel = 0; channel < numChannels; ++channel)
            channels[channel][i] *= gain;
    }
}
