/*
 * Draws one frame of the sphere field from a snapshot of spheres, particles, time and parameter
 * readings. Layers go from the gradient base and nebulae through spiral arms, stars, floor grid,
 * particles, delay rings and spheres to the border and readouts. With a background cache, the base
 * and nebulae come from its image, and only pixels that the rounded outline covers partly are
 * drawn layer by layer. In paint each later shape gets a clip narrowed to its own bounds, while
 * the single-layer overloads draw under the caller's clip. Nebulae and stars use fixed seeds, so
 * their layout depends only on the size and readings.
 */
#include "VellspacePainter.h"

#include "ThemePalette.h"
#include "VellspaceGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Radius of the field's rounded corners; cornerBoxes and opaqueArea size their boxes from it.
constexpr float cornerSize = 10.0f;

const juce::Colour backgroundCentre { 0xff08051a };
const juce::Colour backgroundMiddle { 0xff0d0820 };
const juce::Colour backgroundEdge { 0xff020409 };
const juce::Colour spiralColour { 0x30aa55ff };
const std::array<juce::Colour, 3> nebulaColours { juce::Colour (0x15cc44ff),
                                                  juce::Colour (0x102244aa),
                                                  juce::Colour (0x0800ddff) };

// Wraps into 0..1, also for negative input: -0.25 gives 0.75.
float fractionalPart (float value) noexcept { return value - std::floor (value); }

juce::Rectangle<float> circle (float centreX, float centreY, float radius) noexcept
{
    return { centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius };
}

/** Graphics::fillEllipse, with one path's storage kept for many small shapes. */
void fillEllipse (juce::Graphics& g, juce::Path& reusedPath, juce::Rectangle<float> bounds)
{
    reusedPath.clear();
    reusedPath.addEllipse (bounds);
    g.fillPath (reusedPath);
}
} // namespace

VellspacePainter::VellspacePainter (const std::vector<SpherePoint>& spheresToDraw,
                                    const std::vector<SphereParticle>& particlesToDraw,
                                    float animationTime,
                                    Readings parameterReadings,
                                    int width,
                                    int height,
                                    VellspaceBackgroundCache* backgroundCacheToUse)
    : spheres (spheresToDraw)
    , particles (particlesToDraw)
    , time (animationTime)
    , readings (parameterReadings)
    , componentWidth (width)
    , componentHeight (height)
    , area (VellspaceGeometry::innerArea (width, height))
    , backgroundCache (backgroundCacheToUse)
{
}

//==============================================================================
void VellspacePainter::paint (juce::Graphics& g) const
{
    // The clip of the rounded field would be empty: nothing is visible.
    if (area.isEmpty())
        return;

    {
        // The base or cached backdrop is drawn under the field's rounded clip, which is then
        // dropped so later shapes can narrow the clip to themselves.
        const juce::Graphics::ScopedSaveState state (g);
        clipToField (g);

        if (backgroundCache != nullptr)
            drawCachedBackdrop (g);
        else
            drawBackgroundBase (g);
    }

    // With a cache, the nebulae are already in its image.
    if (backgroundCache == nullptr)
        drawNebulae (g, ShapeClip::own, time);
    drawSpiralArms (g, ShapeClip::own);
    drawStars (g, ShapeClip::own);

    drawFloorGrid (g, ShapeClip::own);

    drawParticles (g, ShapeClip::own);
    drawDelayRings (g, ShapeClip::own);

    for (const auto& sphere : spheres)
    {
        // Spheres faded down to minimumVisibleFade or below are skipped entirely.
        if (sphere.fade <= minimumVisibleFade)
            continue;

        drawWithinOwnClip (g, sphereInk (sphere), [&]
                           {
                               // A layer at full opacity would change nothing.
                               if (sphere.fade >= 1.0f)
                                   drawSphere (g, sphere);
                               else
                                   drawFadedSphere (g, sphere); });
    }

    // Border and readouts go on last, above every sphere, under the field's clip.
    const juce::Graphics::ScopedSaveState state (g);
    clipToField (g);
    drawBorder (g);
    drawReadouts (g);
}

// Skips the shape when its box, 2 pixels larger on each side, misses the current clip.
template <typename DrawFunction>
void VellspacePainter::drawWithinOwnClip (juce::Graphics& g, juce::Rectangle<float> shapeBounds, DrawFunction&& draw) const
{
    // The framework sizes a shape's coverage table, and a transparency layer, by the
    // clip: narrowing the clip first keeps both as small as the shape.
    const auto bounds = shapeBounds.expanded (2.0f).getSmallestIntegerContainer();
    if (! g.clipRegionIntersects (bounds))
        return;

    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (bounds);

    // A shape well inside the field needs nothing more; one that reaches an edge or a
    // corner takes the field's own clip, built within the shape's bounds.
    if (! area.getSmallestIntegerContainer().contains (bounds) || touchesRoundedCorner (bounds))
        clipToField (g);

    draw();
}

bool VellspacePainter::touchesRoundedCorner (juce::Rectangle<int> bounds) const
{
    const auto corners = cornerBoxes();
    return std::any_of (corners.begin(), corners.end(), [&] (const auto& corner)
                        { return bounds.intersects (corner); });
}

// Four square boxes of ceil(10) + 1 = 11 pixels at the corners of the area's integer container,
// each holding one rounded corner with a pixel to spare.
std::array<juce::Rectangle<int>, 4> VellspacePainter::cornerBoxes() const
{
    const auto inner = area.getSmallestIntegerContainer();
    const auto size = (int) std::ceil (cornerSize) + 1;

    using Box = juce::Rectangle<int>;

    return { Box (inner.getX(), inner.getY(), size, size),
             Box (inner.getRight() - size, inner.getY(), size, size),
             Box (inner.getX(), inner.getBottom() - size, size, size),
             Box (inner.getRight() - size, inner.getBottom() - size, size, size) };
}

// A cross of two rectangles within the outline: the inner container shrunk by 1, then by corner −
// 1 = 11 either horizontally or vertically, so only the four corner squares are left out.
juce::RectangleList<int> VellspacePainter::opaqueArea (int width, int height)
{
    // The rounded corners lie within boxes of this size; one more pixel keeps clear of
    // edges that fall inside pixels at a fractional scale.
    const auto corner = (int) std::ceil (cornerSize) + 2;
    const auto inner = VellspaceGeometry::innerArea (width, height).getSmallestIntegerContainer().reduced (1);

    juce::RectangleList<int> covered;
    covered.addWithoutMerging (inner.reduced (corner - 1, 0));
    covered.addWithoutMerging (inner.reduced (0, corner - 1));
    return covered;
}

// Every clip to the field uses the same rounded outline that drawBorder strokes.
void VellspacePainter::clipToField (juce::Graphics& g) const
{
    juce::Path outline;
    outline.addRoundedRectangle (area, cornerSize);
    g.reduceClipRegion (outline);
}

//==============================================================================
juce::ColourGradient VellspacePainter::baseGradient (juce::Rectangle<float> baseArea)
{
    juce::ColourGradient base (backgroundCentre, baseArea.getCentre(), backgroundEdge, baseArea.getTopLeft(), true);
    base.addColour (0.4, backgroundMiddle);
    return base;
}

// The background layers under the caller's clip: backdrop, or base plus nebulae, then spiral arms
// and stars.
void VellspacePainter::drawBackground (juce::Graphics& g) const
{
    if (backgroundCache != nullptr)
    {
        drawCachedBackdrop (g);
    }
    else
    {
        drawBackgroundBase (g);
        drawNebulae (g, ShapeClip::shared, time);
    }

    drawSpiralArms (g, ShapeClip::shared);
    drawStars (g, ShapeClip::shared);
}

void VellspacePainter::drawBackgroundBase (juce::Graphics& g) const
{
    g.setGradientFill (baseGradient (area));
    g.fillRect (area);
}

// Nebulae at the painter's own time under the caller's clip; the cache calls this to draw them
// over its base.
void VellspacePainter::drawNebulae (juce::Graphics& g) const
{
    drawNebulae (g, ShapeClip::shared, time);
}

void VellspacePainter::drawCachedBackdrop (juce::Graphics& g) const
{
    // Kept at the resolution it lands on: unscaled it matches the direct drawing pixel for pixel.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto& backdrop = backgroundCache->backdropFor (*this, scale);
    const auto nebulaTime = backgroundCache->getNebulaTime();
    const auto nebulae = nebulaeAt (nebulaTime);

    // A pixel that the field's outline covers only partly takes each layer on its own,
    // so there the layers are drawn one by one: in the rounded corners that a nebula
    // reaches and, at a fractional scale, in a rim of edge pixels. Every part ends on
    // whole pixels of the surface drawn on, as clip coverages multiply: the parts then
    // meet without a seam. On a whole scale that makes them whole pixels of ours too,
    // which plain rectangles clip at little cost.
    const auto wholeScale = juce::approximatelyEqual (scale, std::round (scale));
    // Moves each edge to a device pixel boundary, outwards or inwards. E.g. at scale 1.5 a left
    // edge at 1.0 is 1.5 device pixels: outwards gives 1 / 1.5 ≈ 0.667, inwards 2 / 1.5 ≈ 1.333.
    const auto toPixelEdges = [scale] (juce::Rectangle<float> r, bool outwards)
    {
        const auto edge = [scale, outwards] (float value, bool isStart)
        {
            const auto pixel = value * scale;
            return (isStart != outwards ? std::ceil (pixel) : std::floor (pixel)) / scale;
        };

        return juce::Rectangle<float>::leftTopRightBottom (edge (r.getX(), true), edge (r.getY(), true), edge (r.getRight(), false), edge (r.getBottom(), false));
    };

    // outer holds every device pixel the area touches and whole only those it covers completely;
    // the strips between them are the rim of partly covered pixels.
    const auto outer = toPixelEdges (area, true);
    const auto whole = toPixelEdges (area, false);

    // Top and bottom strips span outer's full width, the side strips only whole's height, so the
    // four never overlap.
    std::vector<juce::Rectangle<float>> layeredParts {
        juce::Rectangle<float>::leftTopRightBottom (outer.getX(), outer.getY(), outer.getRight(), whole.getY()),
        juce::Rectangle<float>::leftTopRightBottom (outer.getX(), whole.getBottom(), outer.getRight(), outer.getBottom()),
        juce::Rectangle<float>::leftTopRightBottom (outer.getX(), whole.getY(), whole.getX(), whole.getBottom()),
        juce::Rectangle<float>::leftTopRightBottom (whole.getRight(), whole.getY(), outer.getRight(), whole.getBottom()),
    };

    std::vector<juce::Rectangle<float>> layeredCorners;

    for (const auto& box : cornerBoxes())
    {
        // A corner box rounded out to device pixels and cut to whole, so it never overlaps the rim
        // strips.
        const auto corner = toPixelEdges (box.toFloat(), true).getIntersection (whole);

        // Where only the base shows, the image of it is exact.
        if (std::any_of (nebulae.begin(), nebulae.end(), [&] (const Nebula& nebula)
                         { return circle (nebula.centre.x, nebula.centre.y, nebula.radius).intersects (corner); }))
            layeredCorners.push_back (corner);
    }

    {
        const juce::Graphics::ScopedSaveState state (g);

        // At a whole scale the boxes lie on logical pixels and rectangle clips suffice. At a
        // fractional scale an even-odd path of whole plus the corners leaves the corners out,
        // since each lies inside whole.
        if (wholeScale)
        {
            g.reduceClipRegion (whole.toNearestInt());

            for (const auto& corner : layeredCorners)
                g.excludeClipRegion (corner.toNearestInt());
        }
        else
        {
            juce::Path cachedPart;
            cachedPart.setUsingNonZeroWinding (false);
            cachedPart.addRectangle (whole);

            for (const auto& corner : layeredCorners)
                cachedPart.addRectangle (corner);

            g.reduceClipRegion (cachedPart);
        }

        // An image goes on at the context's opacity, which the last colour set.
        g.setOpacity (1.0f);
        // The image holds device pixels, so scaling by 1 / scale maps one image pixel onto each
        // device pixel.
        g.drawImageTransformed (backdrop, juce::AffineTransform::scale (1.0f / scale));
    }

    // The rim strips and the corners left out of the image are drawn layer by layer; empty parts
    // and parts outside the clip are skipped.
    layeredParts.insert (layeredParts.end(), layeredCorners.begin(), layeredCorners.end());

    for (const auto& part : layeredParts)
        if (! part.isEmpty() && g.clipRegionIntersects (part.getSmallestIntegerContainer()))
            drawBackdropLayerByLayer (g, part, nebulae, wholeScale);
}

// Within one part, draws the base gradient and then each nebula whose disc reaches the part, in
// the order of the direct drawing.
void VellspacePainter::drawBackdropLayerByLayer (juce::Graphics& g, juce::Rectangle<float> part, const std::array<Nebula, nebulaCount>& nebulae, bool wholeScale) const
{
    // The whole-pixel box first keeps the clip, and every shape's coverage table, small.
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (part.getSmallestIntegerContainer());

    // At a fractional scale the part's edges fall inside pixels, so a path clip gives those pixels
    // their partial coverage.
    if (! wholeScale)
    {
        juce::Path outline;
        outline.addRectangle (part);
        g.reduceClipRegion (outline);
    }

    drawBackgroundBase (g);

    for (const auto& nebula : nebulae)
    {
        const auto disc = circle (nebula.centre.x, nebula.centre.y, nebula.radius);
        if (! disc.intersects (part))
            continue;

        g.setGradientFill (gradientOf (nebula));

        // Well inside its disc a nebula covers every pixel wholly, as the rectangle
        // does, without the cost of tracing the whole large disc for a few pixels.
        const auto wellInside = nebula.radius - 1.5f;
        const auto insideDisc = [&] (juce::Point<float> point)
        { return point.getDistanceFrom (nebula.centre) < wellInside; };

        if (insideDisc (part.getTopLeft()) && insideDisc (part.getTopRight()) && insideDisc (part.getBottomLeft()) && insideDisc (part.getBottomRight()))
            g.fillRect (part);
        else
            g.fillEllipse (disc);
    }
}

// Offset of a nebula at a given time: up to 15 pixels sideways and 10 vertically, each nebula's
// phase shifted by 1.05 radians; at 0.08 radians a second, the sideways cycle takes about 79 s.
juce::Point<float> VellspacePainter::nebulaDrift (int nebula, float animationTime) noexcept
{
    const auto drift = 1.05f * (float) nebula + 0.08f * animationTime;
    return { 15.0f * std::sin (drift), 10.0f * std::cos (0.7f * drift) };
}

// The largest distance any nebula moved between the two times.
float VellspacePainter::largestNebulaDrift (float fromTime, float toTime) noexcept
{
    auto largest = 0.0f;

    for (int i = 0; i < nebulaCount; ++i)
        largest = juce::jmax (largest, nebulaDrift (i, fromTime).getDistanceFrom (nebulaDrift (i, toTime)));

    return largest;
}

std::array<VellspacePainter::Nebula, VellspacePainter::nebulaCount> VellspacePainter::nebulaeAt (float nebulaTime) const
{
    // Seeded afresh every frame: the layout depends only on the size, and time makes it drift.
    juce::Random random (42);
    std::array<Nebula, nebulaCount> nebulae;

    for (int i = 0; i < nebulaCount; ++i)
    {
        const auto r1 = random.nextFloat();
        const auto r2 = random.nextFloat();
        const auto r3 = random.nextFloat();

        auto blobX = area.getX() + r1 * area.getWidth();
        auto blobY = area.getY() + r2 * area.getHeight();
        // Radius from 40 to 160 by the random draw, plus up to 60 more as core y goes from 0 to 1;
        // e.g. r3 0.5 and core y 0.5 give 40 + 60 + 30 = 130.
        const auto blobRadius = 40.0f + 120.0f * r3 + 60.0f * readings.coreY;

        const auto drift = nebulaDrift (i, nebulaTime);
        blobX += drift.x;
        blobY += drift.y;

        // Colours cycle through the three nebula colours by index.
        nebulae[(size_t) i] = { { blobX, blobY }, blobRadius, nebulaColours[(size_t) (i % 3)] };
    }

    return nebulae;
}

juce::ColourGradient VellspacePainter::gradientOf (const Nebula& nebula)
{
    const auto centre = nebula.centre;
    // Radial, from the nebula colour at the centre to transparent at the radius, so the disc fades
    // toward its edge.
    return { nebula.colour, centre.x, centre.y, juce::Colours::transparentBlack, centre.x + nebula.radius, centre.y, true };
}

void VellspacePainter::drawNebulae (juce::Graphics& g, ShapeClip clip, float nebulaTime) const
{
    for (const auto& nebula : nebulaeAt (nebulaTime))
    {
        g.setGradientFill (gradientOf (nebula));
        const auto blob = circle (nebula.centre.x, nebula.centre.y, nebula.radius);

        if (clip == ShapeClip::own)
            drawWithinOwnClip (g, blob, [&]
                               { g.fillEllipse (blob); });
        else
            g.fillEllipse (blob);
    }
}

void VellspacePainter::drawSpiralArms (juce::Graphics& g, ShapeClip clip) const
{
    // Each arm runs over 5π radians, two and a half turns, in steps of 0.05, which is 315 points.
    constexpr auto turns = 5.0f * juce::MathConstants<float>::pi;
    constexpr auto step = 0.05f;

    const auto armRadius = 0.4f * juce::jmin (area.getWidth(), area.getHeight());
    // Core x away from 0.5 shifts the centre by up to 5 % of the width, leftwards as core x rises;
    // thickness grows from 1.5 to 3 with core z.
    const auto centreX = area.getX() + area.getWidth() / 2.0f + (0.5f - readings.coreX) * area.getWidth() * 0.1f;
    const auto centreY = area.getY() + area.getHeight() / 2.0f;
    const auto thickness = 1.5f + 1.5f * readings.coreZ;

    g.setGradientFill (juce::ColourGradient (spiralColour, centreX, centreY, juce::Colours::transparentBlack, centreX + armRadius, centreY, false));

    const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    for (int arm = 0; arm < 2; ++arm)
    {
        juce::Path path;
        path.preallocateSpace (3 * 320);

        for (int n = 0;; ++n)
        {
            const auto s = step * (float) n;
            if (s >= turns)
                break;

            // The second arm is offset by π and the spiral turns slowly with time; its radius
            // grows linearly to armRadius and its vertical extent is halved, which flattens it.
            const auto angle = s + (float) arm * juce::MathConstants<float>::pi + 0.03f * time;
            const auto rho = (s / turns) * armRadius;
            const juce::Point<float> point (centreX + std::cos (angle) * rho, centreY + 0.5f * std::sin (angle) * rho);

            if (n == 0)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
        }

        // The stroked spiral crosses each row many times; its own clip keeps the
        // framework's coverage table to the rows the arm spans.
        if (clip == ShapeClip::own)
            drawWithinOwnClip (g, path.getBounds().expanded (thickness), [&]
                               { g.strokePath (path, stroke); });
        else
            g.strokePath (path, stroke);
    }
}

void VellspacePainter::drawStars (juce::Graphics& g, ShapeClip clip) const
{
    // A fixed seed puts the stars in the same places every frame. Their count grows from 80 to 200
    // with core z, and earlier stars keep their places since each draws five numbers in order.
    juce::Random random (12345);
    const auto count = (int) (80.0f + 120.0f * readings.coreZ);
    juce::Path shape;

    for (int j = 0; j < count; ++j)
    {
        const auto r1 = random.nextFloat();
        const auto r2 = random.nextFloat();
        const auto r3 = random.nextFloat();
        const auto r4 = random.nextFloat();
        const auto r5 = random.nextFloat();

        const auto starX = area.getX() + r1 * area.getWidth();
        const auto starY = area.getY() + r2 * area.getHeight();
        const auto starRadius = 0.5f + 1.5f * r3;
        const auto brightness = 0.3f + 0.7f * r4;
        const auto rate = 1.0f + 3.0f * r5;

        // Twinkles between 0 and 0.8 × brightness at 1 to 4 radians per second, each star's phase
        // offset by its index.
        const auto alpha = (0.5f + 0.5f * std::sin (rate * time + (float) j)) * brightness * 0.8f;
        const auto star = circle (starX, starY, starRadius);
        g.setColour (juce::Colours::white.withAlpha (alpha));

        if (clip == ShapeClip::own)
            drawWithinOwnClip (g, star, [&]
                               { fillEllipse (g, shape, star); });
        else
            fillEllipse (g, shape, star);
    }
}

//==============================================================================
void VellspacePainter::drawFloorGrid (juce::Graphics& g) const
{
    drawFloorGrid (g, ShapeClip::shared);
}

// Six horizontal lines between the horizon and the bottom, each wider and brighter further down,
// then nine rays fanning from the horizon's centre to evenly spaced points on the bottom edge.
void VellspacePainter::drawFloorGrid (juce::Graphics& g, ShapeClip clip) const
{
    const auto accent = spacePalette().accent;
    const auto centreX = area.getX() + area.getWidth() / 2.0f;
    // The horizon sits between 35 % and 50 % of the height, lower as core y rises.
    const auto horizonY = area.getY() + (0.35f + 0.15f * readings.coreY) * area.getHeight();
    const auto bottomY = area.getBottom();
    constexpr auto thickness = 0.5f;

    const auto drawGridLine = [&] (juce::Line<float> line)
    {
        if (clip == ShapeClip::own)
            drawWithinOwnClip (g, juce::Rectangle<float> (line.getStart(), line.getEnd()).expanded (thickness), [&]
                               { g.drawLine (line, thickness); });
        else
            g.drawLine (line, thickness);
    };

    for (int i = 1; i <= 6; ++i)
    {
        // E.g. the third line, t = 3/7, lies 3/7 of the way down and spans 3/7 of the width.
        const auto t = (float) i / 7.0f;
        const auto y = horizonY + t * (bottomY - horizonY);
        const auto halfLength = t * area.getWidth() / 2.0f;
        g.setColour (accent.withAlpha (0.06f + 0.08f * t));
        drawGridLine ({ centreX - halfLength, y, centreX + halfLength, y });
    }

    const auto drawRays = [&]
    {
        for (int i = 0; i <= 8; ++i)
        {
            const auto t = (float) i / 8.0f;
            // Ray alpha peaks in the middle: 0.05 at the sides, 0.08 at t = 0.5.
            g.setColour (accent.withAlpha (0.05f + 0.12f * t * (1.0f - t)));
            g.drawLine ({ centreX, horizonY, area.getX() + t * area.getWidth(), bottomY }, thickness);
        }
    };

    // Every ray ends on the bottom edge: they share one clip of the field.
    if (clip == ShapeClip::own)
        drawWithinOwnClip (g, juce::Rectangle<float>::leftTopRightBottom (area.getX(), horizonY, area.getRight(), bottomY).expanded (thickness), drawRays);
    else
        drawRays();
}

void VellspacePainter::drawParticles (juce::Graphics& g) const
{
    drawParticles (g, ShapeClip::shared);
}

void VellspacePainter::drawParticles (juce::Graphics& g, ShapeClip clip) const
{
    const auto colour = spacePalette().accentCyan;
    juce::Path shape;

    for (const auto& particle : particles)
    {
        // Particle positions are already in component pixels, unlike the spheres' 0..1
        // coordinates.
        const auto dot = circle (particle.x, particle.y, particle.diameter / 2.0f);
        g.setColour (colour.withAlpha (particle.alpha));

        if (clip == ShapeClip::own)
            drawWithinOwnClip (g, dot, [&]
                               { fillEllipse (g, shape, dot); });
        else
            fillEllipse (g, shape, dot);
    }
}

void VellspacePainter::drawDelayRings (juce::Graphics& g) const
{
    drawDelayRings (g, ShapeClip::shared);
}

void VellspacePainter::drawDelayRings (juce::Graphics& g, ShapeClip clip) const
{
    const auto feedback = readings.delayFeedback;
    if (feedback < 0.1f)
        return;

    // Found by its parameter prefix, so this depends on the delay sphere's name and not on its
    // place in the list.
    const auto delay = std::find_if (spheres.begin(), spheres.end(), [] (const SpherePoint& sphere)
                                     { return sphere.paramPrefix == "vellspace.delay"; });

    if (delay == spheres.end() || delay->inactive || delay->fade < 0.05f)
        return;

    const auto centre = VellspaceGeometry::sphereToScreen (delay->x, delay->y, area);
    // The rings cycle 2 × feedback times a second, spaced a third of a cycle apart. Each grows to
    // a radius of 80 × feedback, flattened to 0.6 of that vertically, and fades as it grows.
    const auto phase = fractionalPart (2.0f * time * feedback);

    for (int k = 0; k < 3; ++k)
    {
        const auto h = fractionalPart (0.33f * (float) k + phase);
        const auto ringRadius = 80.0f * feedback * h;
        const juce::Rectangle<float> ring (centre.x - ringRadius, centre.y - 0.6f * ringRadius, 2.0f * ringRadius, 1.2f * ringRadius);
        g.setColour (delay->colour.withAlpha ((1.0f - h) * feedback * 0.5f * delay->fade));

        if (clip == ShapeClip::own)
            drawWithinOwnClip (g, ring, [&]
                               { g.drawEllipse (ring, 1.0f); });
        else
            g.drawEllipse (ring, 1.0f);
    }
}

//==============================================================================
void VellspacePainter::drawSphere (juce::Graphics& g, const SpherePoint& sphere) const
{
    const auto centre = VellspaceGeometry::sphereToScreen (sphere.x, sphere.y, area);
    const auto sx = centre.x;
    const auto sy = centre.y;
    // Depth enlarges the sphere by up to 3 pixels, and the halo is 1.5 times the radius plus twice
    // the radius per unit of glow; e.g. radius 9, z 1, glow 0 give r 12 and halo 18.
    const auto r = sphere.radius + 3.0f * sphere.z;
    const auto halo = (2.0f * sphere.glow + 1.5f) * r;

    g.setGradientFill (juce::ColourGradient (sphere.colour.withAlpha (0.25f + 0.5f * sphere.glow), sx, sy, juce::Colours::transparentBlack, sx + halo, sy, true));
    g.fillEllipse (circle (sx, sy, halo));

    if (sphere.selected)
    {
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        g.drawEllipse (circle (sx, sy, r + 3.0f), 1.5f);
    }

    // Body shaded from a lighter top-left to a darker bottom-right, then a rim, a highlight and
    // the caption below.
    g.setGradientFill (juce::ColourGradient (sphere.colour.brighter (0.3f), sx - 0.3f * r, sy - 0.3f * r, sphere.colour.darker (0.4f), sx + 0.3f * r, sy + 0.3f * r, true));
    g.fillEllipse (circle (sx, sy, r));

    g.setColour (sphere.colour.brighter (0.6f).withAlpha (0.6f));
    g.drawEllipse (sx - r + 0.5f, sy - r + 0.5f, 2.0f * r - 1.0f, 2.0f * r - 1.0f, 1.0f);

    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.fillEllipse (circle (sx - 0.4f * r, sy - 0.4f * r, 0.25f * r));

    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.setFont (juce::Font (8.5f, juce::Font::bold));
    g.drawText (sphere.caption, juce::Rectangle<int> ((int) (sx - 24.0f), (int) (sy + r + 2.0f), 48, 10), juce::Justification::centred, false);

    // The depth marker slides from 0.7 r left of centre at z 0 to 0.7 r right at z 1.
    const auto markerX = sx - 0.7f * r + 1.4f * r * sphere.z;
    g.setColour (sphere.colour.withAlpha (0.7f));
    g.fillEllipse (markerX - 2.0f, sy + r + 13.0f, 4.0f, 4.0f);
}

void VellspacePainter::drawFadedSphere (juce::Graphics& g, const SpherePoint& sphere) const
{
    // The whole sphere goes into one layer composited at the fade opacity, so its overlapping
    // parts fade together and do not show through one another.
    g.beginTransparencyLayer (sphere.fade);
    drawSphere (g, sphere);
    g.endTransparencyLayer();
}

// Must cover every pixel drawSphere can touch, since drawWithinOwnClip clips to it, so a change to
// drawSphere's geometry needs the same change here. The caption box repeats drawSphere's int
// truncation.
juce::Rectangle<float> VellspacePainter::sphereInk (const SpherePoint& sphere) const
{
    const auto centre = VellspaceGeometry::sphereToScreen (sphere.x, sphere.y, area);
    const auto r = sphere.radius + 3.0f * sphere.z;
    const auto halo = (2.0f * sphere.glow + 1.5f) * r;

    // Halo and selection ring, the caption box with room for glyph overhang, the depth marker.
    auto ink = circle (centre.x, centre.y, juce::jmax (halo, r + 3.0f + 0.75f));
    ink = ink.getUnion (juce::Rectangle<float> ((float) (int) (centre.x - 24.0f), (float) (int) (centre.y + r + 2.0f), 48.0f, 10.0f).expanded (4.0f));
    return ink.getUnion ({ centre.x - 0.7f * r + 1.4f * r * sphere.z - 2.0f, centre.y + r + 13.0f, 4.0f, 4.0f });
}

//==============================================================================
void VellspacePainter::drawBorder (juce::Graphics& g) const
{
    g.setColour (spacePalette().outline.withAlpha (0.8f));
    g.drawRoundedRectangle (area, cornerSize, 1.5f);
}

void VellspacePainter::drawReadouts (juce::Graphics& g) const
{
    const auto& palette = spacePalette();
    const auto right = (int) (area.getWidth() + 1.0f);

    g.setFont (juce::Font (10.0f, juce::Font::bold));

    g.setColour (palette.textDim);
    // SIZE shows core y and WIDTH shows core x, both as percentages.
    g.drawText ("SIZE", 7, 7, 40, 12, juce::Justification::centredLeft, false);
    g.setColour (palette.text);
    g.drawText (percentText (readings.coreY), 7, 19, 40, 12, juce::Justification::centredLeft, false);

    g.setColour (palette.textDim);
    g.drawText ("WIDTH", right - 60, 7, 54, 12, juce::Justification::centredRight, false);
    g.setColour (palette.text);
    g.drawText (percentText (readings.coreX), right - 48, 19, 42, 12, juce::Justification::centredRight, false);
}

juce::String VellspacePainter::percentText (float value)
{
    // A value stored as 0.29 is 28.99999 percent in binary floating point.
    constexpr auto epsilon = 1.0e-3f;
    // Truncation after the nudge rounds down, so 0.356 shows 35%.
    return juce::String ((int) (value * 100.0f + epsilon)) + "%";
}
