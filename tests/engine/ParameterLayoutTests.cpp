/*
 * Checks the processor's parameter layout through JUCE's parameter classes. It covers the count
 * and order of parameters against ParamID's index table, the split into float, bool and choice
 * parameters, and the range, skew, interval and default of selected floats. It also checks the
 * normalised values the skews produce, value snapping, choice indexing and value text. Each test
 * builds its own processor, so the values read are defaults unless that test changed them, and the
 * text checks use a second, untouched processor.
 */
#include "support/ProcessorHarness.h"

#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
// Expected settings for one float parameter: bounds, step interval, skew factor, and default in
// real units.
struct FloatRow
{
    const char* id;
    const char* name;
    float min, max, interval, skew, defaultValue;
};
} // namespace

TEST (ParameterLayout, HasTheParametersInLayoutOrderWithTheirClasses)
{
    OrvaneProcessor processor;
    const auto& parameters = processor.getParameters();
    // 102 = 72 floats + 18 bools + 12 choices, so every parameter falls into exactly one of the
    // three classes.
    ASSERT_EQ (parameters.size(), 102);

    int floats = 0, bools = 0, choices = 0;

    for (int i = 0; i < parameters.size(); ++i)
    {
        // Every parameter must carry an ID, and position i must match ParamID::id for index i, so
        // ParamID's index order is the layout order.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, ParamID::id (static_cast<ParamID::Index> (i))) << "index " << i;
        EXPECT_EQ (withId->getVersionHint(), 0);

        floats += dynamic_cast<juce::AudioParameterFloat*> (parameters[i]) != nullptr;
        bools += dynamic_cast<juce::AudioParameterBool*> (parameters[i]) != nullptr;
        choices += dynamic_cast<juce::AudioParameterChoice*> (parameters[i]) != nullptr;
    }

    EXPECT_EQ (floats, 72);
    EXPECT_EQ (bools, 18);
    EXPECT_EQ (choices, 12);

    juce::StringArray names;
    for (auto* parameter : parameters)
        names.addIfNotAlreadyThere (parameter->getName (100));
    EXPECT_EQ (names.size(), 102) << "display names are unique";

    // The vellspace names are built from the ID stem plus an upper-case axis letter, as in
    // "vellspace.voiceB.x" → "vellspace.voiceB X".
    EXPECT_EQ (parameters[19]->getName (100), "vellspace.dry X");
    EXPECT_EQ (parameters[36]->getName (100), "vellspace.shimmer Z");
    EXPECT_EQ (parameters[39]->getName (100), "vellspace.core Z");
}

TEST (ParameterLayout, FloatRangesAndDefaults)
{
    OrvaneProcessor processor;

    const FloatRow rows[] {
        { "input.gain", "Input Gain", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f },
        { "filter.cutoff", "Cutoff", 20.0f, 20000.0f, 1.0f, 0.4f, 6000.0f },
        { "filter.resonance", "Resonance", 0.1f, 18.0f, 0.01f, 1.0f, 0.7f },
        { "delay.time", "Delay Time", 20.0f, 2000.0f, 1.0f, 0.5f, 375.0f },
        { "delay.feedback", "Delay Feedback", 0.0f, 0.95f, 0.001f, 1.0f, 0.45f },
        { "dual.detune", "Detune", 0.0f, 50.0f, 0.1f, 1.0f, 8.0f },
        { "motion.rate", "Motion Rate", 0.01f, 10.0f, 0.01f, 0.5f, 1.0f },
        { "dynamics.gateThreshold", "Gate", -80.0f, 0.0f, 0.1f, 1.0f, -60.0f },
        { "space.decay", "Decay", 0.1f, 20.0f, 0.01f, 0.4f, 3.5f },
        { "master.width", "Width", 0.0f, 2.0f, 0.001f, 1.0f, 1.0f },
        { "output.gain", "Output Gain", -24.0f, 12.0f, 0.1f, 1.0f, -3.2f },
        { "vellspace.voiceB.x", "vellspace.voiceB X", 0.0f, 1.0f, 0.001f, 1.0f, 0.78f },
        { "vellspace.shimmer.y", "vellspace.shimmer Y", 0.0f, 1.0f, 0.001f, 1.0f, 0.82f },
    };

    for (const auto& row : rows)
    {
        // A null cast means the ID is missing or the parameter is not a float.
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (processor.apvts.getParameter (row.id));
        ASSERT_NE (parameter, nullptr) << row.id;
        EXPECT_EQ (parameter->getName (100), row.name);
        EXPECT_FLOAT_EQ (parameter->range.start, row.min) << row.id;
        EXPECT_FLOAT_EQ (parameter->range.end, row.max) << row.id;
        EXPECT_FLOAT_EQ (parameter->range.interval, row.interval) << row.id;
        EXPECT_FLOAT_EQ (parameter->range.skew, row.skew) << row.id;
        // get() returns the value in real units, so the default compares directly with the row.
        EXPECT_NEAR (parameter->get(), row.defaultValue, 1.0e-5f) << row.id;
    }
}

TEST (ParameterLayout, SkewedNormalisationAndSnapping)
{
    ProcessorHarness harness;
    auto& apvts = harness.processor.apvts;

    // With skew k the normalised value is ((v − min)/(max − min))^k. Cutoff 6000 gives
    // (5980/19980)^0.4 ≈ 0.617, and delay time 375 gives (355/1980)^0.5 ≈ 0.423.
    EXPECT_NEAR (apvts.getParameter ("filter.cutoff")->getValue(), 0.617f, 0.001f);
    EXPECT_NEAR (apvts.getParameter ("delay.time")->getValue(), 0.423f, 0.001f);
    EXPECT_NEAR (apvts.getParameter ("motion.rate")->getValue(), 0.315f, 0.001f);
    EXPECT_NEAR (apvts.getParameter ("space.decay")->getValue(), 0.493f, 0.001f);

    // Going back, 0.5 maps to min + (max − min)·0.5^(1/k). Delay time gives 20 + 1980·0.25 = 515,
    // motion rate gives 0.01 + 9.99·0.25 = 2.5075, snapped to 2.51, and decay gives 0.1 +
    // 19.9·0.177 ≈ 3.62.
    const std::pair<const char*, float> halfway[] { { "delay.time", 515.0f }, { "motion.rate", 2.51f }, { "space.decay", 3.62f } };
    for (const auto& [id, expected] : halfway)
    {
        apvts.getParameter (id)->setValueNotifyingHost (0.5f);
        EXPECT_NEAR (harness.get (id), expected, 1.0e-4f) << id;
    }

    // Set values snap to the parameter's interval: 375.4 becomes 375 with delay time's step of 1.
    harness.set ("delay.time", 375.4f);
    EXPECT_FLOAT_EQ (harness.get ("delay.time"), 375.0f);
    harness.set ("delay.tone", 0.7004f);
    EXPECT_NEAR (harness.get ("delay.tone"), 0.7f, 1.0e-6f);
}

TEST (ParameterLayout, ChoicesAndTexts)
{
    OrvaneProcessor processor;
    auto& apvts = processor.apvts;

    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter ("delay.mode"));
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (mode->choices, juce::StringArray ({ "Stereo", "Ping Pong", "Multi Tap", "Reverse", "Shimmer Echo" }));
    // A choice index is the normalised value times (count − 1), rounded: 0.25 · 4 = 1 and 1.0 · 4
    // = 4.
    mode->setValueNotifyingHost (0.25f);
    EXPECT_EQ (mode->getIndex(), 1);
    mode->setValueNotifyingHost (1.0f);
    EXPECT_EQ (mode->getIndex(), 4);

    auto* eqPreset = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter ("eq.preset"));
    eqPreset->setValueNotifyingHost (0.5f);
    EXPECT_EQ (eqPreset->getCurrentChoiceName(), "Dark Rhythm");

    // Default indices of choice parameters in the processor built at the top of this test.
    const std::pair<const char*, int> defaults[] { { "filter.type", 1 }, { "harmony.voiceA.interval", 5 }, { "harmony.voiceB.interval", 8 }, { "harmony.trackingMode", 1 }, { "delay.division", 5 }, { "motion.target", 2 }, { "master.style", 1 } };
    for (const auto& [id, index] : defaults)
        EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (id))->getIndex(), index) << id;

    // Text decimals follow each float's interval (at the defaults: the delay mode above wrote its row).
    OrvaneProcessor fresh;
    // Decimal places follow the interval: 0.01 gives two ("0.70"), 1 gives none ("6000", "375"),
    // and 0.1 gives one ("−3.2").
    EXPECT_EQ (fresh.apvts.getParameter ("filter.resonance")->getCurrentValueAsText(), "0.70");
    EXPECT_EQ (fresh.apvts.getParameter ("filter.drive")->getCurrentValueAsText(), "0.000");
    EXPECT_EQ (fresh.apvts.getParameter ("filter.cutoff")->getCurrentValueAsText(), "6000");
    EXPECT_EQ (fresh.apvts.getParameter ("delay.time")->getCurrentValueAsText(), "375");
    EXPECT_EQ (fresh.apvts.getParameter ("output.gain")->getCurrentValueAsText(), "-3.2");
}
