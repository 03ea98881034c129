#pragma once

#include <juce_graphics/juce_graphics.h>

/** The field's base gradient depends only on its size, yet filling it pixel by
    pixel is the costliest part of a frame; this keeps it as an image, at the
    resolution it is drawn at, until the size or the scale changes.
    Message thread only. */
class VellspaceBackgroundCache
{
public:
    VellspaceBackgroundCache() = default;

    /** The base gradient of a field of this size, drawn at this many pixels per unit. */
    const juce::Image& baseFor (int width, int height, float scale);

private:
    juce::Image image;
    int cachedWidth = 0;
    int cachedHeight = 0;
    float cachedScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (VellspaceBackgroundCache)
};
