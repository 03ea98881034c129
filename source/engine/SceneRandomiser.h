#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A new starting point in one action: scatters the seven spheres around the middle of
    the field, draws eleven effect settings within musical bounds and picks one of three
    delay modes, written last so that the delay follows the chosen mode. */
namespace SceneRandomiser
{
/** Draws exactly 33 values from random (21 points, 11 settings, 1 mode) and writes them
        as normalised values, each inside its own change gesture. */
void randomise (juce::AudioProcessorValueTreeState& state, juce::Random& random);
} // namespace SceneRandomiser
