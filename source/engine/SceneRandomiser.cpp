/*
 * Builds a random scene by writing normalised values: sphere coordinates, then the effect settings
 * in effectBounds, then the delay mode. The caller's juce::Random is drawn in that fixed order, so
 * the same seed gives the same scene.
 */
#include "SceneRandomiser.h"

#include "ParameterIds.h"

#include <array>

namespace SceneRandomiser
{
namespace
{
    // Skips any identifier the state lacks. Each write sits in its own begin and end gesture, so
    // the host records it as a separate edit.
    void writeNormalised (juce::AudioProcessorValueTreeState& state, ParamID::Index index, float normalised, bool clamp = true)
    {
        if (auto* parameter = state.getParameter (ParamID::id (index)))
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (clamp ? juce::jlimit (0.0f, 1.0f, normalised) : normalised);
            parameter->endChangeGesture();
        }
    }

    // A setting is drawn as offset + scale * r with r in [0, 1). For example, delayWidth lands in
    // 0.4..0.9.
    struct EffectBound
    {
        ParamID::Index parameter;
        float offset;
        float scale;
    };

    constexpr std::array<EffectBound, 11> effectBounds { {
        { ParamID::spaceShimmer, 0.0f, 0.5f },
        { ParamID::spaceModDepth, 0.1f, 0.3f },
        { ParamID::delayFeedback, 0.0f, 0.5f },
        { ParamID::delayTone, 0.3f, 0.5f },
        { ParamID::delayWidth, 0.4f, 0.5f },
        { ParamID::dualDetune, 0.0f, 0.4f },
        { ParamID::dualWidth, 0.4f, 0.55f },
        { ParamID::dualDrift, 0.0f, 0.45f },
        { ParamID::harmonySpread, 0.4f, 0.5f },
        { ParamID::harmonyHumanize, 0.15f, 0.35f },
        { ParamID::harmonyFormant, 0.3f, 0.4f },
    } };

    // "Multi Tap" and "Reverse" are left out: they are too disorienting as a surprise.
    constexpr std::array<int, 3> delayModes { 0, 1, 4 };
} // namespace

void randomise (juce::AudioProcessorValueTreeState& state, juce::Random& random)
{
    const int voiceA = 1;
    const int voiceB = 2;

    for (int point = 0; point < static_cast<int> (ParamID::spherePoints.size()); ++point)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            const auto r = random.nextFloat();
            // A centred draw of 0.5 ± 0.35 puts the axis in 0.15..0.85, unless it is overridden
            // below. The axes of a point are taken as the indices that follow its X.
            float value = 0.5f + 0.35f * (2.0f * r - 1.0f);

            if (axis == 0 && point == voiceA)
                value = 0.4f * r; // left part of the field
            else if (axis == 0 && point == voiceB)
                value = 0.6f + 0.4f * r; // right part

            writeNormalised (state, static_cast<ParamID::Index> (ParamID::sphereX (point) + axis), value);
        }
    }

    for (const auto& bound : effectBounds)
    {
        const auto r = random.nextFloat();
        writeNormalised (state, bound.parameter, bound.offset + bound.scale * r);
    }

    // Last, so that a changed mode's macro row decides the delay's settings.
    const auto mode = delayModes[static_cast<size_t> (random.nextInt (static_cast<int> (delayModes.size())))];
    // This write is unclamped. Index times 0.25 spreads the five choices over 0..1, so modes 0, 1
    // and 4 give 0, 0.25 and 1.0.
    writeNormalised (state, ParamID::delayMode, static_cast<float> (mode) * 0.25f, false);
}
} // namespace SceneRandomiser
