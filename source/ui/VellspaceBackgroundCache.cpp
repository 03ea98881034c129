/*
 * Keeps an image of the field's gradient base and nebulae at device resolution and hands it out
 * until it goes stale. When it is stale, backdropFor either repaints only the nebulae discs over a
 * copy of the base or, after a size or scale change, rebuilds the base first. It stores the size,
 * scale, core y and time before drawing, so the next check compares against what the image now
 * shows.
 */
#include "VellspaceBackgroundCache.h"

#include "VellspaceGeometry.h"
#include "VellspacePainter.h"

bool VellspaceBackgroundCache::isCurrentFor (const VellspacePainter& painter, float scale) const
{
    // Stale as soon as any input differs; the time test passes while no nebula has moved more than
    // half a pixel since the image was drawn.
    return image.isValid()
           && painter.getWidth() == cachedWidth
           && painter.getHeight() == cachedHeight
           && scale == cachedScale
           && painter.getReadings().coreY == cachedCoreY
           && VellspacePainter::largestNebulaDrift (cachedTime, painter.getTime()) <= maximumNebulaDrift;
}

void VellspaceBackgroundCache::redrawBase (const VellspacePainter& painter, float scale)
{
    const auto baseWidth = juce::jmax (1, juce::roundToInt ((float) painter.getWidth() * scale));
    const auto baseHeight = juce::jmax (1, juce::roundToInt ((float) painter.getHeight() * scale));

    // Opaque pixels copy faster than blended ones. The base covers the whole image,
    // so even a scaled, filtered copy takes nothing from outside it.
    base = juce::Image (juce::Image::RGB, baseWidth, baseHeight, false);
    image = juce::Image (juce::Image::RGB, baseWidth, baseHeight, false);

    juce::Graphics g (base);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setGradientFill (VellspacePainter::baseGradient (VellspaceGeometry::innerArea (painter.getWidth(), painter.getHeight())));
    g.fillAll();
}

const juce::Image& VellspaceBackgroundCache::backdropFor (const VellspacePainter& painter, float scale)
{
    if (isCurrentFor (painter, scale))
        return image;

    const auto sameSize = base.isValid() && painter.getWidth() == cachedWidth && painter.getHeight() == cachedHeight && scale == cachedScale;

    // Only the nebulae drifted: what changes lies within their old and new discs.
    juce::RectangleList<int> changed;

    if (sameSize && painter.getReadings().coreY == cachedCoreY)
    {
        const auto addDiscs = [&] (float nebulaTime)
        {
            for (const auto& nebula : painter.nebulaeAt (nebulaTime))
                changed.add ((juce::Rectangle<float> (nebula.radius * 2.0f, nebula.radius * 2.0f).withCentre (nebula.centre) * scale)
                                 .getSmallestIntegerContainer()
                                 .expanded (1));
        };

        // Both the discs where the nebulae were and where they are now: the base covers the old
        // ones and the new ones are drawn.
        addDiscs (cachedTime);
        addDiscs (painter.getTime());
    }
    else
    {
        // A changed core y alters every radius, so the whole image is redrawn; the base is rebuilt
        // only when the pixel size changed.
        if (! sameSize)
            redrawBase (painter, scale);

        changed.add (image.getBounds());
    }

    cachedWidth = painter.getWidth();
    cachedHeight = painter.getHeight();
    cachedScale = scale;
    cachedCoreY = painter.getReadings().coreY;
    cachedTime = painter.getTime();

    // The nebulae go over a copy of the base.
    juce::Graphics g (image);
    g.reduceClipRegion (changed);
    g.drawImageAt (base, 0, 0);
    g.addTransform (juce::AffineTransform::scale (scale));
    painter.drawNebulae (g);
    return image;
}
