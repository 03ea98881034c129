#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string_view>
#include <vector>

/** Reads XML that comes from outside (host state, user preset files) with expat, a parser
    made for untrusted input: it streams without recursion, and a document type is refused
    before any entity could be declared, so nothing is ever expanded. Only what the readers
    need is kept; every other element, attribute and text is passed over as it streams by.

    A document is read when it is at most maxBytes of well-formed UTF-8 (the text ends at a
    zero byte, if any), nested at most maxDepth deep, holds no document type, at most
    maxAttributes attributes and at most maxElements elements. One that is well-formed but for
    character references to what XML cannot hold, which earlier builds wrote in names, is read
    without them. */
namespace OutsideXml
{
inline constexpr size_t maxBytes = 1024 * 1024;
inline constexpr int maxDepth = 16;
inline constexpr size_t maxRootAttributes = 16;

/** The parser keeps every distinct attribute name it meets (150000 of them take it a fifth
    of a second); the product writes about 200. Counted by the "=" signs of the text, a
    bound found without parsing. */
inline constexpr size_t maxAttributes = 16384;

/** The parser keeps every distinct element name too (175000 of them take it over 80 ms); the
    product writes about 110 elements. Counted by the "<" signs of the text. */
inline constexpr size_t maxElements = 16384;

struct Attribute
{
    juce::String name, value;
};

/** A PARAM or param element (tag compared ignoring case): its "id" (empty when absent) and
    its "value", when it has one (attribute names compared exactly). */
struct Param
{
    juce::String id;
    std::optional<juce::String> value;
};

/** Whose parameter elements a document yields. */
enum class ParamsOf
{
    root,        // the root's own children: a host state
    presetOrRoot // the first "preset" child's, or the root's when it has none: a preset
};

struct Document
{
    juce::String rootTag;
    std::vector<Attribute> rootAttributes; // the first maxRootAttributes, in document order
    std::vector<Param> params;             // in document order
    juce::String presetName;               // the first "preset" child's "name"
    bool hasDescription = false;           // a "description" beside the params
};

/** Text for an attribute that this reader will accept back. XML 1.0 cannot hold the control
    characters other than tab, line feed and carriage return, the surrogates, U+FFFE, U+FFFF
    or anything beyond U+10FFFF, not even as a character reference: they are left out. */
juce::String withoutCharactersXmlCannotHold (const juce::String& text);

/** The document, or nothing when it is refused (see above). */
std::optional<Document> read (const char* bytes, size_t numBytes, ParamsOf paramsOf);

/** A value from outside: the whole text (white space around it allowed) is a decimal number,
    with an optional sign, digits with an optional point, and an optional exponent, and it is
    finite as a float. Nothing otherwise ("abc", "", "0,9", "inf", "1e39"). A number too small
    for a double reads as 0. */
std::optional<double> readNumber (std::string_view text);
} // namespace OutsideXml
