#include "SpaceReverb.h"

namespace
{
constexpr std::array<int, SpaceReverb::numCombs> combLengths44k { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr std::array<int, SpaceReverb::numAllpasses> allpassLengths44k { 556, 441, 341, 225 };

// Added after the scaling, so the decorrelation stays the same few samples at every rate.
constexpr int rightCombOffset = 23;
constexpr int rightAllpassOffset = 17;

constexpr float twoPi = 6.2831855f;
} // namespace

void SpaceReverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    const auto scale = static_cast<float> (sampleRate / 44100.0);

    for (size_t k = 0; k < combLengths44k.size(); ++k)
    {
        const auto length = static_cast<int> (scale * static_cast<float> (combLengths44k[k]));
        combsL[k].setLength (length);
        combsR[k].setLength (length + rightCombOffset);
    }

    for (size_t k = 0; k < allpassLengths44k.size(); ++k)
    {
        const auto length = static_cast<int> (scale * static_cast<float> (allpassLengths44k[k]));
        allpassesL[k].setLength (length);
        allpassesR[k].setLength (length + rightAllpassOffset);
    }

    const auto shimmerLength = static_cast<size_t> (juce::jmax (1, static_cast<int> (0.5 * sampleRate)));
    shimmerL.assign (shimmerLength, 0.0f);
    shimmerR.assign (shimmerLength, 0.0f);
    shimmerWritePosL = 0;
    shimmerWritePosR = 0;
    shimmerReadPos = 0.0f;
}

void SpaceReverb::reset() noexcept
{
    for (auto* combs : { &combsL, &combsR })
        for (auto& comb : *combs)
            comb.reset();

    for (auto* allpasses : { &allpassesL, &allpassesR })
        for (auto& allpass : *allpasses)
            allpass.reset();

    std::fill (shimmerL.begin(), shimmerL.end(), 0.0f);
    std::fill (shimmerR.begin(), shimmerR.end(), 0.0f);
    shimmerWritePosL = 0;
    shimmerWritePosR = 0;
    shimmerReadPos = 0.0f;
    lfoPhase = 0.0f;
}

void SpaceReverb::process (juce::AudioBuffer<float>& wetBus, const SpaceParams& params) noexcept
{
    const int numChannels = wetBus.getNumChannels();

    if (numChannels == 0 || shimmerL.empty())
        return;

    // Once the product of rate and decay reaches 50000 the feedback stays at its ceiling.
    const auto rate = static_cast<float> (sampleRate);
    float baseFeedback = 1.0f - 1.0f / (rate * params.decay / 1000.0f);
    baseFeedback = baseFeedback > 0.0f ? juce::jmin (baseFeedback, 0.98f) : 0.0f;

    const float combFeedback = params.freeze ? 0.999f
                                             : (baseFeedback - baseFeedback * 0.6f) * params.size + baseFeedback * 0.6f;
    const float damping = 0.8f - params.diffusion * 0.6f;

    for (auto* combs : { &combsL, &combsR })
    {
        for (auto& comb : *combs)
        {
            comb.setFeedback (combFeedback);
            comb.setDamping (damping);
        }
    }

    // The coupling sine runs at 0.5 Hz.
    const auto phaseIncrement = static_cast<float> (juce::MathConstants<double>::pi / sampleRate);
    const bool shimmerOn = params.shimmer > 0.001f;
    const int shimmerLength = static_cast<int> (shimmerL.size());

    auto* left = wetBus.getWritePointer (0);
    auto* right = numChannels >= 2 ? wetBus.getWritePointer (1) : nullptr;

    for (int i = 0; i < wetBus.getNumSamples(); ++i)
    {
        const float inL = left[i];
        const float inR = right != nullptr ? right[i] : inL;

        lfoPhase += phaseIncrement;
        if (lfoPhase > twoPi)
            lfoPhase -= twoPi;

        const float modulation = std::sin (lfoPhase) * params.modDepth * 0.005f;
        const float combInput = (inR + inL) * 0.015f;

        // Each comb hears the sum of the outputs of the earlier combs of its side,
        // added on the left and subtracted on the right.
        float sumL = 0.0f;
        for (auto& comb : combsL)
            sumL += comb.process (sumL * modulation + combInput);

        float sumR = 0.0f;
        for (auto& comb : combsR)
            sumR += comb.process (combInput - sumR * modulation);

        float outL = sumL;
        for (auto& allpass : allpassesL)
            outL = allpass.process (outL);

        float outR = sumR;
        for (auto& allpass : allpassesR)
            outR = allpass.process (outR);

        if (shimmerOn)
        {
            shimmerL[static_cast<size_t> (shimmerWritePosL)] = outL;
            shimmerR[static_cast<size_t> (shimmerWritePosR)] = outR;

            // Reading at twice the writing speed plays the output an octave up.
            shimmerReadPos += 2.0f;
            if (shimmerReadPos >= static_cast<float> (shimmerLength))
                shimmerReadPos -= static_cast<float> (shimmerLength);

            const auto readIndex = static_cast<size_t> (shimmerReadPos);
            outL += shimmerL[readIndex] * params.shimmer * 0.4f;
            outR += shimmerR[readIndex] * params.shimmer * 0.4f;

            if (++shimmerWritePosL >= shimmerLength)
                shimmerWritePosL = 0;

            if (++shimmerWritePosR >= shimmerLength)
                shimmerWritePosR = 0;
        }

        left[i] = outL;
        if (right != nullptr)
            right[i] = outR;
    }
}
