#include "OutsideXml.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace OutsideXml
{
namespace
{
    bool isTag (const XML_Char* name, const char* lowerCaseTag) noexcept
    {
        for (; *lowerCaseTag != 0; ++name, ++lowerCaseTag)
            if (*name == 0 || (*name >= 'A' && *name <= 'Z' ? *name - 'A' + 'a' : *name) != *lowerCaseTag)
                return false;

        return *name == 0;
    }

    juce::String text (const XML_Char* utf8) { return juce::String::fromUTF8 (utf8); }

    /** Collects a document as expat streams it; a document type stops the parse. */
    class Reader
    {
    public:
        Reader (XML_Parser parserToUse, ParamsOf whoseParams)
            : parser (parserToUse)
            , paramsOf (whoseParams)
        {
            XML_SetUserData (parser, this);
            XML_SetElementHandler (parser, startElement, endElement);
            XML_SetStartDoctypeDeclHandler (parser, startDoctype);
            XML_SetEntityDeclHandler (parser, entityDeclaration);
        }

        std::optional<Document> finish (bool parsed)
        {
            if (! parsed || refused)
                return std::nullopt;

            if (paramsOf == ParamsOf::presetOrRoot && presetState != PresetState::none)
            {
                document.params = std::move (presetParams);
                document.hasDescription = presetHasDescription;
            }
            else
            {
                document.hasDescription = rootHasDescription;
            }

            return std::move (document);
        }

    private:
        enum class PresetState
        {
            none,
            inside,
            done
        };

        void refuse()
        {
            refused = true;
            XML_StopParser (parser, XML_FALSE);
        }

        static Param paramFrom (const XML_Char** attributes)
        {
            Param param;

            for (auto** attribute = attributes; *attribute != nullptr; attribute += 2)
            {
                if (std::strcmp (attribute[0], "id") == 0)
                    param.id = text (attribute[1]);
                else if (std::strcmp (attribute[0], "value") == 0)
                    param.value = text (attribute[1]);
            }

            return param;
        }

        void start (const XML_Char* name, const XML_Char** attributes)
        {
            if (++depth > maxDepth)
                return refuse();

            if (depth == 1)
            {
                document.rootTag = text (name);

                for (auto** attribute = attributes; *attribute != nullptr && document.rootAttributes.size() < maxRootAttributes; attribute += 2)
                    document.rootAttributes.push_back ({ text (attribute[0]), text (attribute[1]) });
            }
            else if (depth == 2)
            {
                if (isTag (name, "param"))
                    document.params.push_back (paramFrom (attributes));
                else if (isTag (name, "description"))
                    rootHasDescription = true;
                else if (isTag (name, "preset") && presetState == PresetState::none && paramsOf == ParamsOf::presetOrRoot)
                {
                    presetState = PresetState::inside;

                    for (auto** attribute = attributes; *attribute != nullptr; attribute += 2)
                        if (std::strcmp (attribute[0], "name") == 0)
                            document.presetName = text (attribute[1]);
                }
            }
            else if (depth == 3 && presetState == PresetState::inside)
            {
                if (isTag (name, "param"))
                    presetParams.push_back (paramFrom (attributes));
                else if (isTag (name, "description"))
                    presetHasDescription = true;
            }
        }

        void end()
        {
            if (depth-- == 2 && presetState == PresetState::inside)
                presetState = PresetState::done;
        }

        static void XMLCALL startElement (void* reader, const XML_Char* name, const XML_Char** attributes)
        {
            static_cast<Reader*> (reader)->start (name, attributes);
        }

        static void XMLCALL endElement (void* reader, const XML_Char*) { static_cast<Reader*> (reader)->end(); }

        static void XMLCALL startDoctype (void* reader, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            static_cast<Reader*> (reader)->refuse();
        }

        static void XMLCALL entityDeclaration (void* reader, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
        {
            static_cast<Reader*> (reader)->refuse();
        }

        XML_Parser parser;
        ParamsOf paramsOf;
        Document document;
        std::vector<Param> presetParams;
        PresetState presetState = PresetState::none;
        bool presetHasDescription = false, rootHasDescription = false, refused = false;
        int depth = 0;
    };

    bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // The control characters that XML 1.0 cannot hold, not even as a character reference.
    bool isUnspellableInXml (juce::uint32 c) noexcept { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

    // The characters XML 1.0 can hold, as text or as a character reference.
    constexpr bool isXmlCharacter (juce::uint32 c) noexcept
    {
        return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
    }

    /** The length of a character reference to a control character that XML cannot spell
        ("&#1;", "&#x1F;") at the start of text, or 0 when none starts there. */
    size_t controlCharacterReferenceAt (std::string_view text) noexcept
    {
        if (text.size() < 4 || text[0] != '&' || text[1] != '#')
            return 0;

        const bool hex = text[2] == 'x';
        unsigned value = 0;
        size_t at = hex ? 3 : 2;
        const auto firstDigit = at;

        for (; at < text.size() && at < firstDigit + 8; ++at)
        {
            const auto c = text[at];
            const auto digit = c >= '0' && c <= '9'          ? c - '0'
                               : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                               : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                             : -1;
            if (digit < 0)
                break;

            value = value * (hex ? 16u : 10u) + static_cast<unsigned> (digit);
        }

        const bool isReference = at > firstDigit && at < text.size() && text[at] == ';';
        return isReference && isUnspellableInXml (value) ? at + 1 : 0;
    }

    /** The framework's writer spelled a control character in a name (one taken from a file
        name) as a character reference, which XML does not allow: files and states it wrote
        so still load, without that character. */
    std::optional<std::string> withoutControlCharacterReferences (std::string_view text)
    {
        if (text.find ("&#") == std::string_view::npos)
            return std::nullopt;

        std::string kept;
        kept.reserve (text.size());
        bool dropped = false;

        for (size_t at = 0; at < text.size();)
        {
            if (const auto length = controlCharacterReferenceAt (text.substr (at)); length > 0)
            {
                at += length;
                dropped = true;
                continue;
            }

            kept += text[at++];
        }

        return dropped ? std::optional<std::string> (std::move (kept)) : std::nullopt;
    }
    bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
} // namespace

juce::String withoutCharactersXmlCannotHold (const juce::String& text)
{
    juce::String kept;
    kept.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto character : text)
        if (isXmlCharacter (static_cast<juce::uint32> (character)))
            kept += character;

    return kept;
}

std::optional<Document> read (const char* bytes, size_t numBytes, ParamsOf paramsOf)
{
    if (bytes == nullptr || numBytes > maxBytes)
        return std::nullopt;

    // The framework's strings ended the text at a zero byte: a host state or a file
    // that carries one after its text has always loaded.
    if (const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, numBytes)))
        numBytes = static_cast<size_t> (zero - bytes);

    if (static_cast<size_t> (std::count (bytes, bytes + numBytes, '=')) > maxAttributes)
        return std::nullopt;

    const auto cleaned = withoutControlCharacterReferences ({ bytes, numBytes });

    if (cleaned.has_value())
    {
        bytes = cleaned->data();
        numBytes = cleaned->size();
    }

    // UTF-8 whatever an encoding declaration says, as the framework read it.
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype (&XML_ParserFree)> parser (XML_ParserCreate ("UTF-8"), XML_ParserFree);

    if (parser == nullptr)
        return std::nullopt;

    Reader reader (parser.get(), paramsOf);
    const auto parsed = XML_Parse (parser.get(), bytes, static_cast<int> (numBytes), XML_TRUE) == XML_STATUS_OK;
    return reader.finish (parsed);
}

std::optional<double> readNumber (std::string_view text)
{
    while (! text.empty() && isSpace (text.front()))
        text.remove_prefix (1);

    while (! text.empty() && isSpace (text.back()))
        text.remove_suffix (1);

    size_t at = 0;
    const auto skipDigits = [&text, &at]
    {
        const auto from = at;

        while (at < text.size() && isDigit (text[at]))
            ++at;

        return at - from;
    };

    const bool hasSign = ! text.empty() && (text[0] == '+' || text[0] == '-');
    at = hasSign ? 1 : 0;
    const auto wholeStart = at;
    const auto wholeDigits = skipDigits();
    size_t fractionDigits = 0;

    if (at < text.size() && text[at] == '.')
    {
        ++at;
        fractionDigits = skipDigits();
    }

    if (wholeDigits + fractionDigits == 0)
        return std::nullopt;

    const auto mantissaEnd = at;
    long exponent = 0;

    if (at < text.size() && (text[at] == 'e' || text[at] == 'E'))
    {
        ++at;
        const bool negativeExponent = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;

        const auto from = at;

        if (skipDigits() == 0)
            return std::nullopt;

        for (auto i = from; i < at && exponent < 100000000; ++i)
            exponent = exponent * 10 + (text[i] - '0');

        exponent = negativeExponent ? -exponent : exponent;
    }

    if (at != text.size())
        return std::nullopt;

    // The reader takes a minus sign but no plus sign.
    const auto* first = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0.0;
    const auto [end, error] = std::from_chars (first, text.data() + text.size(), value);

    if (error == std::errc::result_out_of_range)
    {
        // Too large or too small for a double: the power of ten of the first digit that is
        // not 0 tells which.
        long power = static_cast<long> (wholeDigits) - 1;

        for (auto i = wholeStart; i < mantissaEnd && (text[i] == '0' || text[i] == '.'); ++i)
            power -= text[i] == '0' ? 1 : 0;

        if (power + exponent >= 0)
            return std::nullopt;

        return text[0] == '-' ? -0.0 : 0.0;
    }

    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;

    // At or beyond half a step above the largest float, the value rounds to infinity.
    constexpr auto firstBeyondFloat = 0x1.ffffffp+127;

    if (! (std::abs (value) < firstBeyondFloat))
        return std::nullopt;

    return value;
}
} // namespace OutsideXml
