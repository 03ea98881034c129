#include "HostState.h"

#include "BoundedXml.h"

#include <algorithm>
#include <cmath>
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

    const juce::String presetNameAttribute ("presetName");
    const juce::String programAttribute ("program");
    constexpr int longestPresetName = 256;

    PresetIdentity identityOf (const juce::String& name, const std::optional<juce::String>& program, int numPrograms)
    {
        if (name.isEmpty() || name.length() > longestPresetName)
            return {};

        PresetIdentity identity { name, -1 };

        if (program.has_value())
        {
            const auto text = program->trim();
            const auto index = text.getIntValue();

            if (text.isNotEmpty() && text.containsOnly ("0123456789") && text.length() <= 3 && juce::isPositiveAndBelow (index, numPrograms))
                identity.program = index;
        }

        return identity;
    }

    // Longer texts are kept as the number they spell, not as the text.
    constexpr int longestValueText = 64;

    struct StoredValue
    {
        juce::RangedAudioParameter* parameter;
        float plainValue;
    };
} // namespace

void save (juce::AudioProcessorValueTreeState& state, juce::MemoryBlock& destination, const PresetIdentity& shown)
{
    destination.reset();

    if (const auto xml = state.copyState().createXml())
    {
        if (shown.name.isNotEmpty())
            xml->setAttribute (presetNameAttribute, shown.name);

        if (shown.program >= 0)
            xml->setAttribute (programAttribute, shown.program);

        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
    }
}

bool restore (juce::AudioProcessorValueTreeState& state, const void* data, int sizeInBytes, PresetIdentity* restoredIdentity, int numPrograms)
{
    const auto xml = readXml (data, sizeInBytes);
    const auto stateType = state.state.getType();

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateType.toString()))
        return false;

    if (restoredIdentity != nullptr)
        *restoredIdentity = identityOf (xml->getStringAttribute (presetNameAttribute),
                                        xml->hasAttribute (programAttribute) ? std::optional<juce::String> (xml->getStringAttribute (programAttribute)) : std::nullopt,
                                        numPrograms);

    // Only the PARAM children of known parameters are kept, with their id and value: whatever
    // else a state holds would be written back at every later save (the framework's writer
    // is quadratic in the attributes of an element), and any child with an id sets a parameter.
    juce::ValueTree restored (stateType);
    std::vector<StoredValue> storedValues;

    for (auto* child : xml->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (paramType.toString()))
            continue;

        auto* parameter = state.getParameter (child->getStringAttribute (idProperty.toString()));

        if (parameter == nullptr)
            continue;

        juce::ValueTree stored (paramType);
        stored.setProperty (idProperty, parameter->paramID, nullptr);
        auto plainValue = parameter->convertFrom0to1 (parameter->getDefaultValue());

        if (child->hasAttribute (valueProperty.toString()))
        {
            const auto text = child->getStringAttribute (valueProperty.toString());
            const auto number = text.getDoubleValue();
            plainValue = static_cast<float> (number);

            // "1e39", "inf" or "nan" is no value the parameter can hold: it keeps its own.
            if (! std::isfinite (plainValue))
                continue;

            stored.setProperty (valueProperty, text.length() <= longestValueText ? juce::var (text) : juce::var (number), nullptr);
        }

        // The framework sets a parameter from each child in turn, so the last one counts.
        const auto earlier = restored.getChildWithProperty (idProperty, parameter->paramID);

        if (earlier.isValid())
        {
            restored.removeChild (earlier, nullptr);
            storedValues.erase (std::remove_if (storedValues.begin(), storedValues.end(), [parameter] (const StoredValue& value)
                                                { return value.parameter == parameter; }),
                                storedValues.end());
        }

        restored.appendChild (stored, nullptr);
        storedValues.push_back ({ parameter, plainValue });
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

    // Replacing the tree sets a parameter only when its plain value changes, so a switch a
    // host left between its steps keeps that raw value, and a macro choice changed on the
    // way rewrites members restored before it: give every stored parameter its exact value.
    for (const auto& stored : storedValues)
    {
        const auto normalised = stored.parameter->convertTo0to1 (stored.plainValue);

        if (stored.parameter->getValue() != normalised)
            stored.parameter->setValueNotifyingHost (normalised);
    }

    return true;
}
} // namespace HostState
