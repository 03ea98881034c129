#pragma once

#include <juce_graphics/juce_graphics.h>

/** One sphere of the field: a group of the signal chain placed by three
    parameters (prefix + ".x", ".y", ".z"), plus what the field shows of it. */
struct SpherePoint
{
    juce::String paramPrefix;
    juce::String caption;

    // 0..1: x left to right, y bottom to top, z depth (larger draws larger).
    float x = 0.5f;
    float y = 0.5f;
    float z = 0.5f;

    float glow = 0.0f;
    bool selected = false;
    bool inactive = false;
    bool soloed = false;

    juce::Colour colour;
    float radius = 8.0f;
    float fade = 1.0f;
};
