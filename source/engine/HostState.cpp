#include "HostState.h"

#include "OutsideXml.h"

#include <algorithm>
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

    std::optional<OutsideXml::Document> readDocument (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8)
            return std::nullopt;

        const auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != magic)
            return std::nullopt;

        const auto length = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));

        if (length <= 0)
            return std::nullopt;

        return OutsideXml::read (bytes + 8, static_cast<size_t> (juce::jmin (length, sizeInBytes - 8)), OutsideXml::ParamsOf::root);
    }

    const juce::String presetNameAttribute ("presetName");
    const juce::String programAttribute ("program");
    constexpr int longestPresetName = 256;

    std::optional<juce::String> rootAttribute (const OutsideXml::Document& document, const juce::String& name)
    {
        for (const auto& attribute : document.rootAttributes)
            if (attribute.name == name)
                return attribute.value;

        return std::nullopt;
    }

    PresetIdentity identityOf (const OutsideXml::Document& document, int numPrograms)
    {
        const auto name = rootAttribute (document, presetNameAttribute).value_or (juce::String());

        if (name.isEmpty() || name.length() > longestPresetName)
            return {};

        PresetIdentity identity { name, -1 };

        if (const auto program = rootAttribute (document, programAttribute))
        {
            const auto text = program->trim();

            if (text.isNotEmpty() && text.length() <= 3 && text.containsOnly ("0123456789") && juce::isPositiveAndBelow (text.getIntValue(), numPrograms))
                identity.program = text.getIntValue();
        }

        return identity;
    }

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
        if (const auto name = OutsideXml::withoutCharactersXmlCannotHold (shown.name); name.isNotEmpty())
            xml->setAttribute (presetNameAttribute, name);

        if (shown.program >= 0)
            xml->setAttribute (programAttribute, shown.program);

        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
    }
}

bool restore (juce::AudioProcessorValueTreeState& state, const void* data, int sizeInBytes, PresetIdentity* restoredIdentity, int numPrograms)
{
    const auto document = readDocument (data, sizeInBytes);
    const auto stateType = state.state.getType();

    if (! document.has_value() || ! document->rootTag.equalsIgnoreCase (stateType.toString()))
        return false;

    if (restoredIdentity != nullptr)
        *restoredIdentity = identityOf (*document, numPrograms);

    // Only the PARAM children of known parameters are kept, with their id and value: whatever
    // else a state holds would be written back at every later save (the framework's writer
    // is quadratic in the attributes of an element), and any child with an id sets a parameter.
    juce::ValueTree restored (stateType);
    std::vector<StoredValue> storedValues;

    for (const auto& param : document->params)
    {
        auto* parameter = state.getParameter (param.id);

        if (parameter == nullptr)
            continue;

        juce::ValueTree stored (paramType);
        stored.setProperty (idProperty, parameter->paramID, nullptr);
        auto plainValue = parameter->convertFrom0to1 (parameter->getDefaultValue());

        if (param.value.has_value())
        {
            // Anything but a number the parameter can hold is skipped: it keeps its own value,
            // and only the number, never the text, is kept for the next save.
            const auto number = OutsideXml::readNumber (param.value->toRawUTF8());

            if (! number.has_value())
                continue;

            plainValue = static_cast<float> (*number);
            stored.setProperty (valueProperty, *number, nullptr);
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
