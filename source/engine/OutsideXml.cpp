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

    struct Parsed
    {
        std::optional<Document> document;
        bool failedOnBadCharacterReference = false;
    };

    Parsed parse (std::string_view text, ParamsOf paramsOf)
    {
        // UTF-8 whatever an encoding declaration says, as the framework read it.
        const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype (&XML_ParserFree)> parser (XML_ParserCreate ("UTF-8"), XML_ParserFree);

        if (parser == nullptr)
            return {};

        Reader reader (parser.get(), paramsOf);
        const auto parsed = XML_Parse (parser.get(), text.data(), static_cast<int> (text.size()), XML_TRUE) == XML_STATUS_OK;
        return { reader.finish (parsed), ! parsed && XML_GetErrorCode (parser.get()) == XML_ERROR_BAD_CHAR_REF };
    }

    bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

    // The characters XML 1.0 can hold, as text or as a character reference.
    constexpr bool isXmlCharacter (juce::uint32 c) noexcept
    {
        return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
    }

    int digitValue (char c, bool hex) noexcept
    {
        if (isDigit (c))
            return c - '0';

        if (hex && c >= 'a' && c <= 'f')
            return c - 'a' + 10;

        if (hex && c >= 'A' && c <= 'F')
            return c - 'A' + 10;

        return -1;
    }

    struct CharacterReference
    {
        size_t length = 0; // 0: none starts there
        bool holdable = false;
    };

    /** The numeric character reference ("&#65;", "&#x1F;") at the start of text, and whether
        XML can hold the character it names. */
    CharacterReference characterReferenceAt (std::string_view text) noexcept
    {
        if (text.size() < 2 || text[0] != '&' || text[1] != '#')
            return {};

        const bool hex = text.size() > 2 && text[2] == 'x';
        const auto firstDigit = hex ? size_t { 3 } : size_t { 2 };
        constexpr juce::uint32 beyondUnicode = 0x110000;
        juce::uint32 value = 0;
        auto at = firstDigit;

        for (; at < text.size(); ++at)
        {
            const auto digit = digitValue (text[at], hex);

            if (digit < 0)
                break;

            // Every value beyond Unicode is the same to XML: however many digits, no overflow.
            value = std::min (value * (hex ? 16u : 10u) + static_cast<juce::uint32> (digit), beyondUnicode);
        }

        if (at == firstDigit || at == text.size() || text[at] != ';')
            return {};

        return { at + 1, isXmlCharacter (value) };
    }

    bool isNameStart (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || static_cast<unsigned char> (c) >= 0x80;
    }

    /** The length of an entity reference ("&amp;") at the start of text, or 0 when none
        starts there. The parser decides later whether it names a known entity. */
    size_t entityReferenceAt (std::string_view text) noexcept
    {
        if (text.size() < 3 || text[0] != '&' || ! isNameStart (text[1]))
            return 0;

        for (size_t at = 2; at < text.size(); ++at)
        {
            const auto c = text[at];

            if (c == ';')
                return at + 1;

            if (! isNameStart (c) && ! isDigit (c) && c != '-' && c != '.')
                return 0;
        }

        return 0;
    }

    /** The framework's writer spelled characters of a name (one taken from a file name) that
        XML cannot hold as character references, which XML does not allow either: the text
        without them, where XML reads references, in character data and attribute values,
        never in comments, CDATA sections or processing instructions.

        Nothing when the text holds anything else (a document type), markup left open, or an
        ampersand that starts no complete reference: every ampersand kept then starts a
        reference that was there before, so leaving one out never joins text into another. */
    std::optional<std::string> withoutReferencesXmlCannotHold (std::string_view text)
    {
        std::string kept;
        kept.reserve (text.size());
        size_t at = 0;

        const auto copyUpTo = [&] (size_t end)
        {
            kept.append (text.substr (at, end - at));
            at = end;
        };

        // Comments, CDATA sections and instructions are copied whole, up to their end.
        const auto copyThrough = [&] (std::string_view closing, size_t searchFrom)
        {
            const auto end = text.find (closing, searchFrom);

            if (end == std::string_view::npos)
                return false;

            copyUpTo (end + closing.size());
            return true;
        };

        const auto copyReference = [&]
        {
            const auto rest = text.substr (at);

            if (const auto character = characterReferenceAt (rest); character.length > 0)
            {
                if (character.holdable)
                    copyUpTo (at + character.length);
                else
                    at += character.length;

                return true;
            }

            if (const auto length = entityReferenceAt (rest); length > 0)
            {
                copyUpTo (at + length);
                return true;
            }

            return false;
        };

        const auto startsWith = [&] (std::string_view prefix)
        { return text.substr (at, prefix.size()) == prefix; };

        // Elements open around the text: outside the root, XML allows no reference at all.
        int depth = 0;

        while (at < text.size())
        {
            copyUpTo (std::min (text.find_first_of ("<&", at), text.size()));

            if (at == text.size())
                break;

            if (text[at] == '&')
            {
                if (depth == 0 || ! copyReference())
                    return std::nullopt;
            }
            else if (startsWith ("<!--"))
            {
                if (! copyThrough ("-->", at + 4))
                    return std::nullopt;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (! copyThrough ("]]>", at + 9))
                    return std::nullopt;
            }
            else if (startsWith ("<?"))
            {
                if (! copyThrough ("?>", at + 2))
                    return std::nullopt;
            }
            else if (startsWith ("<!"))
            {
                return std::nullopt;
            }
            else
            {
                // A start or end tag, up to the ">" outside its quoted attribute values.
                const bool isEndTag = startsWith ("</");
                copyUpTo (at + 1);
                char quote = 0;

                for (;;)
                {
                    const auto next = text.find_first_of (quote == 0 ? std::string_view ("<>&\"'") : std::string_view (quote == '"' ? "<&\"" : "<&'"), at);

                    if (next == std::string_view::npos)
                        return std::nullopt;

                    copyUpTo (next);
                    const auto c = text[at];

                    if (c == '<' || (c == '&' && quote == 0))
                        return std::nullopt;

                    if (c == '&')
                    {
                        if (! copyReference())
                            return std::nullopt;

                        continue;
                    }

                    copyUpTo (at + 1);

                    if (c == '>')
                    {
                        const bool isEmptyElement = kept.size() >= 2 && kept[kept.size() - 2] == '/';
                        depth += isEndTag ? -1 : isEmptyElement ? 0
                                                                : 1;
                        break;
                    }

                    quote = quote == 0 ? c : 0;
                }
            }
        }

        return kept;
    }
} // namespace

juce::String withoutCharactersXmlCannotHold (const juce::String& text)
{
    // Gathered first: appending to a juce::String one character at a time seeks its end each time.
    std::vector<juce::juce_wchar> kept;
    kept.reserve (static_cast<size_t> (text.length()) + 1);

    for (auto character : text)
        if (isXmlCharacter (static_cast<juce::uint32> (character)))
            kept.push_back (character);

    kept.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (kept.data()));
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

    if (static_cast<size_t> (std::count (bytes, bytes + numBytes, '<')) > maxElements)
        return std::nullopt;

    const std::string_view text (bytes, numBytes);

    if (auto strictly = parse (text, paramsOf); strictly.document.has_value() || ! strictly.failedOnBadCharacterReference)
        return std::move (strictly.document);

    // Names that earlier builds wrote: read once more without what XML cannot hold.
    if (const auto repaired = withoutReferencesXmlCannotHold (text))
        return parse (*repaired, paramsOf).document;

    return std::nullopt;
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
