#pragma once

#include <juce_dsp/juce_dsp.h>

/** The three-band EQ of the wet bus: low shelf at 200 Hz, peak at 2 kHz, high
    shelf at 8 kHz. Each stage filters both channels through one shared
    coefficient set, with a state of its own per channel. */
namespace EqChain
{
using Stage = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;
using Chain = juce::dsp::ProcessorChain<Stage, Stage, Stage>;

enum StageIndex
{
    lowShelf,
    peak,
    highShelf
};

inline constexpr double lowShelfFrequency = 200.0;
inline constexpr double peakFrequency = 2000.0;
inline constexpr double highShelfFrequency = 8000.0;

/** Gives every stage a unity second-order response, so the chain passes audio
        unchanged and its filters never resize their state later. */
inline void makePassThrough (Chain& chain)
{
    const std::array<float, 6> unity { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    *chain.get<lowShelf>().state = unity;
    *chain.get<peak>().state = unity;
    *chain.get<highShelf>().state = unity;
}

/** Writes the coefficients of the three gains (linear factors) into the
        existing coefficient sets; the filter states carry on. Allocates nothing. */
inline void setGains (Chain& chain, double sampleRate, float lowGain, float midGain, float highGain) noexcept
{
    using ArrayCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;

    // A biquad centred at or above the Nyquist limit turns unstable: below
    // 16.3 kHz the high shelf would get there.
    auto playable = [sampleRate] (double frequency)
    { return static_cast<float> (juce::jmin (frequency, 0.49 * sampleRate)); };

    *chain.get<lowShelf>().state = ArrayCoefficients::makeLowShelf (sampleRate, playable (lowShelfFrequency), 0.7f, lowGain);
    *chain.get<peak>().state = ArrayCoefficients::makePeakFilter (sampleRate, playable (peakFrequency), 1.0f, midGain);
    *chain.get<highShelf>().state = ArrayCoefficients::makeHighShelf (sampleRate, playable (highShelfFrequency), 0.7f, highGain);
}
} // namespace EqChain
