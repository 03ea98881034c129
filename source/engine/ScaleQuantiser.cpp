#include "ScaleQuantiser.h"

#include <cstdlib>

int32_t ScaleQuantiser::quantise (int32_t interval, int32_t key, int32_t scale) noexcept
{
    if (static_cast<uint32_t> (scale) >= scaleTable.size())
        return interval;

    // Counting from C would move these off themselves in most keys (D major's unison to -1,
    // F major's octave down to -7), and Chromatic's seven-entry row would cap +7 at +6.
    if (interval == 0 || interval == -12 || interval == 12 || scale == chromatic)
        return interval;

    // A key outside the twelve would move every candidate out of reach of the interval.
    const int32_t clampedKey = key < 0 ? 0 : (key > 11 ? 11 : key);

    long long bestDistance = 999;
    int32_t result = interval;

    for (const int32_t octave : { -12, 0, 12 })
    {
        for (const int32_t degree : scaleTable[static_cast<size_t> (scale)])
        {
            const int32_t candidate = degree + clampedKey + octave;
            const auto distance = std::llabs (static_cast<long long> (candidate) - interval);

            if (distance < bestDistance)
            {
                bestDistance = distance;
                result = candidate;
            }
        }
    }

    return result;
}
