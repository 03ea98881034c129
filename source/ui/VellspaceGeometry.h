#pragma once

#include <juce_graphics/juce_graphics.h>

/** The mapping between sphere coordinates and component pixels, shared by the
    field's mouse handling and its drawing. */
namespace VellspaceGeometry
{
/** The component's bounds inset on every side, never negative in size. */
inline juce::Rectangle<float> innerArea (int width, int height, float inset = 1.0f) noexcept
{
    return { inset,
             inset,
             juce::jmax (0.0f, (float) width - 2.0f * inset),
             juce::jmax (0.0f, (float) height - 2.0f * inset) };
}

/** Screen centre of a sphere at (x, y): y = 1 sits 5 % below the top of the
        area, y = 0 sits 10 % above its bottom. */
inline juce::Point<float> sphereToScreen (float x, float y, juce::Rectangle<float> area) noexcept
{
    const auto height = area.getHeight();
    return { area.getX() + x * area.getWidth(),
             area.getY() + 0.05f * height + (1.0f - y) * 0.85f * height };
}
} // namespace VellspaceGeometry
