#pragma once

#include <array>
#include <cstdint>

/** Snaps a harmony interval to the notes of a key and scale. */
class ScaleQuantiser
{
public:
    /** Semitones above the key, seven per scale, indexed by the "harmony.scale" choice.
        Blues ends on the octave. Chromatic's row is kept but never searched: that scale holds
        every semitone. */
    static constexpr std::array<std::array<int32_t, 7>, 10> scaleTable { {
        { 0, 2, 4, 5, 7, 9, 11 },  // Major
        { 0, 2, 3, 5, 7, 8, 10 },  // Natural Minor
        { 0, 2, 3, 5, 7, 8, 11 },  // Harmonic Minor
        { 0, 2, 3, 5, 7, 9, 11 },  // Melodic Minor
        { 0, 2, 3, 5, 7, 9, 10 },  // Dorian
        { 0, 1, 3, 5, 7, 8, 10 },  // Phrygian
        { 0, 2, 4, 6, 7, 9, 11 },  // Lydian
        { 0, 2, 4, 5, 7, 9, 10 },  // Mixolydian
        { 0, 3, 5, 6, 7, 10, 12 }, // Blues
        { 0, 1, 2, 3, 4, 5, 6 },   // Chromatic
    } };

    static constexpr int32_t chromatic = 9;

    /** The note of the key's scale (one octave below to one above, counted from C)
        nearest to the interval; ties go to the lower octave, then the earlier degree.
        Unison and the octaves are in every scale and Chromatic holds every semitone, so
        these are never moved; nor is any interval in an unknown scale. A key outside
        0..11 is clamped. */
    static int32_t quantise (int32_t interval, int32_t key, int32_t scale) noexcept;
};
