#pragma once

#include <juce_graphics/juce_graphics.h>

/** The field's base gradient depends only on its size, yet filling it pixel by
    pixel is the costliest part of a frame; this keeps it as an image until the
    size changes. Message thread only. */
class VellspaceBackgroundCache
{
public:
    VellspaceBackgroundCache() = default;

    /** The base gradient of a field of this size, in an image of the same size. */
    const juce::Image& baseFor (int width, int height);

private:
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE (VellspaceBackgroundCache)
};
