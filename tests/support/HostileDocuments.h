#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** Crafted documents that a project or a preset file could hand the plug-in, each one
    refused before it reaches the framework's XML parser. The same payloads go into a
    host state's tree and into a preset document. */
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

inline std::string repeated (const std::string& piece, int times)
{
    std::string result;
    result.reserve (piece.size() * static_cast<size_t> (times));

    for (int i = 0; i < times; ++i)
        result += piece;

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
        { "a character reference beyond Unicode", c.open + param (c, "0.25&#1114112;") + c.close },
        { "a character reference to a surrogate", c.open + param (c, "0.25&#xD800;") + c.close },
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
    };
}

/** Plain XML with markup-like text where it is only text: loads like any other document. */
inline std::vector<Document> acceptedDocuments (const Container& c)
{
    return {
        { "a declaration and comments holding declarations",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- <!DOCTYPE x [<!ENTITY a \"b\">]> -->" + c.open + "<!-- <!x[ <n><n> &nbsp; -->" + param (c, "0.25") + c.close + "\r\n<!-- end -->\n" },
        { "CDATA holding declarations and entities",
          c.open + "<![CDATA[<!DOCTYPE x [ <!x[ <n> &nbsp; &a; ]]>" + param (c, "0.25") + c.close },
        { "attribute values holding markup and references",
          c.open + "<" + c.param + " note='&lt;!x[ <!DOCTYPE a> &quot;&apos;&gt;&amp;' id=\"mix.wet\" value=\"&#48;.&#x32;5\"/>" + c.close },
        { "UTF-8 text and white space everywhere",
          c.open + "\xe2\x80\x94 caf\xc3\xa9 \xf0\x9f\x8e\xb8 " + param (c, "0.25") + "\n\t<other a = \"1\" ></other >" + c.close },
    };
}
} // namespace orvane::test::hostile
