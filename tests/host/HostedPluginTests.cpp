/*
 * Loads the built VST3 bundle through the framework's VST3 hosting and checks what a host sees:
 * the plug-in's description, its parameter IDs and names, its buses and program count, and that
 * audio crosses the dry path at the expected gain. Each test loads its own instance, so no state
 * carries between them.
 */
#include "HostedPlugin.h"

#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

TEST (HostedPlugin, HostSeesTheIdentityParametersAndBuses)
{
    juce::PluginDescription description;
    auto instance = HostedPlugin::load (description);
    ASSERT_NE (instance, nullptr) << "could not load " << HostedPlugin::bundle().getFullPathName();

    EXPECT_EQ (description.name, "Orvane!");
    EXPECT_EQ (description.manufacturerName, "Tolvik Labs");
    EXPECT_EQ (description.version, "1.0.3");
    EXPECT_EQ (description.category, "Fx|Spatial|Modulation|Pitch Shift");
    EXPECT_FALSE (description.isInstrument);

    const auto& parameters = instance->getParameters();
    // Index 101 is the last of ours, also named Bypass; 102 and 103 belong to the wrapper.
    ASSERT_EQ (parameters.size(), 104);

    // Our 102 in layout order, then the wrapper's own bypass and program parameters.
    for (int i = 0; i < ParamID::count; ++i)
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[i]);
        ASSERT_NE (hosted, nullptr);
        // The host ID is the identifier's hash masked to 31 bits and written in decimal, so
        // renaming an identifier changes the ID a host stores.
        EXPECT_EQ (hosted->getParameterID(), HostedPlugin::hostIdFor (ParamID::id (static_cast<ParamID::Index> (i)))) << ParamID::id (static_cast<ParamID::Index> (i));
    }

    EXPECT_EQ (parameters[0]->getName (100), "Input Gain");
    EXPECT_EQ (parameters[19]->getName (100), "vellspace.dry X");
    EXPECT_EQ (parameters[101]->getName (100), "Bypass");
    EXPECT_EQ (parameters[102]->getName (100), "Bypass");
    EXPECT_EQ (parameters[103]->getName (100), "Program");

    ASSERT_EQ (instance->getBusCount (true), 1);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getNumPrograms(), 17);
}

TEST (HostedPlugin, AudioPassesThroughTheDryPath)
{
    juce::PluginDescription description;
    auto instance = HostedPlugin::load (description);
    ASSERT_NE (instance, nullptr);

    auto setPlain = [&] (const char* identifier, float plain)
    {
        auto* parameter = HostedPlugin::findParameter (*instance, identifier);
        ASSERT_NE (parameter, nullptr) << identifier;
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        // The call takes a normalised value: ranged parameters convert the plain value first, and
        // any other parameter receives the plain number unchanged, which still works for the 0 and
        // 1 used here.
        parameter->setValueNotifyingHost (ranged != nullptr ? ranged->convertTo0to1 (plain) : plain);
    };

    // Switch the whole chain off apart from a centred dry path at unity gain.
    for (auto* id : { "filter.enabled", "harmony.enabled", "eq.enabled", "delay.enabled", "dual.enabled", "motion.enabled", "dynamics.enabled", "space.enabled", "master.enabled", "mix.killDry" })
        setPlain (id, 0.0f);
    setPlain ("mix.dry", 1.0f);
    setPlain ("mix.wet", 0.0f);
    setPlain ("vellspace.dry.y", 0.5f);

    // The output gain is -3.2 dB by default.
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    double inputPeak = 0.0, outputPeak = 0.0;

    for (int block = 0; block < 8; ++block)
    {
        for (int i = 0; i < 512; ++i)
        {
            // A 0.5-amplitude sine advancing 0.05 radians per sample, continuous across blocks, so
            // inputPeak ends near 0.5.
            const float x = 0.5f * std::sin (0.05f * static_cast<float> (block * 512 + i));
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
            inputPeak = std::max (inputPeak, static_cast<double> (std::abs (x)));
        }

        instance->processBlock (buffer, midi);

        // Only blocks 4 to 7 are measured, leaving the first 2048 samples out of the output peak.
        if (block >= 4)
            outputPeak = std::max (outputPeak, static_cast<double> (buffer.getMagnitude (0, 0, 512)));
    }

    instance->releaseResources();
    // A -3.2 dB ratio is a gain of about 0.692, so a 0.5 input peak should come out near 0.346.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (outputPeak / inputPeak), -3.2, 0.05);
}
