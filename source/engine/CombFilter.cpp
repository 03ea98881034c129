#include "CombFilter.h"

void CombFilter::setLength (int newLength)
{
    // The damping state is kept: only the ring follows the new sample rate.
    buffer.assign (static_cast<size_t> (juce::jmax (1, newLength)), 0.0f);
    ring = buffer.data();
    length = static_cast<int> (buffer.size());
    pos = 0;
}

void CombFilter::reset() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    pos = 0;
    filterStore = 0.0f;
}
