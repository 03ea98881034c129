/*
 * Returns a factory program's embedded preset text parsed as XML, or nullptr when the index,
 * resource or parse fails.
 */
#include "FactoryPresets.h"

#include "OrvaneBinaryData.h"

namespace FactoryPresets
{
std::unique_ptr<juce::XmlElement> loadFactoryPresetXml (int programIndex)
{
    if (! juce::isPositiveAndBelow (programIndex, count))
        return {};

    int numBytes = 0;
    const auto* data = BinaryData::getNamedResource (resourceIdentifiers[static_cast<size_t> (programIndex)], numBytes);

    // A missing or empty resource gives nullptr.
    if (data == nullptr || numBytes <= 0)
        return {};

    return juce::parseXML (juce::String::fromUTF8 (data, numBytes));
}
} // namespace FactoryPresets
