#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

/** Signal makers and measures shared by the audio tests. */
namespace TestSignals
{
inline std::vector<float> sine (double frequencyHz, double sampleRate, int numSamples, float amplitude = 1.0f, double phase = 0.0)
{
    std::vector<float> out (static_cast<size_t> (numSamples));
    for (int i = 0; i < numSamples; ++i)
        out[static_cast<size_t> (i)] = amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequencyHz * i / sampleRate + phase));
    return out;
}

/** A tone of constant magnitude: every sample is +amplitude or -amplitude. */
inline std::vector<float> square (double frequencyHz, double sampleRate, int numSamples, float amplitude = 1.0f)
{
    std::vector<float> out (static_cast<size_t> (numSamples));
    for (int i = 0; i < numSamples; ++i)
        out[static_cast<size_t> (i)] = std::fmod (frequencyHz * i / sampleRate, 1.0) < 0.5 ? amplitude : -amplitude;
    return out;
}

inline std::vector<float> noise (int numSamples, float amplitude = 1.0f, int64_t seed = 1234)
{
    juce::Random random (seed);
    std::vector<float> out (static_cast<size_t> (numSamples));
    for (auto& x : out)
        x = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return out;
}

inline std::vector<float> impulse (int numSamples, int position = 0, float amplitude = 1.0f)
{
    std::vector<float> out (static_cast<size_t> (numSamples), 0.0f);
    if (position >= 0 && position < numSamples)
        out[static_cast<size_t> (position)] = amplitude;
    return out;
}
} // namespace TestSignals

namespace TestMeasures
{
inline double rms (const float* data, int numSamples)
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += static_cast<double> (data[i]) * data[i];
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}

inline double rms (const std::vector<float>& data, int start = 0)
{
    return rms (data.data() + start, static_cast<int> (data.size()) - start);
}

inline double peak (const std::vector<float>& data, int start = 0)
{
    double p = 0.0;
    for (size_t i = static_cast<size_t> (start); i < data.size(); ++i)
        p = std::max (p, static_cast<double> (std::abs (data[i])));
    return p;
}

inline double toDecibels (double gain) { return 20.0 * std::log10 (std::max (gain, 1.0e-12)); }

/** Amplitude of one frequency component (Goertzel, Hann-windowed). */
inline double amplitudeAt (const std::vector<float>& data, double frequencyHz, double sampleRate, int start = 0)
{
    const int n = static_cast<int> (data.size()) - start;
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (n - 1));
        const double angle = juce::MathConstants<double>::twoPi * frequencyHz * i / sampleRate;
        re += w * data[static_cast<size_t> (start + i)] * std::cos (angle);
        im -= w * data[static_cast<size_t> (start + i)] * std::sin (angle);
        windowSum += w;
    }
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

/** Frequency of a steady tone from its rising zero crossings (interpolated between
        samples) from start to the end; 0 when fewer than two crossings are found. */
inline double toneFrequency (const std::vector<float>& data, double sampleRate, int start = 0)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = static_cast<size_t> (std::max (start, 1)); i < data.size(); ++i)
    {
        const double before = data[i - 1], after = data[i];
        if (before < 0.0 && after >= 0.0)
        {
            const double position = static_cast<double> (i - 1) + before / (before - after);
            if (first < 0.0)
                first = position;
            last = position;
            ++crossings;
        }
    }

    return crossings >= 2 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

inline double centsBetween (double frequency, double reference)
{
    return 1200.0 * std::log2 (frequency / reference);
}

/** Largest magnitude of the second difference x[i+1] - 2x[i] + x[i-1] for i from first to
        last (inclusive, kept inside the signal): a click bends the waveform much more sharply
        than the tone around it. */
inline double largestBend (const std::vector<float>& data, int first, int last)
{
    double largest = 0.0;
    const int size = static_cast<int> (data.size());
    for (int i = std::max (first, 1); i <= std::min (last, size - 2); ++i)
    {
        const auto at = static_cast<size_t> (i);
        largest = std::max (largest, static_cast<double> (std::abs (data[at + 1] - 2.0f * data[at] + data[at - 1])));
    }
    return largest;
}

/** Index of the first sample whose magnitude exceeds the threshold, or -1. */
inline int firstOnset (const std::vector<float>& data, float threshold, int start = 0)
{
    for (size_t i = static_cast<size_t> (start); i < data.size(); ++i)
        if (std::abs (data[i]) > threshold)
            return static_cast<int> (i);
    return -1;
}
} // namespace TestMeasures

namespace TestBuffers
{
/** A buffer holding the given signals, one per channel (all of the same length). */
inline juce::AudioBuffer<float> fromChannels (std::initializer_list<const std::vector<float>*> channels)
{
    const int numSamples = channels.size() > 0 ? static_cast<int> ((*channels.begin())->size()) : 0;
    juce::AudioBuffer<float> buffer (static_cast<int> (channels.size()), numSamples);
    int channel = 0;
    for (const auto* signal : channels)
        buffer.copyFrom (channel++, 0, signal->data(), numSamples);
    return buffer;
}

inline std::vector<float> channel (const juce::AudioBuffer<float>& buffer, int channelIndex)
{
    const auto* data = buffer.getReadPointer (channelIndex);
    return { data, data + buffer.getNumSamples() };
}

/** Calls process (block) for consecutive pieces of at most blockSize samples, as a host would. */
template <typename ProcessFunction>
void processInBlocks (juce::AudioBuffer<float>& buffer, int blockSize, ProcessFunction&& process)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, std::min (blockSize, buffer.getNumSamples() - start));
        process (block);
    }
}
} // namespace TestBuffers
