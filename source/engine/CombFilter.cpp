#include "CombFilter.h"

void CombFilter::setLength (int length)
{
    // The damping state is kept: only the ring follows the new sample rate.
    buffer.assign (static_cast<size_t> (juce::jmax (1, length)), 0.0f);
    pos = 0;
}

void CombFilter::reset() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    pos = 0;
    filterStore = 0.0f;
}
