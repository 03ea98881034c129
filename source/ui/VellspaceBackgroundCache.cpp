#include "VellspaceBackgroundCache.h"

#include "VellspaceGeometry.h"
#include "VellspacePainter.h"

const juce::Image& VellspaceBackgroundCache::baseFor (int width, int height, float scale)
{
    if (width != cachedWidth || height != cachedHeight || ! juce::approximatelyEqual (scale, cachedScale) || ! image.isValid())
    {
        cachedWidth = width;
        cachedHeight = height;
        cachedScale = scale;

        // Opaque pixels copy faster than blended ones. The gradient covers the whole
        // image, so even a scaled, filtered copy takes nothing from outside it.
        image = juce::Image (juce::Image::RGB,
                             juce::jmax (1, juce::roundToInt ((float) width * scale)),
                             juce::jmax (1, juce::roundToInt ((float) height * scale)),
                             false);

        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setGradientFill (VellspacePainter::baseGradient (VellspaceGeometry::innerArea (width, height)));
        g.fillAll();
    }

    return image;
}
