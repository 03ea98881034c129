#include "PresetFiles.h"

#include "BoundedXml.h"
#include "LegacyParameterIds.h"
#include "MacroPresets.h"

#include <cstring>
#include <optional>
#include <vector>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    #include <cerrno>
    #include <fcntl.h>
    #include <sys/stat.h>
    #include <unistd.h>
#endif

namespace PresetFiles
{
namespace
{
    const juce::XmlElement* firstChildTaggedIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
    {
        for (auto* child : parent.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag))
                return child;

        return nullptr;
    }

    bool isMacroChoice (const char* identifier)
    {
        for (auto choice : MacroPresets::choices)
            if (std::strcmp (identifier, ParamID::id (choice)) == 0)
                return true;

        return false;
    }

    struct PresetEntry
    {
        LegacyParameterId record;
        float value;
    };

    // The record that reads an identifier: a factory text prefers the older vocabulary,
    // a user file its own current identifiers (plain values).
    std::optional<LegacyParameterId> recordFor (juce::AudioProcessorValueTreeState& state, const juce::String& identifier, bool isFactoryText)
    {
        const auto* legacy = findLegacyParameterId (identifier);

        if (legacy != nullptr && isFactoryText)
            return *legacy;

        if (auto* parameter = state.getParameter (identifier))
        {
            const auto* text = parameter->paramID.toRawUTF8();
            return LegacyParameterId { text, text, LegacyValueKind::raw, 0.0f, 1.0f };
        }

        if (legacy != nullptr)
            return *legacy;

        return std::nullopt;
    }

    // The text of a regular file (links followed) of at most BoundedXml::maxBytes. The type is
    // checked again on the opened descriptor: a FIFO or a device put in the file's place after
    // the first check can then neither block the open nor feed bytes without end.
    std::optional<juce::String> readRegularFile (const juce::File& file)
    {
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
        if (! isRegularFile (file))
            return std::nullopt;

        struct OpenFile
        {
            ~OpenFile()
            {
                if (descriptor >= 0)
                    ::close (descriptor);
            }

            const int descriptor;
        };

        const OpenFile opened { ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) };
        const auto descriptor = opened.descriptor;

        if (descriptor < 0)
            return std::nullopt;

        struct stat info;

        if (::fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size > BoundedXml::maxBytes)
            return std::nullopt;

        // One byte more than the limit shows a file that grew past it meanwhile.
        constexpr auto limit = static_cast<size_t> (BoundedXml::maxBytes);
        juce::MemoryBlock data (static_cast<size_t> (info.st_size) + 1);
        size_t total = 0;

        for (;;)
        {
            if (total == data.getSize())
            {
                if (total > limit)
                    return std::nullopt;

                data.setSize (juce::jmin (2 * total, limit + 1));
            }

            const auto count = ::read (descriptor, static_cast<char*> (data.getData()) + total, data.getSize() - total);

            if (count == 0)
                break;

            if (count < 0)
            {
                if (errno == EINTR)
                    continue;

                return std::nullopt;
            }

            total += static_cast<size_t> (count);
        }
#else
        if (! isRegularFile (file) || file.getSize() > BoundedXml::maxBytes)
            return std::nullopt;

        juce::FileInputStream in (file);

        if (! in.openedOk())
            return std::nullopt;

        juce::MemoryBlock data;
        const auto total = in.readIntoMemoryBlock (data, BoundedXml::maxBytes + 1);

        if (total > static_cast<size_t> (BoundedXml::maxBytes))
            return std::nullopt;
#endif

        return juce::String::createStringFromData (data.getData(), static_cast<int> (total));
    }

    std::vector<PresetEntry> readEntries (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& preset, bool isFactoryText)
    {
        std::vector<PresetEntry> entries;

        for (auto* child : preset.getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase ("param"))
                continue;

            const auto identifier = child->getStringAttribute ("id");

            if (identifier.isEmpty())
                continue;

            const auto value = static_cast<float> (child->getStringAttribute ("value").getDoubleValue());

            // "nan" and "inf" parse as numbers but would poison the signal chain.
            if (! std::isfinite (value))
                continue;

            if (const auto record = recordFor (state, identifier, isFactoryText))
                entries.push_back ({ *record, value });
        }

        return entries;
    }
} // namespace

bool savePresetToFile (juce::AudioProcessorValueTreeState& state, const juce::File& file, const juce::String& name)
{
    if (file.getFullPathName().isEmpty())
        return false;

    const auto stateXml = state.copyState().createXml();

    juce::XmlElement root ("ORVANEFXP");
    auto* preset = root.createNewChildElement ("preset");
    preset->setAttribute ("name", name.isNotEmpty() ? name : file.getFileNameWithoutExtension());

    if (stateXml != nullptr)
    {
        for (auto* child : stateXml->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase ("PARAM"))
                continue;

            auto* param = preset->createNewChildElement ("param");
            param->setAttribute ("id", child->getStringAttribute ("id"));
            param->setAttribute ("value", child->getStringAttribute ("value"));
        }
    }

    return root.writeTo (file, juce::XmlElement::TextFormat());
}

bool isRegularFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#else
    return file.existsAsFile();
#endif
}

bool loadPresetFromFile (juce::AudioProcessorValueTreeState& state, const juce::File& file)
{
    const auto text = readRegularFile (file);

    if (! text.has_value())
        return false;

    const auto document = BoundedXml::parse (*text);

    if (document == nullptr)
        return false;

    return applyPresetXml (state, *document);
}

bool applyPresetXml (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& element)
{
    const auto* found = firstChildTaggedIgnoringCase (element, "preset");
    const auto& preset = found != nullptr ? *found : element;

    // Every factory text describes itself; files written by this program never do.
    const bool isFactoryText = firstChildTaggedIgnoringCase (preset, "description") != nullptr;
    const auto entries = readEntries (state, preset, isFactoryText);

    if (isFactoryText)
    {
        for (const auto& entry : entries)
            convertLegacyValue (state, entry.record, entry.value);
    }
    else
    {
        // Choices first: their macro rows then give way to every stored member value.
        for (const auto& entry : entries)
            if (isMacroChoice (entry.record.newId))
                convertLegacyValue (state, entry.record, entry.value);

        for (const auto& entry : entries)
            if (! isMacroChoice (entry.record.newId))
                convertLegacyValue (state, entry.record, entry.value);
    }

    return ! entries.empty();
}

bool applyFactoryProgram (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& element)
{
    const auto* found = firstChildTaggedIgnoringCase (element, "preset");
    const auto entries = readEntries (state, found != nullptr ? *found : element, true);

    if (entries.empty())
        return false;

    juce::StringArray named;

    for (const auto& entry : entries)
        named.addIfNotAlreadyThere (entry.record.newId);

    // Macro choices first: a row that one of them writes on its way back to its default
    // then gives way to the defaults of its members.
    for (const bool macroChoices : { true, false })
    {
        for (int i = 0; i < ParamID::count; ++i)
        {
            const auto* identifier = ParamID::id (static_cast<ParamID::Index> (i));

            if (isMacroChoice (identifier) != macroChoices || named.contains (identifier))
                continue;

            if (auto* parameter = state.getParameter (identifier))
            {
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
                parameter->endChangeGesture();
            }
        }
    }

    // The parameter state passes a choice on to the macro listener only when its value
    // changes, so the row is written here as well.
    MacroPresets::Writer macroRows (state);

    for (const auto& entry : entries)
    {
        convertLegacyValue (state, entry.record, entry.value);

        if (isMacroChoice (entry.record.newId))
            if (const auto* choice = state.getRawParameterValue (entry.record.newId))
                macroRows.apply (entry.record.newId, choice->load());
    }

    return true;
}

juce::File getUserPresetFolder()
{
#if JUCE_LINUX || JUCE_BSD
    // The folder is derived from HOME: without a usable one, nothing may be created
    // (not even "/.config/Orvane" at the filesystem root).
    const auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {});

    if (home.isEmpty() || ! juce::File::isAbsolutePath (home) || juce::File (home) == juce::File ("/"))
        return {};
#endif

    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    if (appData.getFullPathName().isEmpty() || appData == juce::File ("/"))
        return {};

    auto folder = appData.getChildFile ("Orvane").getChildFile ("Presets");
    folder.createDirectory();
    return folder;
}
} // namespace PresetFiles
