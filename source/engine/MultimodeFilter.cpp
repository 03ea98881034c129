#include "MultimodeFilter.h"

#include "DspMath.h"

#include <cmath>

namespace
{
using ArrayCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;

// Second order from the start: a filter whose order changes reallocates its state
// on the next process call, which must never happen on the audio thread.
constexpr std::array<float, 6> secondOrderPassThrough { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
} // namespace

MultimodeFilter::MultimodeFilter()
{
    for (auto* stage : { &lowPass.get<0>(), &highPass, &bandPass, &notch })
        stage->state = new juce::dsp::IIR::Coefficients<float> (secondOrderPassThrough);

    // The 24 dB slope is the 12 dB stage twice with the same coefficients.
    lowPass.get<1>().state = lowPass.get<0>().state;

    prepare (spec);
}

void MultimodeFilter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    lowPass.prepare (spec);
    highPass.prepare (spec);
    bandPass.prepare (spec);
    notch.prepare (spec);
    reset();
}

void MultimodeFilter::reset() noexcept
{
    lowPass.reset();
    highPass.reset();
    bandPass.reset();
    notch.reset();
}

void MultimodeFilter::updateCoefficients (const FilterParams& params) noexcept
{
    const double sampleRate = spec.sampleRate;

    if (sampleRate <= 0.0)
        return;

    // Below Nyquist even at rates too low for the 20 Hz floor, so the biquad stays stable.
    const float frequency = juce::jmin (params.cutoff < 20.0f ? 20.0f : params.cutoff, static_cast<float> (0.49 * sampleRate));
    const float q = params.resonance < 0.1f ? 0.1f : juce::jmin (params.resonance, 18.0f);

    switch (static_cast<FilterType> (params.type))
    {
        case FilterType::lowPass12:
        case FilterType::lowPass24:
            *lowPass.get<0>().state = ArrayCoefficients::makeLowPass (sampleRate, frequency, q);
            break;
        case FilterType::highPass:
            *highPass.state = ArrayCoefficients::makeHighPass (sampleRate, frequency, q);
            break;
        case FilterType::bandPass:
            *bandPass.state = ArrayCoefficients::makeBandPass (sampleRate, frequency, q);
            break;
        case FilterType::notch:
            *notch.state = ArrayCoefficients::makeNotch (sampleRate, frequency, q);
            break;
        case FilterType::comb:
        case FilterType::formant:
        default:
            break;
    }
}

void MultimodeFilter::process (juce::AudioBuffer<float>& buffer, const FilterParams& params) noexcept
{
    updateCoefficients (params);

    const int numSamples = buffer.getNumSamples();

    if (params.drive > 0.001f)
    {
        // Unit gain for small signals, flattening towards +-1/k.
        const float k = params.drive * 8.0f + 1.0f;
        const float inverseK = 1.0f / k;

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            auto* samples = buffer.getWritePointer (channel);
            for (int i = 0; i < numSamples; ++i)
                samples[i] = DspMath::tanh (k * samples[i]) * inverseK;
        }
    }

    // Only as many channels as there are prepared filter states.
    const auto numChannels = juce::jmin (static_cast<size_t> (buffer.getNumChannels()), static_cast<size_t> (spec.numChannels));

    if (numChannels == 0 || numSamples == 0)
        return;

    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), numChannels, static_cast<size_t> (numSamples));
    const juce::dsp::ProcessContextReplacing<float> context (block);

    switch (static_cast<FilterType> (params.type))
    {
        case FilterType::lowPass12:
            lowPass.get<0>().process (context);
            break;
        case FilterType::lowPass24:
            lowPass.process (context);
            break;
        case FilterType::highPass:
            highPass.process (context);
            break;
        case FilterType::bandPass:
            bandPass.process (context);
            break;
        case FilterType::notch:
            notch.process (context);
            break;
        case FilterType::comb:
        case FilterType::formant:
        default:
            // "Comb" and "Formant" have no filter of their own: the driven signal passes.
            break;
    }
}
