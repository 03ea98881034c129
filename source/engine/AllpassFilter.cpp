/*
 * Sizes and clears the ring that the inline processBlock in the header runs over, with the
 * position back at its start.
 */
#include "AllpassFilter.h"

void AllpassFilter::setLength (int newLength)
{
    buffer.assign (static_cast<size_t> (juce::jmax (1, newLength)), 0.0f);
    ring = buffer.data();
    length = static_cast<int> (buffer.size());
    pos = 0;
    feedback = 0.5f;
}

void AllpassFilter::reset() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    pos = 0;
}
