/*
 * Runs a stereo echo of up to two seconds in place on the wet bus. prepare sizes both rings and
 * sets a 5 kHz tone filter. Each process call converts the times to samples and refreshes the
 * shared tone coefficients. Then, per sample, it reads each tap, filters it, writes the input plus
 * the fed-back tap into a ring, and adds the widened taps to the bus. reset clears the rings, the
 * duck envelope and the filter state without reallocating. Until prepare runs, the rings are empty
 * and process returns without touching the bus.
 */
#include "DelayEngine.h"

namespace
{
using ArrayCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;

constexpr float toneQ = 0.707f;

// Above this share of the sample rate a low-pass biquad turns unstable.
constexpr double highestFrequencyRatio = 0.49;

float safeToneFrequency (double sampleRate, float frequencyHz) noexcept
{
    // At 22.05 kHz, the brightest tone of 12 kHz is cut to 10804.5 Hz.
    return juce::jmin (frequencyHz, static_cast<float> (sampleRate * highestFrequencyRatio));
}
} // namespace

DelayEngine::DelayEngine()
{
    // Both taps share one coefficient set. It is second order from the start, so
    // the filters never resize their state on the audio thread.
    toneR.coefficients = toneL.coefficients;
    *toneL.coefficients = std::array<float, 6> { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    toneL.reset();
    toneR.reset();
}

void DelayEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    // The ring holds two seconds plus one sample, for example 96001 at 48 kHz, so a 2000 ms delay
    // of 96000 samples never reads the slot being written.
    maxDelay = juce::jmax (1, 1 - static_cast<int> (sampleRate * -2000.0 / 1000.0));

    ringL.assign (static_cast<size_t> (maxDelay), 0.0f);
    ringR.assign (static_cast<size_t> (maxDelay), 0.0f);
    posL = 0;
    posR = 0;

    if (sampleRate > 0.0)
        *toneL.coefficients = ArrayCoefficients::makeLowPass (sampleRate, safeToneFrequency (sampleRate, 5000.0f), toneQ);

    toneL.reset();
    toneR.reset();
}

void DelayEngine::reset() noexcept
{
    std::fill (ringL.begin(), ringL.end(), 0.0f);
    std::fill (ringR.begin(), ringR.end(), 0.0f);
    posL = 0;
    posR = 0;
    duckEnvelope = 0.0f;
    toneL.reset();
    toneR.reset();
}

int DelayEngine::msToSamples (float ms) const noexcept
{
    const double samples = std::trunc (static_cast<double> (ms) * sampleRate / 1000.0);

    // The negated test also sends NaN to one sample.
    if (! (samples >= 1.0))
        return 1;

    return static_cast<int> (juce::jmin (samples, static_cast<double> (maxDelay - 1)));
}

void DelayEngine::updateToneCoefficients (float tone) noexcept
{
    if (sampleRate <= 0.0)
        return;

    // Tone 0 gives 1200 Hz and tone 1 gives 12 kHz. Because toneR shares this coefficient set, one
    // write updates both taps.
    const float frequency = tone * 10800.0f + 1200.0f;
    *toneL.coefficients = ArrayCoefficients::makeLowPass (sampleRate, safeToneFrequency (sampleRate, frequency), toneQ);
}

void DelayEngine::process (juce::AudioBuffer<float>& wetBus, const DelayParams& params) noexcept
{
    const int ringLength = static_cast<int> (ringL.size());

    if (ringLength == 0 || wetBus.getNumChannels() < 2)
        return;

    const int delayLeft = msToSamples (params.timeMs);
    const int delayRight = params.pingPong ? msToSamples (params.timeMs * 0.5f) : delayLeft;
    updateToneCoefficients (params.tone);

    const bool ducks = params.ducking > 0.001f;
    const float feedback = params.feedback;
    const float width = params.width;

    auto* left = wetBus.getWritePointer (0);
    auto* right = wetBus.getWritePointer (1);
    auto* ringLeft = ringL.data();
    auto* ringRight = ringR.data();

    for (int i = 0; i < wetBus.getNumSamples(); ++i)
    {
        const float inL = left[i];
        const float inR = right[i];

        // Ducking lowers only the repeats: the first echo of a sound is never ducked.
        float duckGain = 1.0f;

        if (ducks)
        {
            // This is a peak follower: it jumps to the louder input sample and otherwise decays by
            // 0.1% per sample. An envelope of 0.25 or more applies the full ducking amount, so
            // ducking 1 then silences the feedback.
            duckEnvelope = juce::jmax (duckEnvelope * 0.999f, std::abs (inL), std::abs (inR));
            duckGain = 1.0f - juce::jmin (4.0f * duckEnvelope, 1.0f) * params.ducking;
        }

        // The delay lies between 1 and ringLength - 1, so one wrap is enough and the read never
        // lands on the slot about to be written.
        int readL = posL - delayLeft;
        if (readL < 0)
            readL += ringLength;

        int readR = posR - delayRight;
        if (readR < 0)
            readR += ringLength;

        const float tapL = toneL.processSample (ringLeft[readL]);
        const float tapR = toneR.processSample (ringRight[readR]);

        if (params.pingPong)
        {
            // Ping-pong feeds each channel's tap into the other channel's ring.
            ringLeft[posL] = inL + feedback * tapR * duckGain;
            ringRight[posR] = inR + feedback * tapL * duckGain;
        }
        else
        {
            ringLeft[posL] = inL + feedback * tapL * duckGain;
            ringRight[posR] = inR + feedback * tapR * duckGain;
        }

        if (++posL >= ringLength)
            posL = 0;

        if (++posR >= ringLength)
            posR = 0;

        // Width 0 sums both taps to mono; width 1 leaves them as they are.
        const float mid = (tapL + tapR) * 0.5f;
        const float side = (tapL - tapR) * 0.5f * width;
        left[i] += mid + side;
        right[i] += mid - side;
    }
}
