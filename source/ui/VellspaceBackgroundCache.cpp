#include "VellspaceBackgroundCache.h"

#include "VellspaceGeometry.h"
#include "VellspacePainter.h"

const juce::Image& VellspaceBackgroundCache::baseFor (int width, int height)
{
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);

    if (image.getWidth() != width || image.getHeight() != height)
    {
        // Opaque pixels copy faster than blended ones; the field's clip never reaches past the gradient.
        image = juce::Image (juce::Image::RGB, width, height, true);
        juce::Graphics g (image);
        VellspacePainter::fillBaseGradient (g, VellspaceGeometry::innerArea (width, height));
    }

    return image;
}
