/*
 * Checks XML from outside before the framework's parser sees it. parse refuses texts over
 * maxBytes, then runs one forward scan that checks UTF-8, tag structure, references and end-tag
 * names while tracking nesting, and only hands the text to juce::parseXML when the scan succeeds
 * within maxDepth. The scanner keeps one position, the current depth, the deepest level seen and
 * the names of open elements. Each of its small readers either advances the position or returns
 * false, which refuses the whole text. Nesting is tracked with a counter and a fixed array instead
 * of recursion, so stack use does not grow with the input.
 */
#include "BoundedXml.h"

#include <array>
#include <cstring>
#include <utility>

namespace BoundedXml
{
namespace
{
    // Continuation bytes have the form 10xxxxxx, 0x80 to 0xbf.
    bool isContinuationByte (unsigned char byte) noexcept { return (byte & 0xc0) == 0x80; }

    // Every multi-byte sequence complete, shortest form, no surrogates, at most U+10FFFF; no zero byte.
    bool isUtf8 (const unsigned char* text, size_t numBytes) noexcept
    {
        for (size_t i = 0; i < numBytes;)
        {
            const auto lead = text[i];

            if (lead == 0)
                return false;

            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            size_t length = 0;
            unsigned char lowest = 0x80, highest = 0xbf; // the second byte's range

            // Leads 0x80 to 0xc1 are continuation bytes or overlong two-byte forms, so they fall
            // through to the refusal below.
            if (lead >= 0xc2 && lead <= 0xdf)
                length = 2;
            else if (lead >= 0xe0 && lead <= 0xef)
            {
                length = 3;
                // 0xe0 needs 0xa0 or above to rule out overlong three-byte forms, and 0xed stops
                // at 0x9f to rule out the surrogates U+D800 to U+DFFF.
                lowest = lead == 0xe0 ? 0xa0 : 0x80;
                highest = lead == 0xed ? 0x9f : 0xbf;
            }
            else if (lead >= 0xf0 && lead <= 0xf4)
            {
                length = 4;
                // 0xf0 needs 0x90 or above to rule out overlong four-byte forms, and 0xf4 stops at
                // 0x8f so nothing passes U+10FFFF.
                lowest = lead == 0xf0 ? 0x90 : 0x80;
                highest = lead == 0xf4 ? 0x8f : 0xbf;
            }
            else
                return false;

            // The length test comes first, so the second byte is only read when the whole sequence
            // lies inside the text.
            if (i + length > numBytes || text[i + 1] < lowest || text[i + 1] > highest)
                return false;

            for (size_t k = 2; k < length; ++k)
                if (! isContinuationByte (text[i + k]))
                    return false;

            i += length;
        }

        return true;
    }

    bool isNameStart (char c) noexcept
    {
        // Bytes of 0x80 and above fail these ranges whether char is signed or not, so non-ASCII
        // names are refused.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    // ASCII only, all of them identifier characters for the framework's parser as well.
    bool isNameCharacter (char c) noexcept
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    /** Walks a text once, as the framework's parser would read it, without recursion. */
    class PlainXmlScanner
    {
    public:
        PlainXmlScanner (const char* textToScan, size_t numBytes) noexcept
            : text (textToScan)
            , end (numBytes)
        {
        }

        std::optional<int> deepestNesting() noexcept
        {
            if (! isUtf8 (reinterpret_cast<const unsigned char*> (text), end))
                return std::nullopt;

            // The prolog may hold only white space, comments and processing instructions such as
            // the XML declaration; the first other byte must open the root tag.
            if (! skipMisc() || ! startsWith ("<") || ! startTag())
                return std::nullopt;

            while (depth > 0)
            {
                // This check runs before each item, so the scan stops as soon as one level too
                // many opens and returns maxDepth + 1 without reading the rest. For '<a><b/></a>',
                // the root opens depth 1, '<b/>' lifts deepest to 2 without opening a level, and
                // '</a>' closes back to 0, giving 2.
                if (deepest > maxDepth)
                    return deepest;

                if (! contentItem())
                    return std::nullopt;
            }

            if (deepest > maxDepth)
                return deepest;

            // Any trailing byte that is not white space, a comment or a processing instruction
            // refuses the text.
            if (! skipMisc() || position != end)
                return std::nullopt;

            return deepest;
        }

    private:
        bool startsWith (const char* prefix) const noexcept
        {
            const auto length = std::strlen (prefix);
            // Bytes are compared only when the whole prefix fits before end, so no read passes the
            // text.
            return position + length <= end && std::memcmp (text + position, prefix, length) == 0;
        }

        // Moves past the first terminator at or after from; false when there is none.
        bool skipPast (size_t from, const char* terminator) noexcept
        {
            const auto length = std::strlen (terminator);

            for (auto i = from; i + length <= end; ++i)
            {
                if (std::memcmp (text + i, terminator, length) == 0)
                {
                    position = i + length;
                    return true;
                }
            }

            return false;
        }

        void skipSpaces() noexcept
        {
            while (position < end && isSpace (text[position]))
                ++position;
        }

        // White space, comments and processing instructions.
        bool skipMisc() noexcept
        {
            for (;;)
            {
                skipSpaces();

                if (startsWith ("<!--"))
                {
                    // Searching from after '<!--' keeps '<!-->' from closing on its own dashes.
                    if (! skipPast (position + 4, "-->"))
                        return false;
                }
                else if (startsWith ("<?"))
                {
                    if (! skipPast (position + 2, "?>"))
                        return false;
                }
                else
                {
                    return true;
                }
            }
        }

        bool name (size_t& start, size_t& length) noexcept
        {
            if (position >= end || ! isNameStart (text[position]))
                return false;

            start = position;

            while (position < end && isNameCharacter (text[position]))
                ++position;

            length = position - start;
            return true;
        }

        // "&amp;" and its four siblings, "&#65;" or "&#x41;" naming a Unicode scalar value.
        bool reference() noexcept
        {
            // Skips the '&'; each named entity must match together with its semicolon.
            ++position;

            for (const auto* entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            {
                if (startsWith (entity))
                {
                    position += std::strlen (entity);
                    return true;
                }
            }

            if (! startsWith ("#"))
                return false;

            ++position;
            // Only a lowercase 'x' marks hex; '&#X41;' fails because 'X' is not a decimal digit.
            const bool hex = startsWith ("x");
            position += hex ? 1 : 0;

            // Six hex or seven decimal digits are enough for U+10FFFF (1114111). They also keep
            // value within 32 bits, since it is at most 0xffffff or 9999999.
            const size_t maxDigits = hex ? 6 : 7;
            size_t digits = 0;
            juce::uint32 value = 0;

            for (; position < end && text[position] != ';'; ++position, ++digits)
            {
                const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (text[position]))
                                       : (text[position] >= '0' && text[position] <= '9' ? text[position] - '0' : -1);

                // A digit beyond maxDigits refuses the reference instead of letting value keep
                // growing.
                if (digit < 0 || digits == maxDigits)
                    return false;

                value = value * (hex ? 16u : 10u) + static_cast<juce::uint32> (digit);
            }

            // Refuses a reference with no digits, with no ';' before end, or naming zero, a
            // surrogate or anything above U+10FFFF. For example, '&#x41;' gives 65 and passes.
            if (position >= end || digits == 0 || value == 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
                return false;

            ++position;
            return true;
        }

        // An opening or empty tag; an opening tag goes one level deeper.
        bool startTag() noexcept
        {
            // Skips the '<'.
            ++position;
            size_t nameStart = 0, nameLength = 0;

            if (! name (nameStart, nameLength))
                return false;

            for (;;)
            {
                skipSpaces();

                // An empty tag counts its level towards deepest but opens nothing, so depth and
                // openNames stay as they were.
                if (startsWith ("/>"))
                {
                    position += 2;
                    deepest = juce::jmax (deepest, depth + 1);
                    return true;
                }

                if (startsWith (">"))
                {
                    ++position;

                    // openNames has maxDepth + 1 slots, which covers the deepest level the scan
                    // can open before deepestNesting stops it.
                    if (depth < static_cast<int> (openNames.size()))
                        openNames[static_cast<size_t> (depth)] = { nameStart, nameLength };

                    deepest = juce::jmax (deepest, ++depth);
                    return true;
                }

                // An attribute is a name, optional spaces, '=', optional spaces and a quoted
                // value; anything else, such as a bare attribute name, refuses the tag.
                size_t attributeStart = 0, attributeLength = 0;

                if (! name (attributeStart, attributeLength))
                    return false;

                skipSpaces();

                if (! startsWith ("="))
                    return false;

                ++position;
                skipSpaces();

                if (! attributeValue())
                    return false;
            }
        }

        bool attributeValue() noexcept
        {
            if (! startsWith ("\"") && ! startsWith ("'"))
                return false;

            // Either quote may open the value, and only the same quote closes it, so the other
            // quote may appear inside.
            const auto quote = text[position++];

            while (position < end && text[position] != quote)
            {
                if (text[position] != '&')
                    ++position;
                else if (! reference())
                    return false;
            }

            // A value still open at the end of the text is refused.
            if (position >= end)
                return false;

            ++position;
            return true;
        }

        bool endTag() noexcept
        {
            // Skips '</'. This is only reached from contentItem while depth > 0, so
            // openNames[depth - 1] holds the element being closed.
            position += 2;
            size_t nameStart = 0, nameLength = 0;

            if (! name (nameStart, nameLength))
                return false;

            skipSpaces();

            if (! startsWith (">"))
                return false;

            ++position;
            const auto& open = openNames[static_cast<size_t> (depth - 1)];

            // Names are compared by length and bytes, so '<a></ab>' and '<a></A>' are both
            // refused.
            if (open.second != nameLength || std::memcmp (text + open.first, text + nameStart, nameLength) != 0)
                return false;

            --depth;
            return true;
        }

        bool contentItem() noexcept
        {
            // Running out of text while elements are still open refuses the text.
            if (position >= end)
                return false;

            if (text[position] == '&')
                return reference();

            // All other character data, a bare '>' included, is passed one byte at a time.
            if (text[position] != '<')
            {
                ++position;
                return true;
            }

            if (startsWith ("<!--"))
                return skipPast (position + 4, "-->");

            // A CDATA section is skipped whole, so any markup inside it is not examined.
            if (startsWith ("<![CDATA["))
                return skipPast (position + 9, "]]>");

            if (startsWith ("<?"))
                return skipPast (position + 2, "?>");

            if (startsWith ("</"))
                return endTag();

            // Anything else after '<', such as '<!DOCTYPE' or '<!ENTITY', fails in name() because
            // '!' cannot start a name.
            return startTag();
        }

        const char* text;
        size_t end;
        size_t position = 0;
        int depth = 0, deepest = 0;

        // Start and length of each open element's name, to match its end tag.
        std::array<std::pair<size_t, size_t>, maxDepth + 1> openNames {};
    };
} // namespace

std::optional<int> nestingDepth (const char* text, size_t numBytes) noexcept
{
    return PlainXmlScanner (text, numBytes).deepestNesting();
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    // Counts the bytes of the UTF-8 form, which is what the scanner walks.
    const auto numBytes = text.getNumBytesAsUTF8();

    // The size test runs first, so an oversized text is refused without being scanned.
    if (static_cast<juce::int64> (numBytes) > maxBytes)
        return {};

    const auto depth = nestingDepth (text.toRawUTF8(), numBytes);

    if (! depth.has_value() || *depth > maxDepth)
        return {};

    // Only a text that passed the scan reaches the recursive parser, which can still refuse it and
    // return nullptr.
    return juce::parseXML (text);
}
} // namespace BoundedXml
