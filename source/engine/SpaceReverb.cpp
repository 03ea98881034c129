#include "SpaceReverb.h"

#include <algorithm>
#include <limits>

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

    int shortestRing = std::numeric_limits<int>::max();
    for (const auto* allpasses : { &allpassesL, &allpassesR })
        for (const auto& allpass : *allpasses)
            shortestRing = juce::jmin (shortestRing, allpass.getLength());
    for (const auto* combs : { &combsL, &combsR })
        for (const auto& comb : *combs)
            shortestRing = juce::jmin (shortestRing, comb.getLength());

    maxRunLength = juce::jlimit (1, 256, shortestRing);
    runScratch.assign (static_cast<size_t> (maxRunLength) * (4 + 2 * numCombs), 0.0f);

    auto* next = runScratch.data();
    auto take = [&next, this]
    {
        auto* run = next;
        next += maxRunLength;
        return run;
    };

    modulation = take();
    combInput = take();
    sumL = take();
    sumR = take();
    for (auto& outputs : combOutputs)
        outputs = take();
    for (auto& inputs : combInputs)
        inputs = take();

    const auto shimmerLength = static_cast<size_t> (juce::jmax (1, static_cast<int> (0.5 * sampleRate)));
    shimmerL.assign (shimmerLength, 0.0f);
    shimmerR.assign (shimmerLength, 0.0f);

    // sin² of the distance from a read point to the write point, over half a turn of the
    // ring: 0 where the read point jumps, 1 half a ring away (where the other one jumps).
    shimmerFade.resize (shimmerLength);
    for (size_t distance = 0; distance < shimmerLength; ++distance)
    {
        const double sine = std::sin (juce::MathConstants<double>::pi * static_cast<double> (distance) / static_cast<double> (shimmerLength));
        shimmerFade[distance] = static_cast<float> (sine * sine);
    }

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

    auto* left = wetBus.getWritePointer (0);
    auto* right = numChannels >= 2 ? wetBus.getWritePointer (1) : nullptr;

    for (int start = 0; start < wetBus.getNumSamples(); start += maxRunLength)
    {
        const int length = juce::jmin (maxRunLength, wetBus.getNumSamples() - start);
        processRun (left + start, right != nullptr ? right + start : nullptr, length, params, phaseIncrement);
    }
}

void SpaceReverb::processRun (float* left, float* right, int numSamples, const SpaceParams& params, float phaseIncrement) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float inL = left[i];
        const float inR = right != nullptr ? right[i] : inL;

        lfoPhase += phaseIncrement;
        if (lfoPhase > twoPi)
            lfoPhase -= twoPi;

        modulation[i] = std::sin (lfoPhase) * params.modDepth * 0.005f;
        combInput[i] = (inR + inL) * 0.015f;
    }

    runCombBank (combsL, sumL, false, numSamples);
    runCombBank (combsR, sumR, true, numSamples);

    for (auto& allpass : allpassesL)
        allpass.processBlock (sumL, numSamples);

    for (auto& allpass : allpassesR)
        allpass.processBlock (sumR, numSamples);

    const bool shimmerOn = params.shimmer > 0.001f;

    if (! shimmerOn)
    {
        std::copy_n (sumL, numSamples, left);
        if (right != nullptr)
            std::copy_n (sumR, numSamples, right);
        return;
    }

    const int shimmerLength = static_cast<int> (shimmerL.size());
    const int halfShimmerLength = shimmerLength / 2;
    const float shimmerGain = params.shimmer * 0.4f;

    // Positions live in locals over the run: the ring writes cannot alias them there.
    auto* ringL = shimmerL.data();
    auto* ringR = shimmerR.data();
    const auto* fade = shimmerFade.data();
    int writePosL = shimmerWritePosL;
    int writePosR = shimmerWritePosR;
    auto readPos = static_cast<int> (shimmerReadPos);

    for (int i = 0; i < numSamples; ++i)
    {
        ringL[writePosL] = sumL[i];
        ringR[writePosR] = sumR[i];

        // Reading at twice the writing speed plays the output an octave up. Each time a
        // read point overtakes the write point it jumps back half a second; two taps half
        // a ring apart take turns, each faded out while it jumps.
        readPos += 2;
        if (readPos >= shimmerLength)
            readPos -= shimmerLength;

        int otherReadPos = readPos + halfShimmerLength;
        if (otherReadPos >= shimmerLength)
            otherReadPos -= shimmerLength;

        int distance = writePosL - readPos;
        if (distance < 0)
            distance += shimmerLength;

        const float gain = fade[distance];
        const float otherGain = 1.0f - gain;

        left[i] = sumL[i] + (ringL[readPos] * gain + ringL[otherReadPos] * otherGain) * shimmerGain;
        if (right != nullptr)
            right[i] = sumR[i] + (ringR[readPos] * gain + ringR[otherReadPos] * otherGain) * shimmerGain;

        if (++writePosL >= shimmerLength)
            writePosL = 0;

        if (++writePosR >= shimmerLength)
            writePosR = 0;
    }

    shimmerWritePosL = writePosL;
    shimmerWritePosR = writePosR;
    shimmerReadPos = static_cast<float> (readPos);
}

// Each comb hears the common input plus (left) or minus (right) the modulation times
// the sum of what the earlier combs of its side return for the same sample. The
// returns are read first (the run is shorter than any ring), then the damping and
// the writes of all eight combs run together.
void SpaceReverb::runCombBank (std::array<CombFilter, numCombs>& combs, float* sum, bool subtractCoupling, int numSamples) noexcept
{
    std::fill_n (sum, numSamples, 0.0f);

    for (size_t k = 0; k < combs.size(); ++k)
    {
        float* __restrict output = combOutputs[k];
        float* __restrict input = combInputs[k];
        combs[k].readOutputs (output, numSamples);

        if (subtractCoupling)
            for (int i = 0; i < numSamples; ++i)
                input[i] = combInput[i] - sum[i] * modulation[i];
        else
            for (int i = 0; i < numSamples; ++i)
                input[i] = sum[i] * modulation[i] + combInput[i];

        for (int i = 0; i < numSamples; ++i)
            sum[i] += output[i];
    }

    std::array<const float*, numCombs> outputs {}, inputs {};
    for (size_t k = 0; k < combs.size(); ++k)
    {
        outputs[k] = combOutputs[k];
        inputs[k] = combInputs[k];
    }

    CombFilter::writeBank (combs, outputs, inputs, numSamples);
}
