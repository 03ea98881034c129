#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

/** Parses XML that comes from outside (preset files, host state) only when it is small,
    shallow and plain. The framework's parser recurses once per nesting level, expands
    entities from an inline document type without limit, and after an error goes on
    parsing what follows as ordinary markup: a text outside the plain form below could
    exhaust the stack or take minutes, so it never reaches the parser. */
namespace BoundedXml
{
inline constexpr juce::int64 maxBytes = 1024 * 1024;
inline constexpr int maxDepth = 16;

/** The deepest element nesting of a text (counted up to maxDepth + 1), found without
        parsing it; nothing when the text is not plain XML.

        Plain XML here is well-formed UTF-8 holding one element, with attributes, text,
        CDATA sections, comments and processing instructions, before and after which only
        white space, comments and processing instructions stand. Its references are the
        five predefined entities (amp, lt, gt, quot, apos) and numeric character references.
        Anything else is refused: a document type, an entity declaration or any other
        "<!" that is neither a comment nor a CDATA section, any other named entity, a
        malformed tag or reference, and bytes that are not UTF-8 (the framework's
        decoder would step over the markup that follows them). */
std::optional<int> nestingDepth (const char* text, size_t numBytes) noexcept;

/** The parsed root element, or nullptr when the text is larger than maxBytes, not plain
        XML, nested deeper than maxDepth, or does not parse. */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
} // namespace BoundedXml
