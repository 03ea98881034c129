/*
 * Saves the processor's state to a host block and restores it. The tests check the block's binary
 * layout, a lossless round trip into a fresh processor, and how a restore treats stored macro
 * members, broken or foreign blocks, and missing or non-finite values. They also cover extra
 * markup and switches or choices left between their steps. The HostState fixture owns one
 * ProcessorHarness: restore feeds a block or XML text to setStateInformation, and
 * nextBlockIsSilent runs one noise block to tell whether that restore asked for a reset. savedText
 * and blockFromXmlText let a test edit the saved XML as text and send it back.
 */
#include "support/AudioTestHelpers.h"
#include "support/HostileDocuments.h"
#include "support/ProcessorHarness.h"

#include "engine/HostState.h"

#include <gtest/gtest.h>

namespace
{
// Wraps XML text in a host-state block with the same helper the hostile-document tests use, so
// edited text reaches setStateInformation the way a host would send it.
juce::MemoryBlock blockFromXmlText (const juce::String& xmlText)
{
    return orvane::test::hostile::hostStateBlock (xmlText.toStdString());
}

// The saved state's text with one edit applied.
juce::String savedText (OrvaneProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    // Skips the 8-byte header (four magic bytes and a little-endian length) and drops the closing
    // zero byte, hence size - 9; SavedBlockHasTheBinaryXmlLayout checks that layout.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (block.getSize()) - 9);
}

// The on/off and choice parameters.
std::vector<juce::RangedAudioParameter*> steppedParameters (OrvaneProcessor& processor)
{
    std::vector<juce::RangedAudioParameter*> stepped;

    // Bool and choice parameters both derive from RangedAudioParameter, so the cast below cannot
    // fail once either of the first two casts has matched.
    for (auto* parameter : processor.getParameters())
        if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr || dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr)
            stepped.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter));

    return stepped;
}

// A normalised value off the grid that still reads as the step at onStep: 0.12 for an
// Off, 0.56 for an On, a third of a step beside a choice.
float betweenSteps (const juce::RangedAudioParameter& parameter, float onStep)
{
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return onStep < 0.5f ? 0.12f : 0.56f;

    // For a choice with five entries the step is 1 / 4 = 0.25, so entry 0 gives 0 + 0.3 × 0.25 =
    // 0.075 and entry 4 gives 1 - 0.075 = 0.925; an offset of 0.3 step always leaves the value
    // nearer its own entry than any other.
    const auto step = 1.0f / static_cast<float> (parameter.getNumSteps() - 1);
    return onStep + (onStep < 0.5f ? 0.3f : -0.3f) * step;
}

struct HostState : ::testing::Test
{
    void restore (const juce::MemoryBlock& block)
    {
        harness.processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    void restore (const juce::String& xmlText) { restore (blockFromXmlText (xmlText)); }

    // The first block after a restore is silent when a reset was requested.
    bool nextBlockIsSilent()
    {
        // Only exact zero on both channels counts as silence; tests that expect sound assert false
        // right after makeDryRig.
        const auto out = harness.run (TestSignals::noise (harness.blockSize, 0.5f));
        return TestMeasures::peak (out.first) == 0.0 && TestMeasures::peak (out.second) == 0.0;
    }

    ProcessorHarness harness;
};
} // namespace

TEST_F (HostState, SavedBlockHasTheBinaryXmlLayout)
{
    juce::MemoryBlock block;
    // The junk written first must be replaced, not appended to: the checks below read the magic
    // from byte 0.
    block.append ("junk", 4);
    harness.processor.getStateInformation (block);

    const auto* bytes = static_cast<const char*> (block.getData());
    // Eight header bytes plus the terminator make nine, so anything larger carries text.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    // The length field counts the text only, without the 8-byte header or the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (bytes + 8, static_cast<int> (block.getSize()) - 9);
    // One line: the declaration, a space, then the Orvane root whose PARAM children begin with
    // bypass and then delay.division.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Orvane><PARAM id=\"bypass\" value=\"0.0\"/><PARAM id=\"delay.division\""));
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // 102 PARAM children, the same count the restore tests expect of the tree.
    EXPECT_EQ (xml->getNumChildElements(), 102);
}

TEST_F (HostState, RestoreInAFreshProcessorGivesBackEveryValue)
{
    auto& source = harness.processor;
    const auto& parameters = source.getParameters();

    for (int i = 0; i < parameters.size(); ++i)
        parameters[i]->setValueNotifyingHost (std::fmod (0.291f + 0.377f * static_cast<float> (i), 1.0f));

    // Members unlike their macro rows, stored before their choices in the saved tree.
    for (const auto& [id, plain] : { std::pair { "master.saturate", 0.9f }, { "eq.highGain", -7.5f }, { "delay.feedback", 0.12f }, { "motion.depth", 0.77f } })
        source.apvts.getParameter (id)->setValueNotifyingHost (source.apvts.getParameter (id)->convertTo0to1 (plain));

    juce::MemoryBlock block;
    source.getStateInformation (block);

    OrvaneProcessor target;
    // A second processor shows the block alone carries the values; restoring into the source could
    // pass with values that were never read.
    target.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    for (int i = 0; i < ParamID::count; ++i)
    {
        const auto* id = ParamID::id (static_cast<ParamID::Index> (i));
        // Raw values are compared exactly: the round trip through text must lose nothing.
        EXPECT_EQ (target.apvts.getRawParameterValue (id)->load(), source.apvts.getRawParameterValue (id)->load()) << id;
    }

    EXPECT_EQ (target.getCurrentProgram(), 0);
}

TEST_F (HostState, StoredMembersWinOverTheirChoiceWhateverTheOrder)
{
    // Mode 0 writes its row (time 375, feedback 0.45, tone 0.55, pingPong off) into the members
    // before the save.
    harness.set ("delay.mode", 0.0f);
    auto text = savedText (harness.processor);
    // The edited text says mode 1 and style 2, whose rows would give feedback 0.55, time 420,
    // pingPong on, saturate 0.45 and glue 0.35; each member must instead keep the value written in
    // the text.
    text = text.replace ("<PARAM id=\"delay.mode\" value=\"0.0\"/>", "<PARAM id=\"delay.mode\" value=\"1.0\"/>")
               .replace ("<PARAM id=\"delay.feedback\" value=\"0.4500000178813934\"/>", "<PARAM id=\"delay.feedback\" value=\"0.3\"/>")
               .replace ("<PARAM id=\"master.style\" value=\"1.0\"/>", "<PARAM id=\"master.style\" value=\"2.0\"/>");
    // Fails here if a change in how a value prints made a replace miss, rather than later with a
    // misleading value.
    ASSERT_TRUE (text.contains ("\"delay.feedback\" value=\"0.3\""));

    restore (text);
    EXPECT_EQ (harness.get ("delay.mode"), 1.0f);
    EXPECT_NEAR (harness.get ("delay.feedback"), 0.3f, 1.0e-6f); // stored before the choice
    EXPECT_NEAR (harness.get ("delay.time"), 375.0f, 1.0e-3f);   // stored after it
    EXPECT_NEAR (harness.get ("delay.tone"), 0.55f, 1.0e-6f);
    EXPECT_EQ (harness.get ("delay.pingPong"), 0.0f);
    EXPECT_EQ (harness.get ("master.style"), 2.0f);
    // 0.4 and 0 are the layout defaults of a processor whose style was never chosen, and the saved
    // text carried them.
    EXPECT_NEAR (harness.get ("master.saturate"), 0.4f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("master.glue"), 0.0f, 1.0e-6f);
}

TEST_F (HostState, ARestoreSilencesOneBlock)
{
    harness.makeDryRig();
    ASSERT_FALSE (nextBlockIsSilent());

    juce::MemoryBlock block;
    harness.processor.getStateInformation (block);
    restore (block);
    // A restore mutes exactly one block: the first after it is silent, the one after is not.
    EXPECT_TRUE (nextBlockIsSilent());
    EXPECT_FALSE (nextBlockIsSilent());
}

TEST_F (HostState, ForeignOrBrokenBlocksChangeNothing)
{
    harness.makeDryRig();
    // Any accepted block would carry 0.9, so a refusal shows as mix.wet staying at 0.3.
    harness.set ("mix.wet", 0.3f);
    ASSERT_FALSE (nextBlockIsSilent());

    const auto good = savedText (harness.processor).replace ("<PARAM id=\"mix.wet\" value=\"0.300000011920929\"/>", "<PARAM id=\"mix.wet\" value=\"0.9\"/>");
    ASSERT_TRUE (good.contains ("value=\"0.9\""));

    auto shortBlock = blockFromXmlText (good);
    // Only the 8-byte header is left, with no text.
    shortBlock.setSize (8);
    auto zeroLength = blockFromXmlText (good);
    zeroLength[4] = zeroLength[5] = zeroLength[6] = zeroLength[7] = 0;
    auto negativeLength = blockFromXmlText (good);
    // Byte 7 is the high byte of the little-endian length, so setting its top bit makes the length
    // negative when read as a signed 32-bit value.
    negativeLength[7] = static_cast<char> (0x80);
    const juce::MemoryBlock plainXml (good.toRawUTF8(), good.getNumBytesAsUTF8());

    std::string deep;
    // Twenty unclosed PARAM tags before the closing root tag leave the document malformed.
    for (int i = 0; i < 20; ++i)
        deep += "<PARAM>";

    // After the three framing cases and the headerless text, the texts are not XML, use the
    // preset-file root tag, nest unclosed tags, or trail a megabyte of spaces; each must be
    // refused.
    const juce::MemoryBlock broken[] {
        shortBlock,
        zeroLength,
        negativeLength,
        plainXml,
        blockFromXmlText ("<?xml version=\"1.0\"?> not xml"),
        blockFromXmlText (good.replace ("<Orvane>", "<ORVANEFXP>").replace ("</Orvane>", "</ORVANEFXP>")),
        blockFromXmlText (good.replace ("</Orvane>", juce::String (deep) + "</Orvane>")),
        blockFromXmlText (good + juce::String::repeatedString (" ", 1024 * 1024)),
    };

    for (const auto& block : broken)
    {
        restore (block);
        EXPECT_NEAR (harness.get ("mix.wet"), 0.3f, 1.0e-6f);
        // A refused block must not mute the next block either.
        EXPECT_FALSE (nextBlockIsSilent());
    }

    // A null pointer with zero size must be handled the same way.
    harness.processor.setStateInformation (nullptr, 0);
    EXPECT_FALSE (nextBlockIsSilent());
}

TEST_F (HostState, RootInAnotherCaseIsRestoredAndTheTypeStays)
{
    // 1.0 is the default wet value in the saved text.
    const auto text = savedText (harness.processor).replace ("<PARAM id=\"mix.wet\" value=\"1.0\"/>", "<PARAM id=\"mix.wet\" value=\"0.25\"/>");
    restore (text.replace ("<Orvane>", "<orvane>").replace ("</Orvane>", "</orvane>"));

    EXPECT_NEAR (harness.get ("mix.wet"), 0.25f, 1.0e-6f);
    // The tree keeps its own type after a lowercase root, so the next save writes the usual root.
    EXPECT_EQ (harness.processor.apvts.state.getType().toString(), "Orvane");
    EXPECT_TRUE (savedText (harness.processor).contains ("<Orvane>"));
}

TEST_F (HostState, MissingChildrenAndValues)
{
    harness.set ("output.gain", 4.0f);
    harness.set ("mix.dry", 0.6f);

    // No "output.gain" child: it keeps its value and the tree gains a child for it. A child
    // naming no parameter is not kept.
    restore ("<Orvane><PARAM id=\"mix.dry\" value=\"0.2\"/><PARAM id=\"not.a.parameter\" value=\"1\"/></Orvane>");
    EXPECT_NEAR (harness.get ("output.gain"), 4.0f, 1.0e-5f);
    EXPECT_NEAR (harness.get ("mix.dry"), 0.2f, 1.0e-6f);
    // 102 children: the missing output.gain child was added and the unknown id was not kept.
    EXPECT_EQ (harness.processor.apvts.state.getNumChildren(), 102);

    // A child without a value takes the default.
    restore ("<Orvane><PARAM id=\"output.gain\"/></Orvane>");
    // -3.2 is the output.gain default, unlike the 4.0 set above.
    EXPECT_NEAR (harness.get ("output.gain"), -3.2f, 1.0e-5f);
}

TEST_F (HostState, ValuesNotFiniteAsAFloatKeepTheCurrentValue)
{
    // Each is set away from its default, so keeping it is visible.
    const std::pair<const char*, float> kept[] { { "output.gain", 4.0f }, { "input.gain", -5.0f }, { "mix.dry", 0.6f }, { "delay.time", 500.0f }, { "dual.detune", 7.0f } };

    for (const auto& [id, plain] : kept)
        harness.set (id, plain);

    // 1e39 and -1e39 exceed the float range and become infinite, so like nan and the infinities
    // they are skipped; mix.wet beside them is still applied, so one bad value does not refuse the
    // document.
    restore ("<Orvane><PARAM id=\"output.gain\" value=\"1e39\"/><PARAM id=\"input.gain\" value=\"-1e39\"/><PARAM id=\"mix.dry\" value=\"nan\"/>"
             "<PARAM id=\"delay.time\" value=\"inf\"/><PARAM id=\"dual.detune\" value=\"-Infinity\"/><PARAM id=\"mix.wet\" value=\"0.25\"/></Orvane>");

    for (const auto& [id, plain] : kept)
        EXPECT_FLOAT_EQ (harness.get (id), plain) << id;

    EXPECT_FLOAT_EQ (harness.get ("mix.wet"), 0.25f);
}

TEST_F (HostState, AnAcceptedStateKeepsOnlyTheParametersItNames)
{
    std::string junkAttributes;
    for (int i = 0; i < 2000; ++i)
        junkAttributes += " junk" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";

    auto text = savedText (harness.processor);
    // The root gains an attribute, an unknown element with 2000 attributes, a text node, a child
    // naming no parameter and an early mix.wet of 0.1; the saved mix.wet gets an extra attribute,
    // and mix.harmony is spelled with 5000 trailing zeros beside a non-PARAM element naming
    // mix.dry.
    text = text.replace ("<Orvane>", "<Orvane junk=\"1\"><Junk" + juce::String (junkAttributes) + "/>text<PARAM id=\"not.a.parameter\" value=\"1\"/>"
                                                                                                  "<PARAM id=\"mix.wet\" value=\"0.1\"/>")
               .replace ("<PARAM id=\"mix.wet\" value=\"1.0\"/>", "<PARAM id=\"mix.wet\" value=\"0.3\" extra=\"x\"/>")
               .replace ("</Orvane>", "<PARAM id=\"mix.harmony\" value=\"0.2" + juce::String::repeatedString ("0", 5000) + "\"/><X id=\"mix.dry\" value=\"nan\"/></Orvane>");
    ASSERT_TRUE (text.contains ("extra"));

    const auto dryBefore = harness.get ("mix.dry");
    restore (text);
    EXPECT_FLOAT_EQ (harness.get ("mix.wet"), 0.3f) << "the last of two children for one parameter";
    EXPECT_FLOAT_EQ (harness.get ("mix.dry"), dryBefore) << "only PARAM children set parameters";
    EXPECT_FLOAT_EQ (harness.get ("mix.harmony"), 0.2f);
    // With all 5000 zeros kept the text would pass 6000 characters.
    EXPECT_LT (savedText (harness.processor).length(), 6000) << "a value's long spelling is kept as its number";

    const auto saved = juce::parseXML (savedText (harness.processor));
    ASSERT_NE (saved, nullptr);
    // Root attributes are not carried into the tree, and each child is a PARAM holding only id and
    // value for a real parameter.
    EXPECT_EQ (saved->getNumAttributes(), 0);
    EXPECT_EQ (saved->getNumChildElements(), 102);

    for (auto* child : saved->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_EQ (child->getNumAttributes(), 2) << child->getStringAttribute ("id");
        EXPECT_NE (harness.processor.apvts.getParameter (child->getStringAttribute ("id")), nullptr);
    }
}

TEST_F (HostState, SwitchesAndChoicesComeBackExactlyOnTheirSteps)
{
    auto& processor = harness.processor;
    const auto stepped = steppedParameters (processor);
    // 30 switches and choices in all.
    ASSERT_EQ (stepped.size(), 30u);

    for (size_t i = 0; i < stepped.size(); ++i)
        stepped[i]->setValueNotifyingHost (i % 2 == 0 ? 0.0f : 1.0f);

    // Macro rows may have moved members since: store what the parameters hold now.
    std::vector<float> stored;
    for (auto* parameter : stepped)
        stored.push_back (parameter->getValue());

    juce::MemoryBlock block;
    processor.getStateInformation (block);

    // A host sets each between its steps, reading the same step as stored.
    for (size_t i = 0; i < stepped.size(); ++i)
        stepped[i]->setValueNotifyingHost (betweenSteps (*stepped[i], stored[i]));

    // Shows the off-grid writes did move the first parameter, so the restore has something to
    // undo.
    ASSERT_NE (stepped.front()->getValue(), stored.front());
    restore (block);

    for (size_t i = 0; i < stepped.size(); ++i)
        EXPECT_EQ (stepped[i]->getValue(), stored[i]) << stepped[i]->paramID;
}

TEST_F (HostState, OnlyWholeDecimalNumbersAreValues)
{
    // numberForms pairs each spelling with the plain value it must give, or none when it must be
    // skipped.
    for (const auto& form : orvane::test::hostile::numberForms())
    {
        // Reset before each form so a value accepted for one form cannot carry into the next.
        harness.set ("input.gain", -5.0f);
        restore ("<Orvane><PARAM id=\"input.gain\" value=\"" + juce::String (form.text) + "\"/><PARAM id=\"mix.wet\" value=\"0.25\"/></Orvane>");

        EXPECT_FLOAT_EQ (harness.get ("mix.wet"), 0.25f) << form.what;
        EXPECT_FLOAT_EQ (harness.get ("input.gain"), form.plain.value_or (-5.0f)) << form.what;

        // Nothing of a skipped text is kept for the next save.
        const auto stored = harness.processor.apvts.state.getChildWithProperty ("id", "input.gain").getProperty ("value");
        // The tree's stored value must read as the number, or as -5 for a skipped form, so the
        // next save never writes the skipped text.
        EXPECT_FLOAT_EQ (static_cast<float> (stored), form.plain.value_or (-5.0f)) << form.what << ": " << stored.toString().substring (0, 40);
    }
}
