#pragma once

#include "SphereParticle.h"
#include "SpherePoint.h"
#include "VellspaceBackgroundCache.h"

#include <juce_graphics/juce_graphics.h>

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
    void drawFloorGrid (juce::Graphics& g) const;
    void drawParticles (juce::Graphics& g) const;
    void drawDelayRings (juce::Graphics& g) const;
    void drawSphere (juce::Graphics& g, const SpherePoint& sphere) const;
    void drawBorder (juce::Graphics& g) const;
    void drawReadouts (juce::Graphics& g) const;

    /** A sphere is drawn at all only above this fade. */
    static constexpr float minimumVisibleFade = 0.01f;

    /** The radial base of the background, which depends on nothing but the area. */
    static juce::ColourGradient baseGradient (juce::Rectangle<float> area);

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

    void drawBackgroundBase (juce::Graphics& g) const;
    void drawNebulae (juce::Graphics& g, ShapeClip clip) const;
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
