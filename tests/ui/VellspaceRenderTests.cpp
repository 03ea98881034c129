/*
 * Tests that the Vellspace field and its painter produce the expected pixels. Helpers build a
 * fixed busy scene, paint it either through the painter's single paint call or step by step
 * through its separate draw calls, and compare the two images channel by channel. Fixture tests
 * render the live component and check colours at known spots, theme independence, scaled output
 * and sizes too small to draw. Painter tests check that layered spheres, the background cache and
 * the nebula cache match plain drawing within stated tolerances, and that readouts truncate to
 * whole percent.
 */
#include "engine/OrvaneProcessor.h"
#include "support/ScreenshotHelpers.h"
#include "ui/VellspaceComponent.h"
#include "ui/VellspaceGeometry.h"
#include "ui/VellspacePainter.h"

#include <gtest/gtest.h>

using orvane::test::colourDistance;

namespace
{
/** A busy frame: every sphere glowing, some fading, one selected, particles everywhere. */
struct BusyScene
{
    // Spheres come from a throwaway component on this scene's processor after one timer tick, then
    // are overridden. The indexing below needs at least six spheres, and sphere 5 stays fully
    // visible whatever fade is passed. The four corner particles are always added, so a
    // particleCount of four or less, such as 0, still leaves those four.
    explicit BusyScene (float fade, int particleCount = 200)
    {
        VellspaceComponent field (processor.apvts);
        field.timerCallback();
        spheres = field.getSpheres();

        for (auto& sphere : spheres)
        {
            sphere.glow = 1.0f;
            sphere.fade = fade;
        }

        // Sphere 0 glows twice as strongly as the rest.
        spheres[0].glow = 2.0f;
        spheres[3].selected = true;
        spheres[5].fade = 1.0f;

        // Some on the rounded corners, where the field's clip is not a rectangle.
        for (auto corner : { juce::Point<float> (3.0f, 3.0f), juce::Point<float> (606.0f, 4.0f), juce::Point<float> (4.0f, 476.0f), juce::Point<float> (256.0f, 334.0f) })
            particles.push_back ({ corner.x, corner.y, 0.0f, 0.0f, 0.5f, 3.0f, 0.9f });

        // A fixed seed gives the same random particles on every run, which keeps frames comparable
        // across runs.
        juce::Random random (7);
        for (int i = (int) particles.size(); i < particleCount; ++i)
            particles.push_back ({ random.nextFloat() * 600.0f, random.nextFloat() * 470.0f, 0.0f, 0.0f, 0.5f, 1.0f + 2.0f * random.nextFloat(), 0.3f + 0.5f * random.nextFloat() });
    }

    OrvaneProcessor processor;
    std::vector<SpherePoint> spheres;
    std::vector<SphereParticle> particles;
    // Same field order as the component's readings built in the tests below: core X, core Y, core
    // Z, then delay feedback.
    VellspacePainter::Readings readings { 0.37f, 0.81f, 1.0f, 0.9f };
    // A fixed time makes every painter built from this scene draw the same moment.
    float time = 12.3f;
};

juce::Image paintFrame (const VellspacePainter& painter, int width, int height)
{
    // Cleared to transparent, so pixels the painter leaves untouched compare as transparent black.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    painter.paint (g);
    return image;
}

/** The frame drawn the plain way: every visible sphere in a layer the size of the field,
        or, when it is fully visible and fullOpacityLayers is off, straight onto the frame. */
juce::Image paintFramePlainly (const VellspacePainter& painter, const std::vector<SpherePoint>& spheres, int width, int height, bool fullOpacityLayers)
{
    // Reference drawing order: clip, background, floor grid, particles, delay rings, spheres in
    // vector order, border, readouts. A sphere at or below minimumVisibleFade is skipped. A fully
    // faded-in sphere is drawn straight onto the frame unless fullOpacityLayers is set. Any other
    // sphere goes into a layer at its fade, so a fade of 0.5 composites the whole sphere at half
    // opacity.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    painter.clipToField (g);
    painter.drawBackground (g);
    painter.drawFloorGrid (g);
    painter.drawParticles (g);
    painter.drawDelayRings (g);

    for (const auto& sphere : spheres)
    {
        if (sphere.fade <= VellspacePainter::minimumVisibleFade)
            continue;

        if (sphere.fade >= 1.0f && ! fullOpacityLayers)
        {
            painter.drawSphere (g, sphere);
            continue;
        }

        g.beginTransparencyLayer (sphere.fade);
        painter.drawSphere (g, sphere);
        g.endTransparencyLayer();
    }

    painter.drawBorder (g);
    painter.drawReadouts (g);
    return image;
}

struct ImageDifference
{
    int largestChannelStep = 0;
    int differingPixels = 0;
};

// Iterates over the dimensions of a, so b must be at least as large. Pixels whose colours are
// equal are skipped. For each other pixel the count grows by one and the step becomes the largest
// absolute single-channel gap seen so far. For example, ARGB (255,10,20,30) against (255,12,20,27)
// counts one pixel with step 3.
ImageDifference compareImages (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
    ImageDifference difference;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = first.getPixelColour (x, y);
            const auto q = second.getPixelColour (x, y);
            if (p == q)
                continue;

            ++difference.differingPixels;
            difference.largestChannelStep = std::max ({ difference.largestChannelStep,
                                                        std::abs (p.getAlpha() - q.getAlpha()),
                                                        std::abs (p.getRed() - q.getRed()),
                                                        std::abs (p.getGreen() - q.getGreen()),
                                                        std::abs (p.getBlue() - q.getBlue()) });
        }
    }

    return difference;
}

int largestChannelDifference (const juce::Image& a, const juce::Image& b) { return compareImages (a, b).largestChannelStep; }

/** Closest distance to a colour among the pixels of a rectangle. */
int closestDistanceIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // An empty area leaves the 1000 start value, so closeness checks on it fail.
    int closest = 1000;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            closest = std::min (closest, colourDistance (image.getPixelAt (x, y), colour));
    return closest;
}
} // namespace

class VellspaceRenderTest : public ::testing::Test
{
protected:
    // Ticking once before any test renders gives the component its spheres, just as BusyScene
    // does.
    VellspaceRenderTest()
    {
        field.setSize (610, 481);
        field.timerCallback();
    }

    OrvaneProcessor processor;
    // Initialised from processor.apvts, so processor must stay declared above field.
    VellspaceComponent field { processor.apvts };
};

TEST_F (VellspaceRenderTest, DefaultFrameShowsSpheresReadoutsAndBorderInTheSpaceColours)
{
    const auto image = orvane::test::renderAndKeep (field, "vellspace-default");
    const auto& palette = spacePalette();

    // Outside the rounded corner nothing is drawn; inside, the dark scene is opaque.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    // A point well inside the rounded edge, expected opaque and dark.
    EXPECT_EQ (image.getPixelAt (40, 300).getAlpha(), 255);
    EXPECT_LT (image.getPixelAt (40, 300).getBrightness(), 0.2f);

    for (const auto& sphere : field.getSpheres())
    {
        // The body's shading passes halfway between its light and dark shade at the centre.
        const auto centre = field.sphereToScreen (sphere).toInt();
        // The midpoint between brighter(0.3) and darker(0.4) of the sphere's own colour, within a
        // distance of 24.
        const auto midShade = sphere.colour.brighter (0.3f).interpolatedWith (sphere.colour.darker (0.4f), 0.5f);
        EXPECT_LE (colourDistance (image.getPixelAt (centre.x, centre.y), midShade), 24) << sphere.caption;

        // The highlight sits up and to the left.
        const auto r = sphere.radius + 3.0f * sphere.z;
        const auto highlight = (field.sphereToScreen (sphere) - juce::Point<float> (0.4f * r, 0.4f * r)).toInt();
        EXPECT_GT (image.getPixelAt (highlight.x, highlight.y).getBrightness(), image.getPixelAt (centre.x, centre.y).getBrightness()) << sphere.caption;

        // The caption is white, under the sphere.
        const juce::Rectangle<int> caption ((int) (centre.x - 24), (int) (field.sphereToScreen (sphere).y + r + 2.0f), 48, 10);
        EXPECT_LE (closestDistanceIn (image, caption, juce::Colours::white), 120) << sphere.caption;
    }

    // Labels dim, values bright, WIDTH against the right edge (R = width - 1).
    EXPECT_LE (closestDistanceIn (image, { 7, 7, 40, 12 }, palette.textDim), 40);
    EXPECT_LE (closestDistanceIn (image, { 7, 19, 40, 12 }, palette.text), 60);
    EXPECT_LE (closestDistanceIn (image, { 609 - 60, 7, 54, 12 }, palette.textDim), 40);
    EXPECT_LE (closestDistanceIn (image, { 609 - 48, 19, 42, 12 }, palette.text), 60);
    // Just right of the left value, nothing may come near the text colour, which confines that
    // value to its box.
    EXPECT_GT (closestDistanceIn (image, { 60, 19, 40, 12 }, palette.text), 200);

    // The border runs along the inner area's edge.
    EXPECT_LT (colourDistance (image.getPixelAt (305, 1), palette.outline), colourDistance (image.getPixelAt (305, 5), palette.outline));
    EXPECT_LT (colourDistance (image.getPixelAt (1, 240), palette.outline), colourDistance (image.getPixelAt (5, 240), palette.outline));
}

TEST_F (VellspaceRenderTest, SceneIsTheSameInBothThemes)
{
    // The dark frame is rendered before ScopedTheme exists and the light one while it lives. They
    // must match with zero channel difference.
    const auto dark = orvane::test::renderComponent (field);
    const orvane::test::ScopedTheme light (true);
    const auto lightImage = orvane::test::renderAndKeep (field, "vellspace-light-theme");

    EXPECT_EQ (largestChannelDifference (dark, lightImage), 0);
}

TEST_F (VellspaceRenderTest, ScaledFrameDrawsItsCachedBackgroundAtFullResolution)
{
    // Reads each parameter's current value through its atomic.
    const auto raw = [this] (ParamID::Index index)
    { return processor.apvts.getRawParameterValue (ParamID::id (index))->load(); };
    const VellspacePainter::Readings readings { raw (ParamID::coreX), raw (ParamID::coreY), raw (ParamID::coreZ), raw (ParamID::delayFeedback) };

    for (auto scale : { 2.0f, 1.5f })
    {
        const auto cached = orvane::test::renderComponent (field, juce::Colours::transparentBlack, scale);

        // Sized like the cached render so that compareImages covers the same pixels in both.
        juce::Image direct (juce::Image::ARGB, cached.getWidth(), cached.getHeight(), true);
        {
            juce::Graphics g (direct);
            g.addTransform (juce::AffineTransform::scale (scale));
            // An uncached painter drawing at the same scale serves as the reference. The
            // component's frame may differ from it by at most 2 per channel.
            VellspacePainter (field.getSpheres(), field.getParticles(), field.getTime(), readings, 610, 481).paint (g);
        }

        EXPECT_LE (largestChannelDifference (cached, direct), 2) << scale;
    }
}

TEST_F (VellspaceRenderTest, FieldWithoutInnerAreaDrawsNothing)
{
    // A width or height of 2 leaves no inner area, so the render must equal a fully transparent
    // image.
    for (auto size : { juce::Point<int> (2, 300), juce::Point<int> (300, 2) })
    {
        field.setSize (size.x, size.y);
        const auto image = orvane::test::renderComponent (field);
        EXPECT_EQ (largestChannelDifference (image, juce::Image (juce::Image::ARGB, image.getWidth(), image.getHeight(), true)), 0) << size.toString();
    }
}

TEST (VellspacePainterTest, FrameOfVisibleSpheresMatchesThePlainDrawingExactly)
{
    for (auto size : { juce::Point<int> (610, 481), juce::Point<int> (260, 338), juce::Point<int> (2010, 1051) })
    {
        // With fade 1 every sphere is fully visible, so paint must match the unlayered plain
        // drawing with zero differing pixels.
        BusyScene scene (1.0f);
        const VellspacePainter painter (scene.spheres, scene.particles, scene.time, scene.readings, size.x, size.y);
        const auto fast = paintFrame (painter, size.x, size.y);

        EXPECT_EQ (compareImages (fast, paintFramePlainly (painter, scene.spheres, size.x, size.y, false)).differingPixels, 0) << size.toString();

        // A layer at full opacity only adds the rounding of compositing twice.
        EXPECT_LE (largestChannelDifference (fast, paintFramePlainly (painter, scene.spheres, size.x, size.y, true)), 2) << size.toString();

        // Only the 2010 by 1051 frame is saved as a screenshot.
        if (size.x == 2010)
            orvane::test::writeScreenshot (fast, "vellspace-largest");
    }
}

TEST (VellspacePainterTest, FadingSpheresInSmallLayersMatchFullLayersUpToGradientRounding)
{
    // A layer's gradients are placed relative to the layer's origin, so their float
    // rounding (as anywhere the field sits in a window) moves a few gradient pixels
    // by a few steps; nothing else may differ.
    for (auto fade : { 0.5f, 0.03f })
    {
        for (auto size : { juce::Point<int> (610, 481), juce::Point<int> (260, 338) })
        {
            BusyScene scene (fade);
            const VellspacePainter painter (scene.spheres, scene.particles, scene.time, scene.readings, size.x, size.y);

            const auto fast = paintFrame (painter, size.x, size.y);
            const auto difference = compareImages (fast, paintFramePlainly (painter, scene.spheres, size.x, size.y, false));
            EXPECT_LE (difference.largestChannelStep, 6) << "fade " << fade << " at " << size.toString();
            // Fewer than 0.5% of pixels may differ. At 610 by 481 that is 293410 / 200, or 1467
            // pixels.
            EXPECT_LT (difference.differingPixels, size.x * size.y / 200) << "fade " << fade << " at " << size.toString();

            if (fade == 0.5f && size.x == 610)
                orvane::test::writeScreenshot (fast, "vellspace-busy");
        }
    }
}

TEST (VellspacePainterTest, CachedBackgroundGivesTheSamePixels)
{
    BusyScene scene (1.0f);
    VellspaceBackgroundCache cache;
    // Same scene and size, one with a cache and one without. The frames must match pixel for
    // pixel.
    const VellspacePainter cached (scene.spheres, scene.particles, scene.time, scene.readings, 610, 481, &cache);
    const VellspacePainter direct (scene.spheres, scene.particles, scene.time, scene.readings, 610, 481);

    EXPECT_EQ (compareImages (paintFrame (cached, 610, 481), paintFrame (direct, 610, 481)).differingPixels, 0);
}

TEST (VellspacePainterTest, AlmostInvisibleSphereIsNotDrawnAtAll)
{
    // Zero requested particles still leaves the four corner particles, so both frames share them.
    BusyScene scene (1.0f, 0);
    const VellspacePainter::Readings readings { 0.5f, 0.5f, 0.5f, 0.0f };

    auto withoutDelay = scene.spheres;
    withoutDelay.erase (withoutDelay.begin() + 4);
    auto withFadedDelay = scene.spheres;
    // A fade exactly at the threshold must draw as if the sphere were removed, matching the plain
    // drawing's rule of skipping any fade at or below minimumVisibleFade.
    withFadedDelay[4].fade = VellspacePainter::minimumVisibleFade;

    const VellspacePainter reference (withoutDelay, scene.particles, 0.0f, readings, 610, 481);
    const VellspacePainter faded (withFadedDelay, scene.particles, 0.0f, readings, 610, 481);

    EXPECT_EQ (compareImages (paintFrame (faded, 610, 481), paintFrame (reference, 610, 481)).differingPixels, 0);
}

TEST (VellspacePainterTest, ReadoutsShowWholePercentTruncated)
{
    // Each case truncates rather than rounds: 0.499 shows 49%, 0.999 shows 99% and 0.009 shows 0%,
    // while 1.0 reaches 100%.
    const std::pair<float, const char*> cases[] = { { 0.29f, "29%" }, { 0.57f, "57%" }, { 0.499f, "49%" }, { 0.5f, "50%" }, { 0.0f, "0%" }, { 0.009f, "0%" }, { 0.999f, "99%" }, { 1.0f, "100%" } };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (VellspacePainter::percentText (value), juce::String (text)) << value;
}

//==============================================================================
namespace
{
juce::Image paintFrameAtScale (const VellspacePainter& painter, int width, int height, float scale)
{
    // The image size is rounded after scaling. For example, 260 by 338 at 1.5 gives 390 by 507.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    painter.paint (g);
    return image;
}
} // namespace

TEST (VellspaceBackdropCacheTest, CachedFrameMatchesThePlainDrawing)
{
    struct Case
    {
        juce::Point<int> size;
        float scale;
        float fade;
    };

    // The cases cover sizes, scales of 1, 1.5 and 2, and faded as well as fully visible spheres.
    // Each must give zero differing pixels with or without the cache.
    const Case cases[] = { { { 610, 481 }, 1.0f, 1.0f }, { { 610, 481 }, 1.0f, 0.5f }, { { 260, 338 }, 1.0f, 1.0f }, { { 2010, 1051 }, 1.0f, 1.0f }, { { 610, 481 }, 2.0f, 1.0f }, { { 260, 338 }, 1.5f, 0.5f } };

    for (const auto& c : cases)
    {
        BusyScene scene (c.fade);
        VellspaceBackgroundCache cache;
        const VellspacePainter cached (scene.spheres, scene.particles, scene.time, scene.readings, c.size.x, c.size.y, &cache);
        const VellspacePainter plain (scene.spheres, scene.particles, scene.time, scene.readings, c.size.x, c.size.y);

        const auto difference = compareImages (paintFrameAtScale (cached, c.size.x, c.size.y, c.scale), paintFrameAtScale (plain, c.size.x, c.size.y, c.scale));
        EXPECT_EQ (difference.differingPixels, 0) << c.size.toString() << " at scale " << c.scale << ", fade " << c.fade;
    }
}

TEST (VellspaceBackdropCacheTest, NebulaeAreDrawnAfreshOnceTheyDriftHalfAPixel)
{
    // Twenty requested particles keep each of the 120 paints small.
    BusyScene scene (1.0f, 20);
    VellspaceBackgroundCache cache;
    int freshFrames = 0, keptFrames = 0;

    // Two seconds of ticks, in which the nebulae drift a couple of pixels.
    for (int tick = 0; tick < 60; ++tick)
    {
        // Each tick advances 1/30 of a second, so 60 ticks cover two seconds.
        const auto time = scene.time + (float) tick / 30.0f;
        const VellspacePainter cached (scene.spheres, scene.particles, time, scene.readings, 610, 481, &cache);
        const VellspacePainter plain (scene.spheres, scene.particles, time, scene.readings, 610, 481);

        const auto frame = paintFrame (cached, 610, 481);
        const auto difference = compareImages (frame, paintFrame (plain, 610, 481));

        // When the cache's nebula time equals this frame's time, the nebulae were just redrawn, so
        // the frame must match exactly.
        if (juce::approximatelyEqual (cache.getNebulaTime(), time))
        {
            ++freshFrames;
            EXPECT_EQ (difference.differingPixels, 0) << "tick " << tick;
        }
        else
        {
            ++keptFrames;
            // Otherwise the cached nebulae may lag only within maximumNebulaDrift. The frame may
            // differ by at most 2 per channel, and in fewer than 5% of pixels: 293410 / 20, or
            // 14670.
            EXPECT_LE (VellspacePainter::largestNebulaDrift (cache.getNebulaTime(), time), VellspaceBackgroundCache::maximumNebulaDrift) << "tick " << tick;
            EXPECT_LE (difference.largestChannelStep, 2) << "tick " << tick;
            EXPECT_LT (difference.differingPixels, 610 * 481 / 20) << "tick " << tick;
        }
    }

    // Both paths must actually occur, with redraws happening more than twice and kept frames more
    // than 30 times.
    EXPECT_GT (freshFrames, 2);
    EXPECT_GT (keptFrames, 30);
}

TEST_F (VellspaceRenderTest, CachesFollowTheSizeAndTheScene)
{
    const auto raw = [this] (ParamID::Index index)
    { return processor.apvts.getRawParameterValue (ParamID::id (index))->load(); };

    const auto expectPlainFrame = [&] (const char* what)
    {
        // Rebuilt on every call, so the reference uses the current parameter values and the
        // component's current size.
        const VellspacePainter::Readings readings { raw (ParamID::coreX), raw (ParamID::coreY), raw (ParamID::coreZ), raw (ParamID::delayFeedback) };
        const VellspacePainter plain (field.getSpheres(), field.getParticles(), field.getTime(), readings, field.getWidth(), field.getHeight());
        const auto difference = compareImages (orvane::test::renderComponent (field), paintFrame (plain, field.getWidth(), field.getHeight()));
        EXPECT_EQ (difference.differingPixels, 0) << what;
    };

    expectPlainFrame ("first frame");

    field.setSize (260, 338);
    expectPlainFrame ("smaller");

    // The nebulae grow with the core's height.
    processor.apvts.getParameter (ParamID::id (ParamID::coreY))->setValueNotifyingHost (0.9f);
    // The tick lets the component take up the new core height before rendering, so the cached
    // nebulae have to change with it.
    field.timerCallback();
    expectPlainFrame ("larger nebulae");

    // Growing past the first size checks that the caches are rebuilt for a larger frame as well as
    // a smaller one.
    field.setSize (2010, 1051);
    expectPlainFrame ("largest");
}
