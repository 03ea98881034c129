#include "AllpassFilter.h"

void AllpassFilter::setLength (int length)
{
    buffer.assign (static_cast<size_t> (juce::jmax (1, length)), 0.0f);
    pos = 0;
    feedback = 0.5f;
}

void AllpassFilter::reset() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    pos = 0;
}
