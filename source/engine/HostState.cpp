#include "HostState.h"

#include "BoundedXml.h"
#include "MacroPresets.h"

#include <cstring>
#include <optional>
#include <vector>

namespace HostState
{
namespace
{
    const juce::Identifier paramType ("PARAM");
    const juce::Identifier idProperty ("id");
    const juce::Identifier valueProperty ("value");

    std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8)
            return {};

        const auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != magic)
            return {};

        const auto length = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));

        if (length <= 0)
            return {};

        const auto numBytes = juce::jmin (length, sizeInBytes - 8);

        if (numBytes > BoundedXml::maxBytes)
            return {};

        // The framework's UTF-8 decoder may look a few bytes past a character cut off at the
        // end, so decode from a copy that ends in zeros rather than from the host's block.
        juce::HeapBlock<char> text (static_cast<size_t> (numBytes) + 4, true);
        std::memcpy (text.get(), bytes + 8, static_cast<size_t> (numBytes));
        return BoundedXml::parse (juce::String::fromUTF8 (text.get(), numBytes));
    }

    bool isFiniteNumber (const juce::var& value)
    {
        return std::isfinite (static_cast<double> (value));
    }

    struct StoredMember
    {
        juce::RangedAudioParameter* parameter;
        float plainValue;
    };
} // namespace

void save (juce::AudioProcessorValueTreeState& state, juce::MemoryBlock& destination)
{
    destination.reset();

    if (const auto xml = state.copyState().createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

bool restore (juce::AudioProcessorValueTreeState& state, const void* data, int sizeInBytes)
{
    const auto xml = readXml (data, sizeInBytes);
    const auto stateType = state.state.getType();

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateType.toString()))
        return false;

    // The state keeps its own type even when the stored root is spelled in another case.
    juce::ValueTree restored (stateType);
    restored.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*xml), nullptr);

    std::vector<StoredMember> storedMembers;

    for (auto child : restored)
    {
        if (! child.hasType (paramType))
            continue;

        // A "nan" or "inf" would reach the DSP: the parameter takes its default instead.
        if (child.hasProperty (valueProperty) && ! isFiniteNumber (child[valueProperty]))
            child.removeProperty (valueProperty, nullptr);

        const auto identifier = child[idProperty].toString();

        for (int i = 0; i < ParamID::count; ++i)
        {
            const auto index = static_cast<ParamID::Index> (i);

            if (identifier != ParamID::id (index) || ! MacroPresets::isMacroTarget (index))
                continue;

            if (auto* parameter = state.getParameter (identifier))
            {
                const auto plain = child.hasProperty (valueProperty) ? static_cast<float> (child[valueProperty])
                                                                     : parameter->convertFrom0to1 (parameter->getDefaultValue());
                storedMembers.push_back ({ parameter, plain });
            }
        }
    }

    // The framework would give a parameter missing from the stored tree its default;
    // it keeps its current value instead, in a child appended at the end.
    juce::StringArray missing;

    for (auto* parameter : state.processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (! restored.getChildWithProperty (idProperty, withId->paramID).isValid())
                missing.add (withId->paramID);

    missing.sort (false);

    for (const auto& identifier : missing)
    {
        juce::ValueTree child (paramType);
        child.setProperty (idProperty, identifier, nullptr);
        child.setProperty (valueProperty, state.getRawParameterValue (identifier)->load(), nullptr);
        restored.appendChild (child, nullptr);
    }

    state.replaceState (restored);

    // Replacing the tree sets each parameter in tree order, and a macro choice changed on
    // the way rewrites members that were already restored: give them their stored values back.
    for (const auto& member : storedMembers)
    {
        const auto normalised = member.parameter->convertTo0to1 (member.plainValue);

        if (member.parameter->getValue() != normalised)
            member.parameter->setValueNotifyingHost (normalised);
    }

    return true;
}
} // namespace HostState
