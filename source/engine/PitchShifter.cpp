#include "PitchShifter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int ringMask = PitchShifter::ringLength - 1;
constexpr int guardLength = SincInterpolator::numTaps;
constexpr int hannLength = 2048;

// Taps that a fractional read needs on each side of the read position.
constexpr double hardMinimumDelay = SincInterpolator::numTaps / 2 + 1;

// Integer lags kept on each side of the best one for the fractional refinement: the
// kernel's taps for any offset within a sample of it.
constexpr int refineBefore = SincInterpolator::tapsBefore + 1;

constexpr float lowestRatio = 0.25f;
constexpr float highestRatio = 4.0f;

// Share of the shortest jump that the taps may travel during one crossfade; the rest
// of the jump is plain playback, so crossfades never overlap.
constexpr double fadeTravelShare = 0.6;

// Dot products with independent partial sums, so that they pipeline (and vectorise)
// without reassociating floating point behind the compiler's back.
template <typename Sample>
double dot (const Sample* a, const Sample* b, int length) noexcept
{
    std::array<Sample, 8> sums {};
    int i = 0;

    for (; i + 8 <= length; i += 8)
        for (size_t k = 0; k < 8; ++k)
            sums[k] += a[i + static_cast<int> (k)] * b[i + static_cast<int> (k)];

    Sample total = 0;
    for (; i < length; ++i)
        total += a[i] * b[i];

    for (auto partial : sums)
        total += partial;

    return static_cast<double> (total);
}

double normalised (double correlation, double energyA, double energyB) noexcept
{
    return correlation / std::sqrt (energyA * energyB + 1.0e-30);
}

} // namespace

PitchShifter::PitchShifter() = default;

void PitchShifter::prepare (const juce::dsp::ProcessSpec& spec)
{
    const double sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 48000.0;
    // Everything below is tuned at 48 kHz and scales with the rate, within what the ring holds.
    const double scale = juce::jlimit (0.5, 4.0, sampleRate / 48000.0);
    auto scaled = [scale] (double samplesAt48k)
    { return static_cast<int> (std::round (samplesAt48k * scale)); };

    decimation = std::max (1, scaled (4.0));
    matchLength = (scaled (512.0) / decimation) * decimation;
    matchLookAhead = matchLength / 4;
    // Jumps of at least about 6.7 ms, spanning one period of the lowest melodic pitch
    // (70 Hz) so that some multiple of any period from 70 Hz to 1.5 kHz fits.
    shortestJump = scaled (320.0);
    longestJump = shortestJump + ((scaled (690.0) + decimation - 1) / decimation) * decimation;
    shortestFade = scaled (64.0);
    longestFade = scaled (1536.0);

    minimumDelay = matchLookAhead + hardMinimumDelay + 1.0;
    maximumDelay = minimumDelay + longestJump + decimation + refineLength + fadeTravelShare * shortestJump + 2.0;

    ringBuffer.assign (static_cast<size_t> (ringLength + guardLength), 0.0f);
    searchRing.assign (static_cast<size_t> (ringLength), 0.0f);

    crossfadeWindow.resize (static_cast<size_t> (hannLength));
    for (int i = 0; i < hannLength; ++i)
        crossfadeWindow[static_cast<size_t> (i)] = static_cast<float> (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (hannLength - 1)));

    interpolator.prepare();

    // Low-pass (Butterworth, 1 kHz) so that the decimated coarse search sees the pitch and
    // not the partials that would move its peaks between the lags it tests.
    {
        const double cutoff = std::min (1000.0, 0.2 * sampleRate);
        const double omega = juce::MathConstants<double>::twoPi * cutoff / sampleRate;
        const double butterworthQ = 1.0 / juce::MathConstants<double>::sqrt2;
        const double alpha = std::sin (omega) / (2.0 * butterworthQ);
        const double cosine = std::cos (omega);
        const double a0 = 1.0 + alpha;
        lowPassB0 = static_cast<float> ((1.0 - cosine) * 0.5 / a0);
        lowPassB1 = static_cast<float> ((1.0 - cosine) / a0);
        lowPassB2 = lowPassB0;
        lowPassA1 = static_cast<float> (-2.0 * cosine / a0);
        lowPassA2 = static_cast<float> ((1.0 - alpha) / a0);
    }

    const int coarseLags = (longestJump - shortestJump) / decimation + 1;
    const int coarseLength = matchLength / decimation;
    coarseReference.assign (static_cast<size_t> (coarseLength), 0.0f);
    coarseCandidates.assign (static_cast<size_t> (coarseLength + coarseLags), 0.0f);
    coarseEnergy.assign (static_cast<size_t> (coarseLength + coarseLags + 1), 0.0);
    fineReference.assign (static_cast<size_t> (matchLength), 0.0f);
    fineCandidates.assign (static_cast<size_t> (matchLength + decimation + 4), 0.0f);
    refineWindow = matchLength / 2;
    refineReference.assign (static_cast<size_t> (refineWindow), 0.0);
    refineCandidates.assign (static_cast<size_t> (refineWindow + refineLength), 0.0);

    reset();
}

void PitchShifter::reset() noexcept
{
    std::fill (ringBuffer.begin(), ringBuffer.end(), 0.0f);
    std::fill (searchRing.begin(), searchRing.end(), 0.0f);
    lowPassX1 = lowPassX2 = lowPassY1 = lowPassY2 = 0.0f;
    writeCount = 0;
    delay = unisonDelay;
    incomingDelay = unisonDelay;
    fading = false;
    fadeProgress = 0.0f;
    fadeStep = 0.0f;
}

void PitchShifter::setRatio (float newRatio) noexcept
{
    ratio = std::isfinite (newRatio) ? juce::jlimit (lowestRatio, highestRatio, newRatio) : 1.0f;
}

void PitchShifter::updateBlockSettings() noexcept
{
    delayStep = 1.0 - static_cast<double> (ratio);
    const double travelRate = std::abs (delayStep);

    if (ratio == 1.0f)
    {
        direction = Direction::unison;
        fadeLength = longestFade;
        spliceThreshold = unisonDelay;
    }
    else
    {
        direction = ratio > 1.0f ? Direction::up : Direction::down;
        fadeLength = static_cast<int> (juce::jlimit (static_cast<double> (shortestFade), static_cast<double> (longestFade), fadeTravelShare * shortestJump / travelRate));
        const double travel = fadeLength * travelRate;
        // Start early enough that the outgoing tap stays within range until the fade ends.
        spliceThreshold = direction == Direction::up ? minimumDelay + travel : maximumDelay - travel;
    }

    // A ratio changed in the middle of a fade may drive a tap towards unwritten samples:
    // finish the fade before that.
    if (fading && delayStep < 0.0)
    {
        const double nearest = std::min (delay, incomingDelay) - hardMinimumDelay;
        const double samplesLeft = std::max (1.0, std::floor (nearest / travelRate));
        fadeStep = std::max (fadeStep, (1.0f - fadeProgress) / static_cast<float> (samplesLeft));
    }
}

bool PitchShifter::needsSplice() const noexcept
{
    switch (direction)
    {
        case Direction::up:
            return delay <= spliceThreshold;
        case Direction::down:
            return delay >= spliceThreshold;
        case Direction::unison:
        default:
            return delay != spliceThreshold;
    }
}

void PitchShifter::startSplice (int newest) noexcept
{
    if (direction == Direction::unison)
    {
        // Back to unison after a shifted passage: one plain crossfade to the exact delay.
        incomingDelay = unisonDelay;
        spliceCorrelation = 1.0f;
    }
    else
    {
        const int sign = direction == Direction::down ? 1 : -1;
        incomingDelay = delay - findAlignedOffset (newest, sign);
    }

    fading = true;
    fadeProgress = 0.0f;
    fadeStep = 1.0f / static_cast<float> (fadeLength);
}

double PitchShifter::findAlignedOffset (int newest, int sign) noexcept
{
    // The match window: matchLength samples around the outgoing tap, most of them behind it,
    // and never past what the refinement may read of the newest samples.
    const int readPosition = newest - static_cast<int> (std::ceil (delay));
    const int windowEnd = std::min (readPosition + matchLookAhead, newest - refineLength);
    const int windowStart = windowEnd - matchLength;

    // Coarse: normalised correlation of the low-passed input at every decimation-th lag,
    // on every decimation-th sample, over the whole jump range.
    const int coarseLength = matchLength / decimation;
    const int coarseLags = (longestJump - shortestJump) / decimation + 1;
    const int candidateCount = coarseLength + coarseLags - 1;

    for (int m = 0; m < coarseLength; ++m)
        coarseReference[static_cast<size_t> (m)] = searchRing[static_cast<size_t> ((windowStart + m * decimation) & ringMask)];

    const int coarseBase = sign > 0 ? windowStart + shortestJump : windowStart - shortestJump - (coarseLags - 1) * decimation;
    coarseEnergy[0] = 0.0;

    for (int k = 0; k < candidateCount; ++k)
    {
        const float value = searchRing[static_cast<size_t> ((coarseBase + k * decimation) & ringMask)];
        coarseCandidates[static_cast<size_t> (k)] = value;
        coarseEnergy[static_cast<size_t> (k + 1)] = coarseEnergy[static_cast<size_t> (k)] + static_cast<double> (value) * value;
    }

    const double referenceEnergy = dot (coarseReference.data(), coarseReference.data(), coarseLength);

    // Keep the two best local maxima: a grid that misses a sharp peak by half a step can
    // rank a weaker period above it.
    std::array<int, 2> bestLags { shortestJump, -1 };
    std::array<double, 2> bestScores { -2.0, -2.0 };
    double previous = -2.0, beforePrevious = -2.0;

    for (int j = 0; j <= coarseLags; ++j)
    {
        double score = -2.0;

        if (j < coarseLags)
        {
            const int offset = sign > 0 ? j : coarseLags - 1 - j;
            const double energy = coarseEnergy[static_cast<size_t> (offset + coarseLength)] - coarseEnergy[static_cast<size_t> (offset)];
            score = normalised (dot (coarseReference.data(), coarseCandidates.data() + offset, coarseLength), referenceEnergy, energy);
        }

        // The previous lag is a local maximum when neither neighbour beats it.
        if (j > 0 && previous >= beforePrevious && previous >= score)
        {
            const int lag = shortestJump + (j - 1) * decimation;

            if (previous > bestScores[0])
            {
                bestScores[1] = bestScores[0];
                bestLags[1] = bestLags[0];
                bestScores[0] = previous;
                bestLags[0] = lag;
            }
            else if (previous > bestScores[1])
            {
                bestScores[1] = previous;
                bestLags[1] = lag;
            }
        }

        beforePrevious = previous;
        previous = score;
    }

    // Fine: full-rate normalised correlation at the integer lags around each coarse peak.
    for (int i = 0; i < matchLength; ++i)
        fineReference[static_cast<size_t> (i)] = ringBuffer[static_cast<size_t> ((windowStart + i) & ringMask)];

    const double fineReferenceEnergy = dot (fineReference.data(), fineReference.data(), matchLength);
    const int halfSpan = decimation / 2 + 1;

    auto gatherCandidates = [this, windowStart] (int firstOffset, int count)
    {
        for (int k = 0; k < count; ++k)
            fineCandidates[static_cast<size_t> (k)] = ringBuffer[static_cast<size_t> ((windowStart + firstOffset + k) & ringMask)];
    };

    int bestOffset = sign * bestLags[0];
    double bestScore = -2.0;

    for (const int lag : bestLags)
    {
        if (lag < 0)
            continue;

        const int firstOffset = sign * lag - halfSpan;
        gatherCandidates (firstOffset, matchLength + 2 * halfSpan);
        double energy = dot (fineCandidates.data(), fineCandidates.data(), matchLength);

        for (int k = 0; k <= 2 * halfSpan; ++k)
        {
            if (k > 0)
            {
                const double leaving = fineCandidates[static_cast<size_t> (k - 1)];
                const double entering = fineCandidates[static_cast<size_t> (k + matchLength - 1)];
                energy += entering * entering - leaving * leaving;
            }

            const double score = normalised (dot (fineReference.data(), fineCandidates.data() + k, matchLength), fineReferenceEnergy, energy);

            if (score > bestScore)
            {
                bestScore = score;
                bestOffset = firstOffset + k;
            }
        }
    }

    // The fraction from the part of the window nearest the outgoing tap.
    return refineOffset (windowStart + matchLength - refineWindow, bestOffset);
}

double PitchShifter::refineOffset (int windowStart, int integerOffset) noexcept
{
    // The normalised correlation between the reference and a fractionally delayed copy of
    // the signal, maximised over offsets within a sample of the best integer one. The
    // copy is read with the interpolation kernel: its correlation with the reference is
    // the kernel applied to the integer-lag correlations, and its energy the kernel's
    // quadratic form over the Gram matrix of the shifted segments.
    constexpr int span = refineLength;
    const int firstOffset = integerOffset - refineBefore;
    const int length = refineWindow + span;
    const auto& y = refineCandidates;

    for (int i = 0; i < refineWindow; ++i)
        refineReference[static_cast<size_t> (i)] = ringBuffer[static_cast<size_t> ((windowStart + i) & ringMask)];

    for (int k = 0; k < length; ++k)
        refineCandidates[static_cast<size_t> (k)] = ringBuffer[static_cast<size_t> ((windowStart + firstOffset + k) & ringMask)];

    const double referenceEnergy = dot (refineReference.data(), refineReference.data(), refineWindow);

    std::array<double, span> correlations {};
    for (int k = 0; k < span; ++k)
        correlations[static_cast<size_t> (k)] = dot (refineReference.data(), y.data() + k, refineWindow);

    // gram[p][q] = sum over i of y[i + p] y[i + q], y being the candidate segment.
    for (int d = 0; d < span; ++d)
        gram[0][static_cast<size_t> (d)] = dot (y.data(), y.data() + d, refineWindow);

    for (int p = 1; p < span; ++p)
    {
        for (int q = p; q < span; ++q)
        {
            gram[static_cast<size_t> (p)][static_cast<size_t> (q)] = gram[static_cast<size_t> (p - 1)][static_cast<size_t> (q - 1)]
                                                                     + y[static_cast<size_t> (refineWindow + p - 1)] * y[static_cast<size_t> (refineWindow + q - 1)]
                                                                     - y[static_cast<size_t> (p - 1)] * y[static_cast<size_t> (q - 1)];
        }
    }

    for (int p = 0; p < span; ++p)
        for (int q = 0; q < p; ++q)
            gram[static_cast<size_t> (p)][static_cast<size_t> (q)] = gram[static_cast<size_t> (q)][static_cast<size_t> (p)];

    std::array<double, SincInterpolator::numTaps> kernel {};

    auto scoreAt = [&] (double relative)
    {
        const double whole = std::floor (relative);
        SincInterpolator::computeKernel (relative - whole, kernel);
        // Index in the segment of the kernel's first tap.
        const int first = refineBefore + static_cast<int> (whole) - SincInterpolator::tapsBefore;

        double correlation = 0.0, energy = 0.0;
        for (int t = 0; t < SincInterpolator::numTaps; ++t)
        {
            const auto row = static_cast<size_t> (first + t);
            correlation += kernel[static_cast<size_t> (t)] * correlations[row];

            double weighted = 0.0;
            for (int u = 0; u < SincInterpolator::numTaps; ++u)
                weighted += kernel[static_cast<size_t> (u)] * gram[row][static_cast<size_t> (first + u)];

            energy += kernel[static_cast<size_t> (t)] * weighted;
        }

        return normalised (correlation, referenceEnergy, std::max (energy, 0.0));
    };

    // Parabolic steps of shrinking width; each may move the estimate by up to 1.5 steps.
    double estimate = 0.0;
    for (const double step : { 0.3, 0.06, 0.012, 0.0025 })
    {
        const double below = scoreAt (juce::jlimit (-1.0, 1.0, estimate - step));
        const double centre = scoreAt (estimate);
        const double above = scoreAt (juce::jlimit (-1.0, 1.0, estimate + step));
        const double curvature = below - 2.0 * centre + above;

        if (curvature < 0.0)
            estimate = juce::jlimit (-1.0 + step, 1.0 - step, estimate + juce::jlimit (-1.5, 1.5, 0.5 * (below - above) / curvature) * step);
    }

    // How alike the taps are at the chosen offset decides how their gains add up.
    spliceCorrelation = static_cast<float> (juce::jlimit (0.0, 1.0, scoreAt (estimate)));

    return integerOffset + estimate;
}

float PitchShifter::readAt (int newest, double delayInSamples) const noexcept
{
    const double safeDelay = juce::jlimit (hardMinimumDelay, static_cast<double> (ringLength - guardLength), delayInSamples);
    const double position = static_cast<double> (newest) - safeDelay;
    const double base = std::floor (position);
    const auto start = static_cast<size_t> ((static_cast<int> (base) - SincInterpolator::tapsBefore) & ringMask);
    return interpolator.interpolate (ringBuffer.data() + start, static_cast<float> (position - base));
}

float PitchShifter::crossfadeGain (float progress) const noexcept
{
    // The window rises from 0 to 1 over its first half.
    const float index = juce::jlimit (0.0f, 1.0f, progress) * (0.5f * (hannLength - 1));
    const int lower = static_cast<int> (index);
    const float blend = index - static_cast<float> (lower);
    const float a = crossfadeWindow[static_cast<size_t> (lower)];
    const float b = crossfadeWindow[static_cast<size_t> (lower + 1)];
    return a + blend * (b - a);
}

void PitchShifter::process (const float* input, float* output, int numSamples) noexcept
{
    if (ringBuffer.empty())
    {
        std::fill (output, output + numSamples, 0.0f);
        return;
    }

    updateBlockSettings();

    for (int i = 0; i < numSamples; ++i)
    {
        const float x = input[i];
        const int newest = writeCount;
        ringBuffer[static_cast<size_t> (newest)] = x;
        if (newest < guardLength)
            ringBuffer[static_cast<size_t> (ringLength + newest)] = x;

        // The last output enters last, keeping the filter's recursion short.
        const float low = (lowPassB0 * x + lowPassB1 * lowPassX1 + lowPassB2 * lowPassX2 - lowPassA2 * lowPassY2) - lowPassA1 * lowPassY1;
        lowPassX2 = lowPassX1;
        lowPassX1 = x;
        lowPassY2 = lowPassY1;
        lowPassY1 = low;
        searchRing[static_cast<size_t> (newest)] = low;

        writeCount = (writeCount + 1) & ringMask;

        if (! fading && needsSplice())
            startSplice (newest);

        float y = readAt (newest, delay);

        if (fading)
        {
            const float incoming = readAt (newest, incomingDelay);
            const float rising = crossfadeGain (fadeProgress);
            float incomingGain = rising, outgoingGain = 1.0f - rising;

            // Taps that do not match (noise, breath, chords) add in power rather than in
            // amplitude: scale the pair so that the sum keeps the level whatever their
            // correlation. On matched periodic material the scale is 1.
            if (spliceCorrelation < 0.999f)
            {
                const float power = incomingGain * incomingGain + outgoingGain * outgoingGain
                                    + 2.0f * spliceCorrelation * incomingGain * outgoingGain;
                const float scale = 1.0f / std::sqrt (power);
                incomingGain *= scale;
                outgoingGain *= scale;
            }

            y = outgoingGain * y + incomingGain * incoming;
            incomingDelay += delayStep;
            fadeProgress += fadeStep;

            if (fadeProgress >= 1.0f)
            {
                fading = false;
                delay = incomingDelay;
            }
            else
            {
                delay += delayStep;
            }
        }
        else
        {
            delay += delayStep;
        }

        output[i] = y;
    }
}
