#pragma once

#include "SphereParticle.h"
#include "SpherePoint.h"
#include "VellspaceBackgroundCache.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** Draws one frame of the sphere field: the space scene, the floor grid, the
    particles, the echo rings, the spheres, the border and the readouts.

    It only reads the field's model, so the same frame can be drawn anywhere
    (the component, an offscreen image). All themed colours come from the
    space palette, which stays dark in both themes. */
class VellspacePainter
{
public:
    /** The parameter values a frame shows besides the spheres (raw values). */
    struct Readings
    {
        float coreX = 0.5f;
        float coreY = 0.5f;
        float coreZ = 0.5f;
        float delayFeedback = 0.0f;
    };

    VellspacePainter (const std::vector<SpherePoint>& spheresToDraw,
                      const std::vector<SphereParticle>& particlesToDraw,
                      float animationTime,
                      Readings parameterReadings,
                      int width,
                      int height,
                      VellspaceBackgroundCache* backgroundCacheToUse = nullptr);

    /** The whole frame. Small shapes and spheres get a clip of their own, so the
        framework's per-shape tables and a fading sphere's transparency layer
        cover only the pixels they touch; a fully visible sphere needs no layer. */
    void paint (juce::Graphics& g) const;

    // The steps of a frame in drawing order, for drawing it under one clip of clipToField().
    void clipToField (juce::Graphics& g) const;
    void drawBackground (juce::Graphics& g) const;
    void drawNebulae (juce::Graphics& g) const;
    void drawFloorGrid (juce::Graphics& g) const;
    void drawParticles (juce::Graphics& g) const;
    void drawDelayRings (juce::Graphics& g) const;
    void drawSphere (juce::Graphics& g, const SpherePoint& sphere) const;
    void drawBorder (juce::Graphics& g) const;
    void drawReadouts (juce::Graphics& g) const;

    /** The pixels of a field of this size that every frame covers with opaque
        paint, whatever it shows: the inner area less a 1-pixel rim and its
        rounded corners. What lies beneath them never shows. */
    static juce::RectangleList<int> opaqueArea (int width, int height);

    /** A sphere is drawn at all only above this fade. */
    static constexpr float minimumVisibleFade = 0.01f;

    /** The radial base of the background, which depends on nothing but the area. */
    static juce::ColourGradient baseGradient (juce::Rectangle<float> area);

    static constexpr int nebulaCount = 6;

    /** How far one nebula has drifted from its seeded place at a time. */
    static juce::Point<float> nebulaDrift (int nebula, float animationTime) noexcept;

    /** One of the background's drifting, fading discs. */
    struct Nebula
    {
        juce::Point<float> centre;
        float radius = 0.0f;
        juce::Colour colour;
    };

    /** Where the nebulae are, how large and in what colour, at a time. */
    std::array<Nebula, nebulaCount> nebulaeAt (float nebulaTime) const;

    /** The farthest any nebula moves between two times, in pixels. */
    static float largestNebulaDrift (float fromTime, float toTime) noexcept;

    int getWidth() const noexcept { return componentWidth; }
    int getHeight() const noexcept { return componentHeight; }
    float getTime() const noexcept { return time; }
    const Readings& getReadings() const noexcept { return readings; }

    /** Whole percent of a 0..1 value, truncated; exact values such as 0.29 read as themselves. */
    static juce::String percentText (float value);

private:
    enum class ShapeClip
    {
        shared, // the caller's clip
        own     // each shape clipped to its own bounds
    };

    template <typename DrawFunction>
    void drawWithinOwnClip (juce::Graphics& g, juce::Rectangle<float> shapeBounds, DrawFunction&& draw) const;
    bool touchesRoundedCorner (juce::Rectangle<int> bounds) const;
    std::array<juce::Rectangle<int>, 4> cornerBoxes() const;

    void drawBackgroundBase (juce::Graphics& g) const;
    void drawCachedBackdrop (juce::Graphics& g) const;
    void drawBackdropLayerByLayer (juce::Graphics& g, juce::Rectangle<float> part, const std::array<Nebula, nebulaCount>& nebulae, bool wholeScale) const;
    void drawNebulae (juce::Graphics& g, ShapeClip clip, float nebulaTime) const;
    static juce::ColourGradient gradientOf (const Nebula& nebula);
    void drawSpiralArms (juce::Graphics& g, ShapeClip clip) const;
    void drawStars (juce::Graphics& g, ShapeClip clip) const;
    void drawFloorGrid (juce::Graphics& g, ShapeClip clip) const;
    void drawParticles (juce::Graphics& g, ShapeClip clip) const;
    void drawDelayRings (juce::Graphics& g, ShapeClip clip) const;
    void drawFadedSphere (juce::Graphics& g, const SpherePoint& sphere) const;
    juce::Rectangle<float> sphereInk (const SpherePoint& sphere) const;

    const std::vector<SpherePoint>& spheres;
    const std::vector<SphereParticle>& particles;
    const float time;
    const Readings readings;
    const int componentWidth;
    const int componentHeight;
    const juce::Rectangle<float> area;
    VellspaceBackgroundCache* const backgroundCache;

    JUCE_DECLARE_NON_COPYABLE (VellspacePainter)
};
