#include "BoundedXml.h"

#include <cstring>

namespace BoundedXml
{
namespace
{
    // Position just past the first occurrence of terminator at or after position, or end.
    size_t skipPast (const char* text, size_t numBytes, size_t position, const char* terminator) noexcept
    {
        const auto length = std::strlen (terminator);

        for (; position + length <= numBytes; ++position)
            if (std::memcmp (text + position, terminator, length) == 0)
                return position + length;

        return numBytes;
    }

    bool startsWith (const char* text, size_t numBytes, size_t position, const char* prefix) noexcept
    {
        const auto length = std::strlen (prefix);
        return position + length <= numBytes && std::memcmp (text + position, prefix, length) == 0;
    }

    // Skips a declaration such as <!DOCTYPE ...>, including a bracketed internal subset.
    size_t skipDeclaration (const char* text, size_t numBytes, size_t position) noexcept
    {
        int brackets = 0;

        for (; position < numBytes; ++position)
        {
            const auto c = text[position];

            if (c == '[')
                ++brackets;
            else if (c == ']')
                brackets = juce::jmax (0, brackets - 1);
            else if (c == '>' && brackets == 0)
                return position + 1;
        }

        return numBytes;
    }
} // namespace

int nestingDepth (const char* text, size_t numBytes) noexcept
{
    int depth = 0;
    int deepest = 0;
    size_t position = 0;

    while (position < numBytes)
    {
        if (text[position] != '<')
        {
            ++position;
            continue;
        }

        if (startsWith (text, numBytes, position, "<!--"))
        {
            position = skipPast (text, numBytes, position + 4, "-->");
        }
        else if (startsWith (text, numBytes, position, "<![CDATA["))
        {
            position = skipPast (text, numBytes, position + 9, "]]>");
        }
        else if (startsWith (text, numBytes, position, "<?"))
        {
            position = skipPast (text, numBytes, position + 2, "?>");
        }
        else if (startsWith (text, numBytes, position, "<!"))
        {
            position = skipDeclaration (text, numBytes, position + 2);
        }
        else if (startsWith (text, numBytes, position, "</"))
        {
            depth = juce::jmax (0, depth - 1);
            position = skipPast (text, numBytes, position + 2, ">");
        }
        else
        {
            // An opening tag: find its end outside quoted attribute values.
            char quote = 0;
            char previous = 0;
            ++position;

            for (; position < numBytes; ++position)
            {
                const auto c = text[position];

                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }

                previous = c;
            }

            const bool closedAtOnce = position < numBytes && previous == '/';
            ++position;

            if (! closedAtOnce)
                deepest = juce::jmax (deepest, ++depth);
            else
                deepest = juce::jmax (deepest, depth + 1);
        }
    }

    return deepest;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    const auto numBytes = text.getNumBytesAsUTF8();

    if (static_cast<juce::int64> (numBytes) > maxBytes)
        return {};

    if (nestingDepth (text.toRawUTF8(), numBytes) > maxDepth)
        return {};

    return juce::parseXML (text);
}
} // namespace BoundedXml
