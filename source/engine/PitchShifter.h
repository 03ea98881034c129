#pragma once

#include "SincInterpolator.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

/** One harmony voice: a time-domain pitch shifter with signal-aligned splices.

    The input goes into a ring; the output is read from it by a tap whose distance behind
    the newest sample (its delay) changes by 1 - ratio per sample, so the tap plays the
    input back at the voice's ratio. When the delay runs out of its range, a second tap is
    started one or more pitch periods away and the two are crossfaded. The new tap's
    offset is chosen where the signal best matches itself (normalised cross-correlation
    over the period range of melodic sources, coarse on a low-passed decimated copy, then
    at full rate, then to a fraction of a sample), so that on periodic material both taps
    carry the same waveform and the splice is inaudible.

    At a ratio of exactly 1 the voice is the input delayed by unisonDelay samples, bit for
    bit. Nothing is read beyond the newest sample written. */
class PitchShifter
{
public:
    static constexpr int ringLength = 8192;
    static constexpr int unisonDelay = 2047;

    PitchShifter();

    /** Sizes and clears the rings and the search buffers for the given sample rate. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the rings and returns the read tap to the unison delay; keeps the ratio. */
    void reset() noexcept;

    /** Frequency ratio for the next block (2 is an octave up); held over the block. */
    void setRatio (float newRatio) noexcept;
    float getRatio() const noexcept { return ratio; }

    /** Writes each input sample into the ring and reads one output sample. */
    void process (const float* input, float* output, int numSamples) noexcept;

    /** Position in the ring where the next input sample goes (0 .. ringLength - 1). */
    int getWritePosition() const noexcept { return writeCount; }

private:
    enum class Direction
    {
        unison,
        up,
        down
    };

    void updateBlockSettings() noexcept;
    bool needsSplice() const noexcept;
    void startSplice (int newest) noexcept;
    double findAlignedOffset (int newest, int sign) noexcept;
    double refineOffset (int windowStart, int integerOffset) noexcept;
    float readAt (int newest, double delayInSamples) const noexcept;
    float crossfadeGain (float progress) const noexcept;

    // The ring of the last ringLength input samples, followed by a copy of its first
    // samples so that an interpolator can read across the end without wrapping.
    std::vector<float> ringBuffer;
    int writeCount = 0;
    float ratio = 1.0f;

    // A low-passed copy of the input, same indexing, for the coarse search.
    std::vector<float> searchRing;
    // Rising half of this Hann window shapes the crossfades.
    std::vector<float> crossfadeWindow;
    SincInterpolator interpolator;

    // Two-pole low-pass feeding searchRing (direct form I, coefficients set in prepare).
    float lowPassB0 = 1.0f, lowPassB1 = 0.0f, lowPassB2 = 0.0f, lowPassA1 = 0.0f, lowPassA2 = 0.0f;
    float lowPassX1 = 0.0f, lowPassX2 = 0.0f, lowPassY1 = 0.0f, lowPassY2 = 0.0f;

    // Sizes in samples at the prepared sample rate.
    int matchLength = 512;
    int matchLookAhead = 128;
    int decimation = 4;
    int shortestJump = 320;
    int longestJump = 1010;
    int longestFade = 1536;
    int shortestFade = 64;
    double minimumDelay = 0.0;
    double maximumDelay = 0.0;

    // Tap state.
    double delay = unisonDelay;
    double incomingDelay = unisonDelay;
    bool fading = false;
    float fadeProgress = 0.0f;
    float fadeStep = 0.0f;
    // Normalised correlation of the two taps at the splice (0 to 1), which sets how their
    // gains add up.
    float spliceCorrelation = 1.0f;

    // Settings of the current block.
    Direction direction = Direction::unison;
    double delayStep = 0.0;
    int fadeLength = 64;
    double spliceThreshold = 0.0;

    // Search scratch, sized in prepare.
    std::vector<float> coarseReference;
    std::vector<float> coarseCandidates;
    std::vector<double> coarseEnergy;
    std::vector<float> fineReference;
    std::vector<float> fineCandidates;
    int refineWindow = 256;
    std::vector<double> refineReference;
    std::vector<double> refineCandidates;

    // Integer lags around the best one that the fractional refinement reads.
    static constexpr int refineLength = SincInterpolator::numTaps + 2;
    std::array<std::array<double, refineLength>, refineLength> gram {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchShifter)
};
