#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ParameterIds.h"
#include "support/MessagePump.h"

#include <limits>
#include <map>
#include <memory>
#include <vector>

/** Loads the built bundle through the framework's VST3 hosting. */
namespace HostedPlugin
{
inline juce::File bundle()
{
    return juce::File (ORVANE_VST3_BUNDLE).getLinkedTarget();
}

inline std::unique_ptr<juce::AudioPluginInstance> load (juce::PluginDescription& description, double sampleRate = 48000.0, int blockSize = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle().getFullPathName());

    if (found.isEmpty())
        return {};

    description = *found[0];
    juce::String error;
    return format.createInstanceFromDescription (description, sampleRate, blockSize, error);
}

/** The framework's numeric VST3 parameter ID for one of our identifiers. */
inline juce::uint32 vstParamIdFor (const juce::String& identifier)
{
    return static_cast<juce::uint32> (identifier.hashCode()) & 0x7fffffffu;
}

/** The same ID as the framework's host spells it. */
inline juce::String hostIdFor (const juce::String& identifier)
{
    return juce::String (static_cast<int> (vstParamIdFor (identifier)));
}

/** The plain values our parameters hold in a component state (our block, then the framework's
    trailer), by identifier. */
inline std::map<juce::String, juce::String> valuesInComponentState (const juce::MemoryBlock& componentState)
{
    std::map<juce::String, juce::String> values;

    if (const auto ours = juce::AudioProcessor::getXmlFromBinary (componentState.getData(), static_cast<int> (componentState.getSize())))
        for (auto* child : ours->getChildWithTagNameIterator ("PARAM"))
            values[child->getStringAttribute ("id")] = child->getStringAttribute ("value");

    return values;
}

/** One of those values as a number; NaN when the state holds none. */
inline float valueIn (const std::map<juce::String, juce::String>& values, const juce::String& identifier)
{
    const auto found = values.find (identifier);
    return found != values.end() ? found->second.getFloatValue() : std::numeric_limits<float>::quiet_NaN();
}

inline juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& identifier)
{
    const auto wanted = hostIdFor (identifier);
    for (auto* parameter : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID() == wanted)
                return parameter;
    return nullptr;
}
} // namespace HostedPlugin

/** One instance of the built plug-in, prepared as a host prepares it. */
struct Hosted
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    Hosted()
    {
        juce::PluginDescription description;
        instance = HostedPlugin::load (description, sampleRate, blockSize);

        if (instance != nullptr)
            instance->prepareToPlay (sampleRate, blockSize);
    }

    ~Hosted()
    {
        if (instance != nullptr)
            instance->releaseResources();
    }

    // Changes the plug-in made itself reach the host with the next processed block.
    void processBlock()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        instance->processBlock (buffer, midi);
    }

    // Lets the plug-in's own message thread run what it has queued, flushes what it reported,
    // and runs what the host's own message thread has queued.
    void settle()
    {
        for (int i = 0; i < 10; ++i)
        {
            processBlock();
            juce::Thread::sleep (20);
            orvane::test::deliverPendingMessages();
        }
        processBlock();
        orvane::test::deliverPendingMessages();
    }

    juce::AudioProcessorParameter& parameter (const char* identifier)
    {
        auto* found = HostedPlugin::findParameter (*instance, identifier);
        jassert (found != nullptr);
        return *found;
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// The plain values the plug-in itself holds, read from the state it hands the host
// (the framework's host wraps our block, base-64 encoded, in its own XML).
inline std::map<juce::String, juce::String> pluginSideValues (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);

    const auto wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    if (wrapper == nullptr || wrapper->getChildByName ("IComponent") == nullptr)
        return {};

    juce::MemoryBlock component;
    component.fromBase64Encoding (wrapper->getChildByName ("IComponent")->getAllSubText());
    return HostedPlugin::valuesInComponentState (component);
}

inline float pluginSideValue (juce::AudioPluginInstance& instance, const juce::String& identifier)
{
    return HostedPlugin::valueIn (pluginSideValues (instance), identifier);
}
