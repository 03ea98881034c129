#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/** Crafted documents that a project or a preset file could hand the plug-in. The same
    payloads go into a host state's tree and into a preset document. */
namespace orvane::test::hostile
{
/** Where a payload is put: the root and parameter tags of a host state or a preset file. */
struct Container
{
    std::string root, open, close, param;

    static Container hostState() { return { "Orvane", "<Orvane>", "</Orvane>", "PARAM" }; }
    static Container presetFile() { return { "ORVANEFXP", "<ORVANEFXP><preset name=\"x\">", "</preset></ORVANEFXP>", "param" }; }
};

struct Document
{
    const char* what;
    std::string text;
};

/** A host state block holding exactly this text: "VC2!", the text's length, the text, 0. */
inline juce::MemoryBlock hostStateBlock (const std::string& xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (xmlText.size()));
    out.write (xmlText.data(), xmlText.size());
    out.writeByte (0);
    out.flush();
    return block;
}

inline std::string repeated (const std::string& piece, int times)
{
    std::string result;
    result.reserve (piece.size() * static_cast<size_t> (times));

    for (int i = 0; i < times; ++i)
        result += piece;

    return result;
}

/** count distinct names as short as XML allows (one to three characters), in descending order. */
inline std::vector<std::string> distinctNames (int count)
{
    static const std::string first = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    static const std::string next = first + "-.0123456789";

    std::vector<std::string> names;
    names.reserve (static_cast<size_t> (count));

    for (char a : first)
        names.emplace_back (1, a);

    for (size_t start = 0; names.size() < static_cast<size_t> (count);)
    {
        const auto end = names.size();

        for (auto i = start; i < end && names.size() < static_cast<size_t> (count); ++i)
            for (auto it = next.begin(); it != next.end() && names.size() < static_cast<size_t> (count); ++it)
                names.push_back (names[i] + *it);

        start = end;
    }

    names.resize (static_cast<size_t> (count));
    std::sort (names.begin(), names.end(), std::greater<>());
    return names;
}

/** count attributes with distinct short names: 150000 of them fill just under 1 MB. */
inline std::string distinctAttributes (int count)
{
    std::string result;

    for (const auto& name : distinctNames (count))
        result += " " + name + "=\"\"";

    return result;
}

/** count empty elements with distinct short names: 175000 of them fill just under 1 MB. */
inline std::string distinctElements (int count)
{
    std::string result;

    for (const auto& name : distinctNames (count))
        result += "<" + name + "/>";

    return result;
}

inline std::string param (const Container& c, const std::string& value, const std::string& inner = {})
{
    const auto head = "<" + c.param + " id=\"mix.wet\" value=\"" + value + "\"";
    return inner.empty() ? head + "/>" : head + ">" + inner + "</" + c.param + ">";
}

/** The faults as found: each crashed, hung or ran out of memory behind the old guards. */
inline std::vector<Document> crashingDocuments (const Container& c)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

    return {
        { "an entity defined through itself",
          declaration + "<!DOCTYPE " + c.root + " [<!ENTITY a \"&xa;\">]>\n" + c.open + param (c, "&a;") + c.close },
        { "a 1 KB entity used 10000 times",
          declaration + "<!DOCTYPE " + c.root + " [<!ENTITY e \"" + std::string (1024, '5') + "\">]>" + c.open + param (c, "0." + repeated ("&e;", 10000)) + c.close },
        { "<!x[ and 100000 <n> inside a parameter",
          c.open + param (c, "0.25", "<!x[" + repeated ("<n>", 100000)) + c.close },
        { "a quote in a comment inside a tag, then 100000 <n>",
          c.open + "<" + c.param + " <!-- \" -->>" + repeated ("<n>", 100000) + "\"/>" + c.close },
        { "bytes that are no UTF-8 stepping over 100000 end tags",
          c.open + param (c, "0.25", repeated ("<n>\xe7</>", 100000)) + c.close },
    };
}

/** Further shapes outside plain XML: refused too, though the parser survived them. */
inline std::vector<Document> otherRefusedDocuments (const Container& c)
{
    return {
        { "a document type without entities", "<!DOCTYPE " + c.root + ">" + c.open + param (c, "0.25") + c.close },
        { "an external document type", "<!DOCTYPE " + c.root + " SYSTEM \"/etc/hostname\">" + c.open + param (c, "0.25") + c.close },
        { "an entity declaration among the elements", c.open + "<!ENTITY a \"0.25\">" + param (c, "0.25") + c.close },
        { "a named entity without a declaration", c.open + param (c, "&nbsp;0.25") + c.close },
        { "a predefined entity in capitals", c.open + param (c, "0.25&AMP;") + c.close },
        { "an unterminated reference", c.open + param (c, "0.25&amp") + c.close },
        { "an empty character reference", c.open + param (c, "0.25&#x;") + c.close },
        { "a character reference cut off at the end", c.open + param (c, "0.25") + "&#x" },
        { "a lead byte cut off at the end", c.open + param (c, "0.25") + "\xf4" },
        { "an overlong encoding", c.open + param (c, "0.25") + "\xc0\xbc" + c.close },
        { "an unterminated comment", c.open + param (c, "0.25") + "<!-- " + c.close },
        { "an unterminated CDATA section", c.open + param (c, "0.25") + "<![CDATA[" + c.close },
        { "a declaration in brackets", c.open + param (c, "0.25") + "<!x[ ]>" + c.close },
        { "a space after the opening bracket", c.open + "< " + c.param + " id=\"mix.wet\" value=\"0.25\"/>" + c.close },
        { "an unquoted attribute", c.open + "<" + c.param + " id=mix.wet value=\"0.25\"/>" + c.close },
        { "an end tag for another element", c.open + "<" + c.param + " id=\"mix.wet\" value=\"0.25\"></other>" + c.close },
        { "a second root", c.open + param (c, "0.25") + c.close + c.open + c.close },
        { "text before the root", "x" + c.open + param (c, "0.25") + c.close },
        { "150000 distinct attribute names in descending order", c.open + "<j" + distinctAttributes (150000) + "/>" + param (c, "0.25") + c.close },
        { "175000 distinct element names in descending order", c.open + distinctElements (175000) + param (c, "0.25") + c.close },
        { "a raw < in an attribute value", c.open + "<" + c.param + " note='<' id=\"mix.wet\" value=\"0.25\"/>" + c.close },
        { "an ampersand that starts no reference", c.open + param (c, "0.25") + "Rock & Roll" + c.close },
    };
}

/** Well-formed XML, some of it shaped to stall a parser: loads like any other document. */
inline std::vector<Document> acceptedDocuments (const Container& c)
{
    return {
        { "a declaration and comments holding declarations",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- <!DOCTYPE x [<!ENTITY a \"b\">]> -->" + c.open + "<!-- <!x[ <n><n> &nbsp; -->" + param (c, "0.25") + c.close + "\r\n<!-- end -->\n" },
        { "CDATA holding declarations and entities",
          c.open + "<![CDATA[<!DOCTYPE x [ <!x[ <n> &nbsp; &a; ]]>" + param (c, "0.25") + c.close },
        { "attribute values holding markup and references",
          c.open + "<" + c.param + " note='&lt;!x[ &lt;!DOCTYPE a> &quot;&apos;&gt;&amp;' id=\"mix.wet\" value=\"&#48;.&#x32;5\"/>" + c.close },
        { "UTF-8 text and white space everywhere",
          c.open + "\xe2\x80\x94 caf\xc3\xa9 \xf0\x9f\x8e\xb8 " + param (c, "0.25") + "\n\t<other a = \"1\" ></other >" + c.close },
        { "a processing instruction followed by text in the root", c.open + "<?x?>y" + param (c, "0.25") + c.close },
        { "a processing instruction followed by text in a parameter", c.open + param (c, "0.25", "<?x?>y") + c.close },
        { "16000 distinct attribute names in descending order", c.open + "<j" + distinctAttributes (16000) + "/>" + param (c, "0.25") + c.close },
        { "16000 distinct element names in descending order", c.open + distinctElements (16000) + param (c, "0.25") + c.close },
    };
}

/** References to characters that XML cannot hold, as earlier builds wrote them in names: left
    out of text and attribute values, the document loads like any other. */
inline std::vector<Document> documentsWithReferencesXmlCannotHold (const Container& c)
{
    return {
        { "a character reference beyond Unicode", c.open + param (c, "0.25&#1114112;") + c.close },
        { "a character reference to a surrogate", c.open + param (c, "0.25&#xD800;") + c.close },
        { "character references to noncharacters in text", c.open + "&#65534;&#xFFFF;" + param (c, "0.25", "&#xfffe;") + c.close },
        { "a character reference with 1000 digits", c.open + param (c, "0.&#" + std::string (1000, '9') + ";25") + c.close },
        { "references that XML can hold beside them", c.open + "&#1;&#65;&amp;" + param (c, "&#48;&#31;.&#x32;5") + c.close },
    };
}
/** Value texts in a document from outside: only a whole decimal number that is finite as a
    float is a value; anything else is skipped and the parameter keeps its own. */
struct NumberForm
{
    const char* what;
    std::string text;
    std::optional<float> plain; // nothing: skipped
};

inline std::vector<NumberForm> numberForms()
{
    return {
        { "a one and 2000 zeros", "1" + std::string (2000, '0'), {} },
        { "minus a one and 2000 zeros", "-1" + std::string (2000, '0'), {} },
        { "letters", "abc", {} },
        { "nothing", "", {} },
        { "a decimal comma", "0,9", {} },
        { "a number and letters", "0.9abc", {} },
        { "beyond float range", "3.5e38", {} },
        { "infinity", "inf", {} },
        { "not a number", "nan", {} },
        { "hexadecimal", "0x1p1", {} },
        { "a sign alone", "-", {} },
        { "an exponent without digits", "1e", {} },
        { "a point alone", ".", {} },
        { "plain", "1.5", 1.5f },
        { "white space around", " \t-2.5\n ", -2.5f },
        { "a plus sign", "+3", 3.0f },
        { "an exponent", "25E-1", 2.5f },
        { "a point without a fraction", "4.", 4.0f },
        { "a fraction without a whole part", "-.5", -0.5f },
        { "too small to be anything but zero", "1e-400", 0.0f },
        { "2000 digits", "2." + std::string (2000, '0') + "1", 2.0f },
    };
}
} // namespace orvane::test::hostile
