#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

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
inline juce::String hostIdFor (const juce::String& identifier)
{
    return juce::String (static_cast<int> (static_cast<juce::uint32> (identifier.hashCode()) & 0x7fffffffu));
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
