#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** The responses of "filter.type", in the order of its choices. */
enum class FilterType : int
{
    lowPass12 = 0,
    lowPass24,
    highPass,
    bandPass,
    notch,
    comb,
    formant
};

/** Settings of the multimode filter for one block. */
struct FilterParams
{
    int type = 1;           // index of the "filter.type" choice
    float cutoff = 6000.0f; // Hz
    float resonance = 0.7f; // Q
    float drive = 0.0f;     // 0..1
};

/** A tanh drive stage followed by one of five biquad responses (low-pass 12 and
    24 dB, high-pass, band-pass, notch).

    Every stage keeps its own per-channel state, so switching type and back resumes
    where that stage left off. Coefficients are rewritten in place each block;
    nothing is allocated on the audio thread. */
class MultimodeFilter
{
public:
    MultimodeFilter();

    void prepare (const juce::dsp::ProcessSpec& newSpec);
    void reset() noexcept;
    void updateCoefficients (const FilterParams& params) noexcept;
    void process (juce::AudioBuffer<float>& buffer, const FilterParams& params) noexcept;

private:
    // One coefficient set shared by a stage's per-channel filters.
    using Biquad = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;

    juce::dsp::ProcessorChain<Biquad, Biquad> lowPass;
    Biquad highPass;
    Biquad bandPass;
    Biquad notch;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultimodeFilter)
};
