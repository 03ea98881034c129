#pragma once

#include <juce_graphics/juce_graphics.h>

class VellspacePainter;

/** The field's slowest layers as one image: the base gradient, which depends
    only on the size, and the nebulae, which grow with "vellspace.core.y" and
    drift by little more than a pixel a second. Filling them was most of the
    cost of a frame, so the image is kept at the resolution it is drawn at and
    drawn again only when the size, the scale or "vellspace.core.y" change, or
    once a nebula has drifted half a pixel from where the image shows it (then
    only within the nebulae's old and new discs). Until then a frame differs
    from one drawn from scratch by at most two steps of 8 bits, in a few
    percent of its pixels, all within the faint nebulae. Message thread only. */
class VellspaceBackgroundCache
{
public:
    VellspaceBackgroundCache() = default;

    /** How far, in pixels, a nebula may drift before the image is drawn again. */
    static constexpr float maximumNebulaDrift = 0.5f;

    /** The base and the nebulae of the painter's frame, drawn at this many pixels per unit. */
    const juce::Image& backdropFor (const VellspacePainter& painter, float scale);

    /** The animation time at which the image shows the nebulae. */
    float getNebulaTime() const noexcept { return cachedTime; }

private:
    bool isCurrentFor (const VellspacePainter& painter, float scale) const;
    void redrawBase (const VellspacePainter& painter, float scale);

    juce::Image base;
    juce::Image image;
    int cachedWidth = 0;
    int cachedHeight = 0;
    float cachedScale = 0.0f;
    float cachedCoreY = 0.0f;
    float cachedTime = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (VellspaceBackgroundCache)
};
