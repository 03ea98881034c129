#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Parses XML that comes from outside (preset files, host state) only when it is small
    and shallow enough: the framework's parser recurses once per nesting level, so a
    deeply nested document would exhaust the stack. */
namespace BoundedXml
{
inline constexpr juce::int64 maxBytes = 1024 * 1024;
inline constexpr int maxDepth = 16;

/** The deepest element nesting of a document, counted without parsing it. Comments,
        processing instructions, CDATA and declarations are skipped; unclosed tags count as open. */
int nestingDepth (const char* text, size_t numBytes) noexcept;

/** The parsed root element, or nullptr when the text is larger than maxBytes, nested
        deeper than maxDepth, or not XML. */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
} // namespace BoundedXml
