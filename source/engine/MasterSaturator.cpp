#include "MasterSaturator.h"

#include "DspMath.h"

namespace
{
// Unit gain for small signals, flattening toward +-1/drive for large ones.
float tanhShaper (float x, float drive) noexcept
{
    return DspMath::tanh (drive * x) / drive;
}

// Cubic soft clip: past sqrt(3) it folds back, which is the tape colour. The drive is held
// within ±2, where the cubic stays within ±2/3; beyond, it would grow without bound.
float tapeCurve (float x, float amount) noexcept
{
    const float driven = juce::jlimit (-2.0f, 2.0f, (1.0f + amount) * x);
    return driven - driven * driven * driven / 3.0f;
}

float saturateSample (float x, int style, float amount) noexcept
{
    switch (style)
    {
        case MasterSaturator::softTube:
            return tanhShaper (x, 3.0f * amount + 1.0f);
        case MasterSaturator::tape:
            return tapeCurve (x, amount);
        case MasterSaturator::wideCinema:
            return tanhShaper (x, amount * 0.5f * 3.0f + 1.0f);
        case MasterSaturator::vintagePedal:
            return tanhShaper (x, 2.0f * amount + 1.0f);
        default:
            return x;
    }
}

// Envelope level above which the glue starts pulling the gain down (about -18 dBFS).
constexpr float glueThreshold = 0.125f;
} // namespace

void MasterSaturator::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    glueEnvelope = 0.0f;
}

void MasterSaturator::reset() noexcept
{
    glueEnvelope = 0.0f;
}

void MasterSaturator::process (juce::AudioBuffer<float>& buffer, const MasterParams& params) noexcept
{
    const int numChannels = buffer.getNumChannels();

    if (numChannels == 0)
        return;

    // 50 ms release.
    const float release = std::exp (-1.0f / static_cast<float> (sampleRate * 0.05));
    const bool glueOn = params.glue > 0.001f;
    const float glueExponent = -0.4f * params.glue;
    const bool saturateOn = params.saturate > 0.001f;
    const int style = params.style;
    const float amount = params.saturate;

    auto* const* channels = buffer.getArrayOfWritePointers();
    const auto* firstChannel = channels[0];

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        float glueGain = 1.0f;

        // Only the first channel drives the envelope; every channel gets the same gain.
        if (glueOn)
        {
            const float level = std::abs (firstChannel[i]);
            glueEnvelope = level > glueEnvelope ? level : glueEnvelope * release;

            if (glueEnvelope > glueThreshold)
                glueGain = std::pow (8.0f * glueEnvelope, glueExponent);
        }

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const float y = glueGain * channels[channel][i];
            channels[channel][i] = saturateOn ? saturateSample (y, style, amount) : y;
        }
    }
}
