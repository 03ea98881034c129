#pragma once

#include <juce_graphics/juce_graphics.h>

/** A soft glow around a path, drawn as juce::DropShadow draws it when the
    whole component is painted, with the blurred shape kept between frames:
    a glow that changes only its colour (a pulsing one) then costs one image
    draw per frame instead of a render and a blur. Message thread only. */
class SoftGlow
{
public:
    explicit SoftGlow (int blurRadius) noexcept
        : radius (blurRadius)
    {
    }

    /** Draws the glow of a path given in the coordinates of a component whose
        local bounds are componentBounds. */
    void draw (juce::Graphics& g, const juce::Path& path, juce::Rectangle<int> componentBounds, juce::Colour colour);

private:
    const int radius;
    juce::Path maskPath;
    juce::Rectangle<int> maskBounds;
    juce::Image mask;

    JUCE_DECLARE_NON_COPYABLE (SoftGlow)
};
