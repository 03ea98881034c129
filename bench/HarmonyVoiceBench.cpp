// Quality and cost of one harmony voice (PitchShifter), next to a plain two-tap Hann
// crossfade shifter reading through the same interpolator.
//
// Quality: steady sines and band-limited sawtooths through one voice at each shifted
// interval; prints the output pitch error in cents, the purity (energy within 15 cents of
// the intended partials against everything else, after the first 8192 output samples) and,
// for sines, the worst 5 ms of energy above 6 kHz relative to the tone.
// Cost: nanoseconds per sample at 48 kHz in 512-sample blocks, and the slowest block.

#include "engine/PitchShifter.h"
#include "engine/SincInterpolator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// Output before this point is left out of every measure, so each shifter's start-up is not judged.
constexpr int skippedSamples = 8192;
// 2^20 samples, about 21.8 s at 48 kHz; it must be a power of two because measurePurityDb feeds
// exactly this many samples to fft.
constexpr int analysisLength = 1 << 20;
constexpr double pi = juce::MathConstants<double>::pi;
// Zero is left out here and measured separately as the input's own floor.
constexpr std::array<int, 9> shiftedIntervals { -12, -7, -5, -3, 3, 4, 5, 7, 12 };

//==============================================================================
/** The textbook shifter: two taps sweeping a 2048-sample window half a window apart,
    each weighted by a Hann window of its position, with no regard for the signal. */
class TwoTapCrossfadeShifter
{
public:
    TwoTapCrossfadeShifter()
    {
        interpolator.prepare();
        // The extra numTaps slots mirror the ring's first samples, so the interpolator can read
        // numTaps samples from any start without wrapping.
        ring.assign (PitchShifter::ringLength + SincInterpolator::numTaps, 0.0f);
    }

    void setRatio (float newRatio) { ratio = newRatio; }

    void process (const float* input, float* output, int numSamples)
    {
        // Masking wraps indexes, which needs ringLength to be a power of two; negative indexes
        // wrap too, e.g. -1 & mask is ringLength - 1.
        constexpr int mask = PitchShifter::ringLength - 1;
        // Each tap's delay changes by (1 - ratio) samples per sample, so its read position
        // advances by ratio samples per sample; at ratio 2, phaseStep is -1/2048 of the window and
        // the delay shrinks one sample per sample.
        const double phaseStep = (1.0 - ratio) / windowLength;

        for (int i = 0; i < numSamples; ++i)
        {
            const int newest = writePosition;
            ring[static_cast<size_t> (newest)] = input[i];
            if (newest < SincInterpolator::numTaps)
                ring[static_cast<size_t> (PitchShifter::ringLength + newest)] = input[i];
            writePosition = (writePosition + 1) & mask;

            float y = 0.0f;
            // The two taps sit half a window apart, and their Hann gains sum to one at every
            // phase. Each tap's delay jumps by a whole window only where its own gain is zero.
            for (const double offset : { 0.0, 0.5 })
            {
                double phase = sweep + offset;
                phase -= std::floor (phase);
                const double delay = minimumDelay + phase * windowLength;
                const double position = newest - delay;
                const double base = std::floor (position);
                // The interpolator's read starts tapsBefore samples before the integer position,
                // with the fraction position - base in [0, 1).
                const auto start = static_cast<size_t> ((static_cast<int> (base) - SincInterpolator::tapsBefore) & mask);
                const auto gain = static_cast<float> (0.5 - 0.5 * std::cos (2.0 * pi * phase));
                y += gain * interpolator.interpolate (ring.data() + start, static_cast<float> (position - base));
            }

            // sweep stays in [0, 1); at the default ratio of 1 it never moves and both taps keep
            // fixed delays.
            sweep += phaseStep;
            sweep -= std::floor (sweep);
            output[i] = y;
        }
    }

private:
    static constexpr double windowLength = 2048.0;
    // Shortest delay of a tap; the longest is 16 + 2048 = 2064 samples.
    static constexpr double minimumDelay = 16.0;
    SincInterpolator interpolator;
    std::vector<float> ring;
    int writePosition = 0;
    double sweep = 0.0;
    float ratio = 1.0f;
};

//==============================================================================
void fft (std::vector<std::complex<double>>& data)
{
    // In-place radix-2 transform, forward (negative angle) and unscaled; n must be a power of two.
    const size_t n = data.size();

    // Bit-reversal permutation: j counts in reversed bit order as i counts up. For n = 8, i = 1
    // gives j = 4 and i = 3 gives j = 6; each pair swaps once because only i < j swaps.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (data[i], data[j]);
    }

    // Butterfly stages of length 2, 4, ..., n, each combining two halves with a twiddle that
    // rotates by unit per step.
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * pi / static_cast<double> (length);
        const std::complex<double> unit (std::cos (angle), std::sin (angle));

        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> twiddle (1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto even = data[start + k];
                const auto odd = data[start + k + length / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                // Recomputing now and then keeps the twiddle's rounding from accumulating.
                twiddle = (k % 64 == 63) ? std::polar (1.0, angle * static_cast<double> (k + 1)) : twiddle * unit;
            }
        }
    }
}

struct Signal
{
    const char* name;
    double fundamental;
    bool sawtooth;
};

std::vector<float> makeSignal (const Signal& signal, int numSamples)
{
    std::vector<float> out (static_cast<size_t> (numSamples));
    // Partials stop at 11 kHz, which stays below the 24 kHz Nyquist limit even an octave up; 110
    // Hz gives 100 partials and 220 Hz gives 50, with amplitudes falling as 1/k.
    const int partials = signal.sawtooth ? static_cast<int> (11000.0 / signal.fundamental) : 1;

    for (int i = 0; i < numSamples; ++i)
    {
        double value = 0.0;
        for (int k = 1; k <= partials; ++k)
            value += std::sin (2.0 * pi * signal.fundamental * k * i / sampleRate) / k;
        out[static_cast<size_t> (i)] = static_cast<float> ((signal.sawtooth ? 0.3 : 0.5) * value);
    }

    return out;
}

struct Quality
{
    double centsError;
    double purityDb;
    double clickDb;
};

// Fundamental of the output by the slope of its phase at the intended frequency,
// in segments hopped through the analysed stretch.
double measureCentsError (const std::vector<float>& output, double intended)
{
    // 255 half-overlapping segments fit the analysed stretch: (2^20 - 8192) / 4096 + 1.
    constexpr int segment = 8192, hop = 4096;
    std::vector<double> phases;

    for (int start = skippedSamples; start + segment <= skippedSamples + analysisLength; start += hop)
    {
        std::complex<double> sum;
        // The reference rotation starts at the phase of absolute time start. A tone exactly at
        // intended therefore keeps the same phase in every segment, and an offset makes that phase
        // drift by 2π·offset·hop/sampleRate per hop.
        std::complex<double> rotation = std::polar (1.0, -2.0 * pi * intended * start / sampleRate);
        const std::complex<double> step = std::polar (1.0, -2.0 * pi * intended / sampleRate);
        for (int i = 0; i < segment; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos (2.0 * pi * i / segment);
            sum += window * output[static_cast<size_t> (start + i)] * rotation;
            rotation *= step;
        }
        phases.push_back (std::arg (sum));
    }

    // Unwrapping folds each step into (-π, π], which holds only while the offset stays under
    // sampleRate / (2·hop), about 5.86 Hz.
    for (size_t i = 1; i < phases.size(); ++i)
        phases[i] = phases[i - 1] + std::remainder (phases[i] - phases[i - 1], 2.0 * pi);

    // Least-squares slope of phase against segment index, in radians per hop.
    double meanX = 0.0, meanY = 0.0;
    for (size_t i = 0; i < phases.size(); ++i)
    {
        meanX += static_cast<double> (i);
        meanY += phases[i];
    }
    meanX /= static_cast<double> (phases.size());
    meanY /= static_cast<double> (phases.size());

    double covariance = 0.0, variance = 0.0;
    for (size_t i = 0; i < phases.size(); ++i)
    {
        covariance += (static_cast<double> (i) - meanX) * (phases[i] - meanY);
        variance += (static_cast<double> (i) - meanX) * (static_cast<double> (i) - meanX);
    }

    const double offsetHz = (covariance / variance) / (2.0 * pi * hop / sampleRate);
    // E.g. a 0.127 Hz offset at 440 Hz reads as about 0.5 cents.
    return 1200.0 * std::log2 ((intended + offsetHz) / intended);
}

double measurePurityDb (const std::vector<float>& output, double intendedFundamental)
{
    // Output is read from skippedSamples on, so it must hold at least skippedSamples +
    // analysisLength samples.
    std::vector<std::complex<double>> spectrum (analysisLength);

    // Seven-term Blackman-Harris: sidelobes near -180 dB, so the measure reaches far below
    // the targets; over 2^20 samples its main lobe (7 bins) stays inside 15 cents of 55 Hz.
    constexpr std::array<double, 7> terms { 0.27105140069342, -0.43329793923448, 0.21812299954311, -0.06592544638803, 0.01081174209837, -0.00077658482522, 0.00001388721735 };

    for (int i = 0; i < analysisLength; ++i)
    {
        const double x = 2.0 * pi * i / analysisLength;
        double window = 0.0;
        for (size_t k = 0; k < terms.size(); ++k)
            window += terms[k] * std::cos (static_cast<double> (k) * x);
        spectrum[static_cast<size_t> (i)] = window * output[static_cast<size_t> (skippedSamples + i)];
    }

    fft (spectrum);

    // 15 cents is a factor of about 1.0087 either way.
    const double toleranceRatio = std::pow (2.0, 15.0 / 1200.0);
    double wanted = 0.0, unwanted = 0.0;

    // Bins run up to Nyquist and sit 48000 / 2^20, about 0.046 Hz, apart.
    for (int bin = 0; bin <= analysisLength / 2; ++bin)
    {
        const double frequency = bin * sampleRate / analysisLength;
        const double power = std::norm (spectrum[static_cast<size_t> (bin)]);
        // Each bin is judged against its nearest harmonic of the intended fundamental, never below
        // the first, so harmonics count as wanted for sines too. E.g. at 220 Hz a bin at 443 Hz
        // rounds to partial 2, with target 440 and a window of about 436.2 to 443.8 Hz: wanted.
        const double partial = std::max (1.0, std::round (frequency / intendedFundamental));
        const double target = partial * intendedFundamental;
        const bool near = frequency >= target / toleranceRatio && frequency <= target * toleranceRatio;
        (near ? wanted : unwanted) += power;
    }

    // The floor on unwanted keeps a spectrum with nothing unwanted from dividing by zero.
    return 10.0 * std::log10 (wanted / std::max (unwanted, 1.0e-300));
}

// Worst 5 ms of energy above 6 kHz (12th-order Butterworth high-pass) against the
// energy of the whole signal over 5 ms.
double measureClickDb (const std::vector<float>& output)
{
    // Six cascaded biquads make the 12th order; 240 samples are 5 ms at 48 kHz.
    constexpr int sections = 6;
    constexpr int windowLength = 240;
    std::vector<double> filtered (output.begin(), output.end());

    for (int section = 0; section < sections; ++section)
    {
        // Butterworth Q of section k is 1 / (2 sin((2k + 1)π / 24)), from about 3.83 for the first
        // section to about 0.504 for the last.
        const double q = 1.0 / (2.0 * std::sin ((2.0 * section + 1.0) * pi / (4.0 * sections)));
        const double omega = 2.0 * pi * 6000.0 / sampleRate;
        const double alpha = std::sin (omega) / (2.0 * q);
        const double cosine = std::cos (omega);
        // High-pass biquad coefficients are divided by a0 here, so the sample loop below needs no
        // division.
        const double a0 = 1.0 + alpha;
        const double b0 = (1.0 + cosine) * 0.5 / a0, b1 = -(1.0 + cosine) / a0, b2 = b0;
        const double a1 = -2.0 * cosine / a0, a2 = (1.0 - alpha) / a0;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

        for (auto& sample : filtered)
        {
            const double y = b0 * sample + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = sample;
            y2 = y1;
            y1 = y;
            sample = y;
        }
    }

    // Windows start 2048 samples past the skipped stretch and end with the analysed stretch.
    const int first = skippedSamples + 2048;
    const int last = skippedSamples + analysisLength;
    double toneEnergy = 0.0;
    for (int i = first; i < last; ++i)
        toneEnergy += static_cast<double> (output[static_cast<size_t> (i)]) * output[static_cast<size_t> (i)];
    // Scales the tone's whole energy to its average over one 240-sample window, the same span as
    // each click window.
    toneEnergy *= static_cast<double> (windowLength) / (last - first);

    double windowEnergy = 0.0, worst = 0.0;
    // A running sum over the last 240 filtered samples; the first 240 windows are shorter and
    // still growing.
    for (int i = first; i < last; ++i)
    {
        windowEnergy += filtered[static_cast<size_t> (i)] * filtered[static_cast<size_t> (i)];
        if (i - first >= windowLength)
            windowEnergy -= filtered[static_cast<size_t> (i - windowLength)] * filtered[static_cast<size_t> (i - windowLength)];
        worst = std::max (worst, windowEnergy);
    }

    return 10.0 * std::log10 (std::max (worst, 1.0e-300) / toneEnergy);
}

template <typename Shifter>
std::vector<float> render (Shifter& shifter, const std::vector<float>& input, float ratio)
{
    // The output has the input's length, and the last block may be shorter than 512.
    std::vector<float> output (input.size());
    for (size_t start = 0; start < input.size(); start += blockSize)
    {
        const int n = static_cast<int> (std::min<size_t> (blockSize, input.size() - start));
        // setRatio is called again before every block, for either shifter type.
        shifter.setRatio (ratio);
        shifter.process (input.data() + start, output.data() + start, n);
    }
    return output;
}

Quality measure (const std::vector<float>& output, const Signal& signal, int semitones)
{
    // E.g. 220 Hz at +7 semitones is intended at about 329.63 Hz. Sawtooths skip the click measure
    // and report 0.
    const double intended = signal.fundamental * std::pow (2.0, semitones / 12.0);
    return { measureCentsError (output, intended), measurePurityDb (output, intended), signal.sawtooth ? 0.0 : measureClickDb (output) };
}

void harmonyVoiceQuality (benchmark::State& state)
{
    const std::array<Signal, 6> signals { { { "sine 110", 110.0, false },
                                            { "sine 220", 220.0, false },
                                            { "sine 440", 440.0, false },
                                            { "sine 880", 880.0, false },
                                            { "saw 110", 110.0, true },
                                            { "saw 220", 220.0, true } } };

    // Extremes that any first measure replaces. Only the aligned voice feeds them; the two-tap
    // shifter is printed but not counted.
    double worstSinePurity = 1000.0, worstSawPurity = 1000.0, worstCents = 0.0, worstClick = -1000.0;
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (blockSize), 1 };

    for (auto _ : state)
    {
        std::printf ("\n%-9s %5s | %28s | %28s\n", "signal", "semi", "aligned: cents  purity  click", "two-tap: cents  purity  click");

        for (const auto& signal : signals)
        {
            // 1,056,768 samples: the skipped start plus the analysed stretch.
            const auto input = makeSignal (signal, skippedSamples + analysisLength);

            // The measure's own floor: the signal itself, as if shifted perfectly.
            const auto floor = measure (input, signal, 0);
            std::printf ("%-9s %5s | %13.4f %7.1f %6.1f |\n", signal.name, "input", floor.centsError, floor.purityDb, floor.clickDb);

            for (const int semitones : shiftedIntervals)
            {
                const float ratio = std::pow (2.0f, static_cast<float> (semitones) / 12.0f);

                // A fresh voice and a fresh shifter for every interval, so no state carries over
                // from one run to the next.
                PitchShifter voice;
                voice.prepare (spec);
                const auto aligned = measure (render (voice, input, ratio), signal, semitones);

                TwoTapCrossfadeShifter plain;
                const auto twoTap = measure (render (plain, input, ratio), signal, semitones);

                std::printf ("%-9s %+5d | %13.4f %7.1f %6.1f | %13.4f %7.1f %6.1f\n", signal.name, semitones, aligned.centsError, aligned.purityDb, aligned.clickDb, twoTap.centsError, twoTap.purityDb, twoTap.clickDb);

                (signal.sawtooth ? worstSawPurity : worstSinePurity) = std::min (signal.sawtooth ? worstSawPurity : worstSinePurity, aligned.purityDb);
                worstCents = std::max (worstCents, std::abs (aligned.centsError));
                if (! signal.sawtooth)
                    worstClick = std::max (worstClick, aligned.clickDb);
            }
        }

        std::fflush (stdout);
    }

    state.counters["worst_sine_purity_dB"] = worstSinePurity;
    state.counters["worst_saw_purity_dB"] = worstSawPurity;
    state.counters["worst_pitch_error_cents"] = worstCents;
    state.counters["worst_click_dB"] = worstClick;
}

//==============================================================================
// A sung-like test tone for the cost runs: a sawtooth at 220 Hz with a slow vibrato.
std::vector<float> costInput (int numSamples)
{
    std::vector<float> out (static_cast<size_t> (numSamples));
    double phase = 0.0;
    for (int i = 0; i < numSamples; ++i)
    {
        // Vibrato of ±1% at 5 Hz, about ±17 cents. The sawtooth is a plain ramp from -0.5 to 0.5
        // and is not band-limited.
        const double frequency = 220.0 * (1.0 + 0.01 * std::sin (2.0 * pi * 5.0 * i / sampleRate));
        phase += frequency / sampleRate;
        phase -= std::floor (phase);
        out[static_cast<size_t> (i)] = static_cast<float> (0.5 * (2.0 * phase - 1.0));
    }
    return out;
}

void harmonyVoiceCost (benchmark::State& state)
{
    const float ratio = std::pow (2.0f, static_cast<float> (state.range (0)) / 12.0f);
    // 4 s, exactly 375 blocks of 512 samples; the voice keeps its state when the read position
    // wraps back to the start.
    const auto input = costInput (static_cast<int> (sampleRate) * 4);
    std::vector<float> output (blockSize);

    PitchShifter voice;
    voice.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), 1 });
    voice.setRatio (ratio);
    size_t position = 0;

    for (auto _ : state)
    {
        voice.process (input.data() + position, output.data(), blockSize);
        benchmark::DoNotOptimize (output.data());
        position += blockSize;
        // Wraps once the next block would run past the end; with 375 whole blocks, every sample is
        // used.
        if (position + blockSize > input.size())
            position = 0;
    }

    const double samples = static_cast<double> (state.iterations()) * blockSize;
    // kIsRate divides by the elapsed seconds and kInvert turns the result over, leaving seconds
    // per 1e9 samples: nanoseconds per sample.
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The slowest block: the same run repeated, each block's fastest time kept (so that
// preemption by other processes does not count), then the slowest of those.
void harmonyVoiceSlowestBlock (benchmark::State& state)
{
    const float ratio = std::pow (2.0f, static_cast<float> (state.range (0)) / 12.0f);
    const auto input = costInput (static_cast<int> (sampleRate) * 2);
    // 2 s gives 187 whole blocks, leaving the last 256 samples unused.
    const int numBlocks = static_cast<int> (input.size()) / blockSize;
    // Starts far above any block time, so the first repeat sets each entry.
    std::vector<double> fastest (static_cast<size_t> (numBlocks), 1.0e9);
    std::vector<float> output (blockSize);

    for (auto _ : state)
    {
        for (int repeat = 0; repeat < 7; ++repeat)
        {
            // Each repeat starts a fresh voice, so a given block index sees the same history every
            // time.
            PitchShifter voice;
            voice.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), 1 });

            for (int block = 0; block < numBlocks; ++block)
            {
                voice.setRatio (ratio);
                const auto begin = std::chrono::steady_clock::now();
                voice.process (input.data() + block * blockSize, output.data(), blockSize);
                const auto end = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize (output.data());
                auto& best = fastest[static_cast<size_t> (block)];
                best = std::min (best, std::chrono::duration<double, std::micro> (end - begin).count());
            }
        }
    }

    state.counters["slowest_block_us"] = *std::max_element (fastest.begin(), fastest.end());
    std::sort (fastest.begin(), fastest.end());
    // Index 93 of the 187 sorted minima.
    state.counters["median_block_us"] = fastest[fastest.size() / 2];
}
} // namespace

// A single iteration, so the quality table is printed once.
BENCHMARK (harmonyVoiceQuality)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (harmonyVoiceCost)->Arg (0)->Arg (-12)->Arg (-5)->Arg (3)->Arg (7)->Arg (12)->Unit (benchmark::kMicrosecond);
BENCHMARK (harmonyVoiceSlowestBlock)->Arg (-12)->Arg (3)->Arg (12)->Iterations (1)->Unit (benchmark::kMillisecond);
