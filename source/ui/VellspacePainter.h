#pragma once

#include "SphereParticle.h"
#include "SpherePoint.h"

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
                      int height);

    /** The whole frame. A fading sphere's transparency layer covers only the
        pixels that sphere touches; a fully visible sphere needs none. */
    void paint (juce::Graphics& g) const;

    // The layers of a frame, in drawing order; each expects the clip of clipToField().
    void clipToField (juce::Graphics& g) const;
    void drawBackground (juce::Graphics& g) const;
    void drawFloorGrid (juce::Graphics& g) const;
    void drawParticles (juce::Graphics& g) const;
    void drawDelayRings (juce::Graphics& g) const;
    void drawSphere (juce::Graphics& g, const SpherePoint& sphere) const;
    void drawBorder (juce::Graphics& g) const;
    void drawReadouts (juce::Graphics& g) const;

    /** Pixels that drawSphere() can touch, anti-aliasing included. */
    juce::Rectangle<int> sphereBounds (const SpherePoint& sphere) const;

    /** A sphere is drawn at all only above this fade. */
    static constexpr float minimumVisibleFade = 0.01f;

    /** Whole percent of a 0..1 value, truncated; exact values such as 0.29 read as themselves. */
    static juce::String percentText (float value);

private:
    void drawSphereInOwnLayer (juce::Graphics& g, const SpherePoint& sphere) const;
    void drawNebulae (juce::Graphics& g) const;
    void drawSpiralArms (juce::Graphics& g) const;
    void drawStars (juce::Graphics& g) const;

    const std::vector<SpherePoint>& spheres;
    const std::vector<SphereParticle>& particles;
    const float time;
    const Readings readings;
    const int componentWidth;
    const int componentHeight;
    const juce::Rectangle<float> area;

    JUCE_DECLARE_NON_COPYABLE (VellspacePainter)
};
