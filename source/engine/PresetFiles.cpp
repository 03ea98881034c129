#include "PresetFiles.h"

#include "LegacyParameterIds.h"
#include "MacroPresets.h"
#include "OutsideXml.h"

#include <cmath>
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

    // The bytes of a regular file (links followed) of at most OutsideXml::maxBytes. The type is
    // checked again on the opened descriptor: a FIFO or a device put in the file's place after
    // the first check can then neither block the open nor feed bytes without end.
    LoadResult readRegularFile (const juce::File& file, juce::MemoryBlock& data)
    {
        constexpr auto limit = OutsideXml::maxBytes;

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
        struct stat info;

        if (file.getFullPathName().isEmpty() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return LoadResult::unreadable;

        if (! S_ISREG (info.st_mode))
            return LoadResult::notARegularFile;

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

        if (descriptor < 0 || ::fstat (descriptor, &info) != 0)
            return LoadResult::unreadable;

        if (! S_ISREG (info.st_mode))
            return LoadResult::notARegularFile;

        if (static_cast<juce::uint64> (info.st_size) > limit)
            return LoadResult::tooLarge;

        // One byte more than the limit shows a file that grew past it meanwhile.
        data.setSize (static_cast<size_t> (info.st_size) + 1);
        size_t total = 0;

        for (;;)
        {
            if (total == data.getSize())
            {
                if (total > limit)
                    return LoadResult::tooLarge;

                data.setSize (juce::jmin (2 * total, limit + 1));
            }

            const auto count = ::read (descriptor, static_cast<char*> (data.getData()) + total, data.getSize() - total);

            if (count == 0)
                break;

            if (count < 0)
            {
                if (errno == EINTR)
                    continue;

                return LoadResult::unreadable;
            }

            total += static_cast<size_t> (count);
        }
#else
        if (! file.exists())
            return LoadResult::unreadable;

        if (! file.existsAsFile())
            return LoadResult::notARegularFile;

        if (file.getSize() > static_cast<juce::int64> (limit))
            return LoadResult::tooLarge;

        juce::FileInputStream in (file);

        if (! in.openedOk())
            return LoadResult::unreadable;

        const auto total = in.readIntoMemoryBlock (data, static_cast<ssize_t> (limit + 1));

        if (total > limit)
            return LoadResult::tooLarge;
#endif

        data.setSize (total);
        return LoadResult::loaded;
    }

    // A value as a document from outside spells it: a whole decimal number, finite as a float.
    std::optional<float> outsideValue (const OutsideXml::Param& param)
    {
        if (! param.value.has_value())
            return 0.0f; // an absent value counts as 0

        const auto number = OutsideXml::readNumber (param.value->toRawUTF8());
        return number.has_value() ? std::optional<float> (static_cast<float> (*number)) : std::nullopt;
    }

    // A value as the factory texts spell it: the number its leading characters form.
    std::optional<float> factoryValue (const OutsideXml::Param& param)
    {
        const auto value = static_cast<float> (param.value.value_or (juce::String()).getDoubleValue());

        // "nan" and "inf" parse as numbers but would poison the signal chain.
        return std::isfinite (value) ? std::optional<float> (value) : std::nullopt;
    }

    using ValueReader = std::optional<float> (*) (const OutsideXml::Param&);

    // What the readers need of a document that is already parsed.
    OutsideXml::Document documentOf (const juce::XmlElement& element)
    {
        const auto* found = firstChildTaggedIgnoringCase (element, "preset");
        const auto& preset = found != nullptr ? *found : element;

        OutsideXml::Document document;
        document.rootTag = element.getTagName();
        document.hasDescription = firstChildTaggedIgnoringCase (preset, "description") != nullptr;

        for (auto* child : preset.getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase ("param"))
                continue;

            OutsideXml::Param param { child->getStringAttribute ("id"), std::nullopt };

            if (child->hasAttribute ("value"))
                param.value = child->getStringAttribute ("value");

            document.params.push_back (std::move (param));
        }

        return document;
    }

    std::vector<PresetEntry> readEntries (juce::AudioProcessorValueTreeState& state, const OutsideXml::Document& document, ValueReader readValue)
    {
        std::vector<PresetEntry> entries;

        for (const auto& param : document.params)
        {
            if (param.id.isEmpty())
                continue;

            const auto value = readValue (param);

            if (! value.has_value())
                continue;

            if (const auto record = recordFor (state, param.id, document.hasDescription))
                entries.push_back ({ *record, *value });
        }

        return entries;
    }

    bool applyDocument (juce::AudioProcessorValueTreeState& state, const OutsideXml::Document& document, ValueReader readValue)
    {
        const auto entries = readEntries (state, document, readValue);

        if (document.hasDescription)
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
} // namespace

bool savePresetToFile (juce::AudioProcessorValueTreeState& state, const juce::File& file, const juce::String& name)
{
    if (file.getFullPathName().isEmpty())
        return false;

    const auto stateXml = state.copyState().createXml();

    juce::XmlElement root ("ORVANEFXP");
    auto* preset = root.createNewChildElement ("preset");
    preset->setAttribute ("name", OutsideXml::withoutCharactersXmlCannotHold (name.isNotEmpty() ? name : file.getFileNameWithoutExtension()));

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

LoadResult loadPresetFile (juce::AudioProcessorValueTreeState& state, const juce::File& file)
{
    juce::MemoryBlock data;

    if (const auto result = readRegularFile (file, data); result != LoadResult::loaded)
        return result;

    // Read whole before anything is applied: a document refused halfway changes nothing.
    const auto document = OutsideXml::read (static_cast<const char*> (data.getData()), data.getSize(), OutsideXml::ParamsOf::presetOrRoot);

    if (! document.has_value() || ! applyDocument (state, *document, outsideValue))
        return LoadResult::notAPreset;

    return LoadResult::loaded;
}

bool applyPresetXml (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& element)
{
    const auto document = documentOf (element);
    return applyDocument (state, document, document.hasDescription ? factoryValue : outsideValue);
}

bool applyFactoryProgram (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& element)
{
    auto document = documentOf (element);
    document.hasDescription = true; // every program's text is read in the older vocabulary
    const auto entries = readEntries (state, document, factoryValue);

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
