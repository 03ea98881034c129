/*
 * Feeds hostile and oddly shaped XML to the OutsideXml reader, to setStateInformation and to
 * loadPresetFromFile, and checks that refused documents change nothing while well-formed ones load
 * whatever their shape. Documents come from the hostile helpers, sorted by container: a host-state
 * block or a preset file. Each run touching a hostile document goes through runIsolated, and the
 * closure's Verdict becomes the child's exit code, so the outcome reports both a crash and a wrong
 * result. The OutsideXmlForms tests then pin what the reader keeps: root attributes, params of the
 * first preset or of the root, depth and size limits, and character references.
 */
#include "support/AudioTestHelpers.h"
#include "support/HostileDocuments.h"
#include "support/IsolatedRun.h"
#include "support/ProcessorHarness.h"
#include "support/ScopedTemporaryHome.h"

#include "engine/OutsideXml.h"
#include "engine/FactoryPresets.h"
#include "engine/HostState.h"

#include <OrvaneBinaryData.h>

#include <gtest/gtest.h>

using namespace orvane::test;
using hostile::Container;

/** Every refused document runs in a child process: before the guards knew these shapes,
    several of them overflowed the stack, ran for minutes or read until memory ran out,
    and a crash there must not take the test binary with it. */
namespace
{
// What the child reports through its exit code.
enum Verdict
{
    // Zero is the verdict every refusing test expects.
    refusedAndUnchanged = 0,
    accepted = 2,
    parametersChanged = 3,
    resetRequested = 4
};

using orvane::test::hostile::hostStateBlock;

// Snapshot of every parameter's normalised value in host order; comparing two snapshots with ==
// reveals any change, however small.
std::vector<float> normalisedValues (OrvaneProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}

std::vector<hostile::Document> refusedDocuments (const Container& container)
{
    // Crashing documents first, then those refused for other reasons, all for the same container.
    auto documents = hostile::crashingDocuments (container);

    for (auto& document : hostile::otherRefusedDocuments (container))
        documents.push_back (std::move (document));

    return documents;
}

struct HostileDocuments : ::testing::Test
{
    HostileDocuments()
    {
        // 0.6 differs from the 0.25 the accepted documents carry, so a load is visible.
        harness.makeDryRig();
        harness.set ("mix.wet", 0.6f);
        // Running one block here uses up any reset pending from construction, so a silent block
        // later can only come from the restore under test.
        harness.run (TestSignals::noise (harness.blockSize, 0.5f)); // no reset pending
    }

    // The next block after a restore is silent only when the restore asked for a reset.
    bool nextBlockIsSilent()
    {
        const auto out = harness.run (TestSignals::noise (harness.blockSize, 0.5f));
        return TestMeasures::peak (out.first) == 0.0 && TestMeasures::peak (out.second) == 0.0;
    }

    // Each in a child process: some of these shapes once kept a parser busy for ever.
    void expectEachSetsTheWetMix (const std::vector<hostile::Document>& hostStates, const std::vector<hostile::Document>& presetFiles)
    {
        for (const auto& document : hostStates)
        {
            const auto block = hostStateBlock (document.text);
            const auto outcome = runIsolated ([&]
                                              {
                                                  harness.processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
                                                  // Accepted needs both mix.wet at 0.25 and the
                                                  // one-block reset; a document that set the value
                                                  // without requesting a reset counts as refused.
                                                  return harness.get ("mix.wet") == 0.25f && nextBlockIsSilent() ? accepted : refusedAndUnchanged; },
                                              20);
            EXPECT_TRUE (outcome.returned (accepted)) << document.what << ": " << outcome.describe();
        }

        // Preset documents are written in turn to one file in the user preset folder, replaced for
        // each document.
        const auto file = OrvaneProcessor::getUserPresetFolder().getChildFile ("plain.xml");

        for (const auto& document : presetFiles)
        {
            ASSERT_TRUE (file.replaceWithData (document.text.data(), document.text.size()));
            const auto outcome = runIsolated ([&]
                                              { return harness.processor.loadPresetFromFile (file) && harness.get ("mix.wet") == 0.25f ? accepted : refusedAndUnchanged; },
                                              20);
            EXPECT_TRUE (outcome.returned (accepted)) << document.what << ": " << outcome.describe();
        }
    }

    // Declared before the harness, so it is constructed first and destroyed last.
    ScopedTemporaryHome home;
    ProcessorHarness harness;
};
} // namespace

TEST_F (HostileDocuments, TheReaderRefusesThem)
{
    for (const auto& document : refusedDocuments (Container::hostState()))
    {
        const auto outcome = runIsolated ([&]
                                          { return OutsideXml::read (document.text.data(), document.text.size(), OutsideXml::ParamsOf::root).has_value() ? accepted : refusedAndUnchanged; });
        EXPECT_TRUE (outcome.returned (refusedAndUnchanged)) << document.what << ": " << outcome.describe();
    }
}

TEST_F (HostileDocuments, AHostStateHoldingOneChangesNothing)
{
    for (const auto& document : refusedDocuments (Container::hostState()))
    {
        const auto block = hostStateBlock (document.text);
        const auto before = normalisedValues (harness.processor);

        const auto outcome = runIsolated ([&]
                                          {
                                              harness.processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

                                              // Values are compared before the silent-block check,
                                              // so a changed parameter is reported as
                                              // parametersChanged and a reset without a change as
                                              // resetRequested.
                                              if (normalisedValues (harness.processor) != before)
                                                  return parametersChanged;

                                              return nextBlockIsSilent() ? resetRequested : refusedAndUnchanged; });

        EXPECT_TRUE (outcome.returned (refusedAndUnchanged)) << document.what << ": " << outcome.describe();
    }
}

TEST_F (HostileDocuments, APresetFileHoldingOneLoadsNothing)
{
    const auto folder = OrvaneProcessor::getUserPresetFolder();

    for (const auto& document : refusedDocuments (Container::presetFile()))
    {
        const auto file = folder.getChildFile ("hostile.xml");
        ASSERT_TRUE (file.replaceWithData (document.text.data(), document.text.size()));
        const auto before = normalisedValues (harness.processor);

        const auto outcome = runIsolated ([&]
                                          {
                                              // A load that reports success fails the test even if
                                              // no value changed; a failed load must also leave
                                              // every value as it was.
                                              if (harness.processor.loadPresetFromFile (file))
                                                  return accepted;

                                              return normalisedValues (harness.processor) == before ? refusedAndUnchanged : parametersChanged; });

        EXPECT_TRUE (outcome.returned (refusedAndUnchanged)) << document.what << ": " << outcome.describe();
    }
}

TEST_F (HostileDocuments, WellFormedDocumentsLoadWhateverTheirShape)
{
    expectEachSetsTheWetMix (hostile::acceptedDocuments (Container::hostState()), hostile::acceptedDocuments (Container::presetFile()));
}

TEST_F (HostileDocuments, ReferencesToWhatXmlCannotHoldAreLeftOut)
{
    expectEachSetsTheWetMix (hostile::documentsWithReferencesXmlCannotHold (Container::hostState()),
                             hostile::documentsWithReferencesXmlCannotHold (Container::presetFile()));
}

TEST (OutsideXmlForms, FactoryTextsAndSavedDocumentsAreRead)
{
    for (int program = 0; program < FactoryPresets::count; ++program)
    {
        int numBytes = 0;
        // Each factory preset is a named binary resource; a missing one stops this case.
        const auto* data = BinaryData::getNamedResource (FactoryPresets::resourceIdentifiers[static_cast<size_t> (program)], numBytes);
        ASSERT_NE (data, nullptr);
        // presetOrRoot reads the params of the first preset element, which the factory texts hold.
        const auto document = OutsideXml::read (data, static_cast<size_t> (numBytes), OutsideXml::ParamsOf::presetOrRoot);
        ASSERT_TRUE (document.has_value()) << FactoryPresets::names[static_cast<size_t> (program)];
        EXPECT_EQ (document->rootTag, "ORVANEFXP");
        EXPECT_TRUE (document->hasDescription);

        // The same as the framework's parser finds in these trusted texts.
        const auto parsed = FactoryPresets::loadFactoryPresetXml (program);
        const auto* preset = parsed->getChildByName ("preset");
        ASSERT_NE (preset, nullptr);
        EXPECT_EQ (document->presetName, preset->getStringAttribute ("name"));
        // Pairs are compared in order, so the reader must keep document order as JUCE's parser
        // does; a param with no value reads as "(none)".
        std::vector<std::pair<juce::String, juce::String>> expected, read;

        for (auto* param : preset->getChildWithTagNameIterator ("param"))
            expected.emplace_back (param->getStringAttribute ("id"), param->getStringAttribute ("value"));

        for (const auto& param : document->params)
            read.emplace_back (param.id, param.value.value_or ("(none)"));

        EXPECT_EQ (read, expected) << FactoryPresets::names[static_cast<size_t> (program)];
    }

    ScopedTemporaryHome home;
    OrvaneProcessor processor;
    // The name holds &, <, >, both quotes, non-ASCII letters and a four-byte UTF-8 character, so
    // it must be escaped when saved and read back whole.
    const auto file = home.getFolder().getChildFile ("Caf\xc3\xa9 & <Co> \"1\" '\xe6\xbc\xa2' \xf0\x9f\x8e\xb8.xml");
    ASSERT_TRUE (processor.savePresetToFile (file, {}));
    juce::MemoryBlock fileData;
    ASSERT_TRUE (file.loadFileAsData (fileData));
    EXPECT_TRUE (fileData.toString().contains ("&amp;"));

    const auto preset = OutsideXml::read (static_cast<const char*> (fileData.getData()), fileData.getSize(), OutsideXml::ParamsOf::presetOrRoot);
    ASSERT_TRUE (preset.has_value());
    // The preset name read back equals the file name, so escaping round trips.
    EXPECT_EQ (preset->presetName, file.getFileNameWithoutExtension());
    // Saved with an empty second argument, the file carries no description.
    EXPECT_FALSE (preset->hasDescription);
    EXPECT_EQ (preset->params.size(), 102u);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // Skipping the 8-byte header and the closing zero leaves the host state's XML text, whose root
    // PARAM children root mode reads.
    const auto stateDocument = OutsideXml::read (static_cast<const char*> (state.getData()) + 8, state.getSize() - 9, OutsideXml::ParamsOf::root);
    ASSERT_TRUE (stateDocument.has_value());
    EXPECT_EQ (stateDocument->rootTag, "Orvane");
    EXPECT_EQ (stateDocument->params.size(), 102u);
}

TEST (OutsideXmlForms, WhatTheReaderKeeps)
{
    // Root attributes (the first few), the params of the first preset or else of the root.
    std::string rootAttributes;
    // Forty attributes; the reader keeps maxRootAttributes of them in order from the first, as
    // index 3 shows.
    for (int i = 0; i < 40; ++i)
        rootAttributes += " a" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";

    // Tag names differ in case (PreSet, Param, PARAM, DESCRIPTION) and still match; the param
    // inside x is not a direct child of the root, and a second preset follows the first.
    const std::string text = "<Root" + rootAttributes + "><param id=\"r\" value=\"1\"/><x><param id=\"deep\"/></x>"
                                                        "<PreSet name=\"A &amp; B\"><Param id=\"p\"/><DESCRIPTION/><PARAM value=\"2\"/></PreSet><preset name=\"2nd\"><param id=\"q\"/></preset></Root>";

    const auto asPreset = OutsideXml::read (text.data(), text.size(), OutsideXml::ParamsOf::presetOrRoot);
    ASSERT_TRUE (asPreset.has_value());
    EXPECT_EQ (asPreset->rootTag, "Root");
    ASSERT_EQ (asPreset->rootAttributes.size(), OutsideXml::maxRootAttributes);
    EXPECT_EQ (asPreset->rootAttributes[3].name, "a3");
    EXPECT_EQ (asPreset->rootAttributes[3].value, "3");
    // The entity in the name is decoded.
    EXPECT_EQ (asPreset->presetName, "A & B");
    EXPECT_TRUE (asPreset->hasDescription);
    ASSERT_EQ (asPreset->params.size(), 2u);
    EXPECT_EQ (asPreset->params[0].id, "p");
    EXPECT_FALSE (asPreset->params[0].value.has_value());
    // A PARAM with no id is still kept, with an empty id.
    EXPECT_EQ (asPreset->params[1].id, "");
    EXPECT_EQ (asPreset->params[1].value, juce::String ("2"));

    const auto asState = OutsideXml::read (text.data(), text.size(), OutsideXml::ParamsOf::root);
    ASSERT_TRUE (asState.has_value());
    // In root mode only the root's direct param child r counts; the one inside x and those inside
    // the presets are not read.
    ASSERT_EQ (asState->params.size(), 1u);
    EXPECT_EQ (asState->params[0].id, "r");
    // The description inside the preset is not reported in root mode.
    EXPECT_FALSE (asState->hasDescription);

    // Depth, size, and the end of the text at a zero byte.
    const auto nested = [] (int depth)
    {
        std::string result;
        for (int i = 0; i < depth; ++i)
            result += "<e>";
        for (int i = 0; i < depth; ++i)
            result += "</e>";
        return result;
    };

    // Exactly maxDepth levels are accepted; one more is refused.
    EXPECT_TRUE (OutsideXml::read (nested (OutsideXml::maxDepth).data(), nested (OutsideXml::maxDepth).size(), OutsideXml::ParamsOf::root).has_value());
    // An attribute of maxBytes characters makes the document larger than maxBytes.
    for (const auto& refused : { nested (OutsideXml::maxDepth + 1), nested (50000), std::string ("not xml"), "<r a=\"" + std::string (OutsideXml::maxBytes, 'x') + "\"/>" })
        EXPECT_FALSE (OutsideXml::read (refused.data(), refused.size(), OutsideXml::ParamsOf::root).has_value()) << refused.substr (0, 20);

    // Nine bytes: the root, a zero byte, then junk; reading stops at the zero, so the junk does
    // not refuse the document.
    const std::string zeroAfter ("<r/>\0junk", 9);
    EXPECT_TRUE (OutsideXml::read (zeroAfter.data(), zeroAfter.size(), OutsideXml::ParamsOf::root).has_value());
}

namespace
{
// What the reader takes from a host state: its root attributes and parameters, or "refused".
std::string whatIsRead (const std::string& text)
{
    // Root attributes come first, then params, each as name=value joined by spaces; a param with
    // no value shows "(none)", and an empty result means nothing was read.
    const auto document = OutsideXml::read (text.data(), text.size(), OutsideXml::ParamsOf::root);

    if (! document.has_value())
        return "refused";

    juce::StringArray read;

    for (const auto& attribute : document->rootAttributes)
        read.add (attribute.name + "=" + attribute.value);

    for (const auto& param : document->params)
        read.add (param.id + "=" + param.value.value_or ("(none)"));

    return read.joinIntoString (" ").toStdString();
}
} // namespace

TEST (OutsideXmlForms, ReferencesXmlCannotHoldAreLeftOutOnlyWhereXmlReadsReferences)
{
    const std::string wet = "<PARAM id=\"mix.wet\" value=\"0.25\"/>";

    struct Case
    {
        const char* what;
        std::string text, read;
    };

    // &#1; names a character XML cannot hold. Each case places it where dropping it first would
    // join its neighbours into markup: "-&#1;->" into a comment end, "&#&#1;46;" into a new
    // reference, "]]&#1;>" into a CDATA end. Inside comments, processing instructions and CDATA it
    // stays text, so the first two cases read nothing; elsewhere such a document is refused.
    const std::vector<Case> cases {
        { "a comment holding a reference and a parameter",
          "<Orvane><!-- -&#1;-> <PARAM id=\"mix.wet\" value=\"0.3\"/> --></Orvane>",
          "" },
        { "a processing instruction holding a reference and a parameter",
          "<Orvane><?x ?&#1;><PARAM id=\"mix.wet\" value=\"0.3\"/> ?></Orvane>",
          "" },
        { "a reference between dashes in a comment", "<Orvane><!-- -&#1;- -->" + wet + "</Orvane>", "mix.wet=0.25" },
        { "a reference before the end of a CDATA section", "<Orvane><![CDATA[ ]]&#1;> ]]>" + wet + "</Orvane>", "mix.wet=0.25" },
        { "a reference inside another", "<Orvane><PARAM id=\"mix.wet\" value=\"0&#&#1;46;5\"/></Orvane>", "refused" },
        { "a reference inside an entity reference", "<Orvane presetName=\"&am&#1;p;\">" + wet + "</Orvane>", "refused" },
        { "an ampersand that starts no reference", "<Orvane presetName=\"A&#1;\">R & B" + wet + "</Orvane>", "refused" },
        { "a reference between the attributes of a tag", "<Orvane><PARAM &#1; id=\"mix.wet\" value=\"0.25\"/></Orvane>", "refused" },
        { "a reference that would end a CDATA section in text", "<Orvane>]]&#1;>" + wet + "</Orvane>", "refused" },
        { "a document type", "<!DOCTYPE Orvane><Orvane presetName=\"A&#1;\">" + wet + "</Orvane>", "refused" },
        { "a reference after the root", "<Orvane presetName=\"A&#1;\">" + wet + "</Orvane>&#1;", "refused" },
        { "a reference before the root", "&#1;<Orvane presetName=\"A&#1;\">" + wet + "</Orvane>", "refused" },
        { "references in text and values",
          "<Orvane presetName=\"Glass&#65534;\">&#xFFFF;<PARAM id=\"mix.wet\" value=\"0.&#1;25\">&#55296;</PARAM></Orvane>",
          "presetName=Glass mix.wet=0.25" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (whatIsRead (c.text), c.read) << c.what;

    // Which references are left out of a name, beside references that XML can hold.
    struct Reference
    {
        const char* text;
        std::string name;
    };

    // Each reference sits between "Glass&A" and a trailing &#1;, and the expected name shows what
    // it became: code points XML cannot hold and numbers too large are dropped, while tab, U+FFFD
    // and U+10FFFF are kept as UTF-8.
    const std::vector<Reference> references {
        { "&#1;", "Glass&A" },
        { "&#x1F;", "Glass&A" },
        { "&#0;", "Glass&A" },
        { "&#65534;", "Glass&A" },
        { "&#xFFFF;", "Glass&A" },
        { "&#55296;", "Glass&A" },
        { "&#xDFFF;", "Glass&A" },
        { "&#1114112;", "Glass&A" },
        { "&#x110000;", "Glass&A" },
        { "&#99999999999999999999999;", "Glass&A" },
        { "&#x100000000000000041;", "Glass&A" },
        { "&#x0000000000000000042;", "Glass&AB" },
        { "&#9;", "Glass&A\t" },
        { "&#xFFFD;", "Glass&A\xef\xbf\xbd" },
        { "&#x10FFFF;", "Glass&A\xf4\x8f\xbf\xbf" },
    };

    for (const auto& reference : references)
        EXPECT_EQ (whatIsRead ("<Orvane presetName=\"Glass&amp;&#65;" + std::string (reference.text) + "&#1;\">" + wet + "</Orvane>"),
                   "presetName=" + reference.name + " mix.wet=0.25")
            << reference.text;
}
