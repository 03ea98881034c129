/*
 * Checks applyPresetXml, which applies a parsed preset document to a processor's parameters, and
 * the table of older parameter identifiers it converts from. A document with a description element
 * is read as a factory text, whose older identifiers go through the legacy table's conversions; a
 * document without one is a user file, whose current identifiers hold plain values, while older
 * identifiers keep their conversion in both. applyPresetXml returns false when no known parameter
 * was set. The tests cover each conversion kind, document shapes and spellings, non-finite values,
 * and how macro choices and their members interact in each kind of document.
 */
#include "support/ProcessorHarness.h"

#include "engine/LegacyParameterIds.h"

#include <gtest/gtest.h>

namespace
{
// Values go in as text, so tests can pass what no number parser should accept.
juce::String param (const juce::String& id, const juce::String& value)
{
    return "<param id=\"" + id + "\" value=\"" + value + "\"/>";
}

// Factory texts describe themselves; user files never do.
std::unique_ptr<juce::XmlElement> factoryText (const juce::String& params)
{
    return juce::parseXML ("<ORVANEFXP><preset name=\"t\"><description>d</description>" + params + "</preset></ORVANEFXP>");
}

std::unique_ptr<juce::XmlElement> userText (const juce::String& params)
{
    return juce::parseXML ("<ORVANEFXP><preset name=\"t\">" + params + "</preset></ORVANEFXP>");
}

struct PresetXml : ::testing::Test
{
    bool apply (const std::unique_ptr<juce::XmlElement>& document)
    {
        // A null document, as parseXML gives for text it cannot parse, counts as a failed apply.
        return document != nullptr && OrvaneProcessor::applyPresetXml (harness.processor.apvts, *document);
    }

    ProcessorHarness harness;
};
} // namespace

TEST (LegacyParameterIds, TableHoldsTheOlderVocabulary)
{
    const auto& table = legacyParameterIds();
    // 92 records, and the oldIds check below shows no old identifier repeats.
    ASSERT_EQ (table.size(), 92u);
    EXPECT_STREQ (table.front().oldId, "input.gain");
    EXPECT_STREQ (table[70].oldId, "motion.depth");
    EXPECT_STREQ (table[71].oldId, "vellspace.dry.x");
    EXPECT_STREQ (table.back().oldId, "vellspace.core.z");

    OrvaneProcessor processor;
    // One counter per LegacyValueKind, indexed by the enum's value; the five counts below add up
    // to 92.
    int counts[5] {};
    int renames = 0;
    juce::StringArray oldIds;

    for (const auto& record : table)
    {
        ++counts[static_cast<int> (record.kind)];
        // A record renames only when its old and new identifiers differ; 14 of them do.
        renames += std::strcmp (record.oldId, record.newId) != 0;
        oldIds.addIfNotAlreadyThere (record.oldId);
        // Every new identifier must name a parameter the processor has.
        EXPECT_NE (processor.apvts.getParameter (record.newId), nullptr) << record.newId;
    }

    EXPECT_EQ (oldIds.size(), 92);
    EXPECT_EQ (renames, 14);
    EXPECT_EQ (counts[static_cast<int> (LegacyValueKind::raw)], 46);
    EXPECT_EQ (counts[static_cast<int> (LegacyValueKind::range)], 19);
    EXPECT_EQ (counts[static_cast<int> (LegacyValueKind::cutoff)], 1);
    EXPECT_EQ (counts[static_cast<int> (LegacyValueKind::toggle)], 16);
    EXPECT_EQ (counts[static_cast<int> (LegacyValueKind::choice)], 10);
}

TEST_F (PresetXml, FactoryTextsConvertByTheLegacyTable)
{
    struct Conversion
    {
        const char* oldId;
        const char* value;
        const char* parameter;
        float expected;
    };

    // The EQ rows map 0 to 1 linearly over -12 to +12 dB: 0.55 gives -12 + 24 * 0.55 = 1.2 dB.
    const Conversion conversions[] {
        { "input.gain", "0.25", "input.gain", -12.0f },
        { "output.gain", "1", "output.gain", 12.0f }, // 24 dB computed, clamped to the range
        { "output.limiter_on", "1", "output.limiter", 1.0f },
        { "filter.cutoff", "0.5", "filter.cutoff", 9040.0f },
        { "filter.resonance", "0.5", "filter.resonance", 9.05f },
        { "filter.env", "0.25", "filter.envAmount", -0.5f },
        { "dual.detune", "0.06", "dual.detune", 3.0f },
        { "dual.delay", "0.5", "dual.delayMs", 15.0f },
        { "delay.time", "0.14", "delay.time", 297.0f }, // 297.2 snapped to whole milliseconds
        { "delay.feedback", "0.25", "delay.feedback", 0.238f },
        { "delay.duck", "0.3", "delay.ducking", 0.3f },
        { "delay.ping_pong", "0.51", "delay.pingPong", 1.0f },
        { "space.decay_time", "0.1", "space.decay", 1.65f },
        { "space.shimmer_height", "0.2", "space.shimmer", 0.2f },
        { "space.shimmer_pan", "0.33", "space.diffusion", 0.33f },
        { "mix.kill_dry", "0", "mix.killDry", 0.0f },
        { "eq.low", "0.5", "eq.lowGain", 0.0f },
        { "eq.mid", "0.75", "eq.midGain", 6.0f },
        { "eq.high", "0.55", "eq.highGain", 1.2f },
        { "eq.presence", "0", "eq.presenceGain", -12.0f },
        { "dynamics.threshold", "1", "dynamics.compThreshold", 0.0f },
        { "dynamics.ratio", "0.5", "dynamics.ratio", 10.5f },
        { "dynamics.attack", "1", "dynamics.attack", 200.0f },
        { "dynamics.release", "0.5", "dynamics.release", 505.0f },
        { "dynamics.makeup", "0.25", "dynamics.makeup", 6.0f },
        { "motion.rate", "0.5", "motion.rate", 5.0f }, // 5.005 snapped to 0.01
        { "harmony.voiceA.interval", "7", "harmony.voiceA.interval", 7.0f },
        { "master.width", "0.55", "master.width", 0.55f }, // raw: a plain width
        { "space.freeze", "0.5", "space.freeze", 0.0f },   // 0.5 itself is off
        { "vellspace.core.y", "0.25", "vellspace.core.y", 0.25f },
    };

    for (const auto& c : conversions)
    {
        // Each row is its own factory document with a single param, checked in plain units within
        // 1e-3.
        ASSERT_TRUE (apply (factoryText (param (c.oldId, c.value)))) << c.oldId;
        EXPECT_NEAR (harness.get (c.parameter), c.expected, 1.0e-3f) << c.oldId << " = " << c.value;
    }
}

TEST_F (PresetXml, CurrentIdentifiersOnlyReachedByRenamesReadAsPlainValues)
{
    // In factory texts, an identifier that is only the new name of a renamed record is read as a
    // plain value, not converted: eq.lowGain 3 stays 3 dB.
    ASSERT_TRUE (apply (factoryText (param ("eq.lowGain", "3") + param ("delay.ducking", "0.4") + param ("output.limiter", "1"))));
    EXPECT_NEAR (harness.get ("eq.lowGain"), 3.0f, 1.0e-5f);
    EXPECT_NEAR (harness.get ("delay.ducking"), 0.4f, 1.0e-5f);
    EXPECT_EQ (harness.get ("output.limiter"), 1.0f);
}

TEST_F (PresetXml, UserFilesReadCurrentIdentifiersAsPlainValues)
{
    // User files hold plain values, so 1200 Hz and 640 ms come through as written.
    ASSERT_TRUE (apply (userText (param ("output.gain", "-3.2") + param ("filter.cutoff", "1200") + param ("delay.time", "640")
                                  + param ("input.gain", "99") + param ("dual.delay", "0.5"))));
    EXPECT_NEAR (harness.get ("output.gain"), -3.2f, 1.0e-5f);
    EXPECT_NEAR (harness.get ("filter.cutoff"), 1200.0f, 1.0e-3f);
    EXPECT_NEAR (harness.get ("delay.time"), 640.0f, 1.0e-3f);
    EXPECT_NEAR (harness.get ("input.gain"), 24.0f, 1.0e-5f);   // clamped to its range
    EXPECT_NEAR (harness.get ("dual.delayMs"), 15.0f, 1.0e-4f); // older identifiers keep their conversion
}

TEST_F (PresetXml, DocumentShapesAndSpellings)
{
    // Param elements straight under the root; tags in any case.
    ASSERT_TRUE (apply (juce::parseXML ("<anything><PARAM id=\"mix.wet\" value=\"0.3\"/></anything>")));
    EXPECT_NEAR (harness.get ("mix.wet"), 0.3f, 1.0e-6f);

    ASSERT_TRUE (apply (juce::parseXML ("<r><PreSet><Param id=\"mix.wet\" value=\"0.4\"/></PreSet></r>")));
    EXPECT_NEAR (harness.get ("mix.wet"), 0.4f, 1.0e-6f);

    // Only the first preset element is read.
    ASSERT_TRUE (apply (juce::parseXML ("<r><preset>" + param ("mix.dry", "0.2") + "</preset><preset>" + param ("mix.dry", "0.9") + "</preset></r>")));
    EXPECT_NEAR (harness.get ("mix.dry"), 0.2f, 1.0e-6f);

    // Attribute names match exactly: "ID" is no identifier, "Value" reads as 0.
    EXPECT_FALSE (apply (userText ("<param ID=\"mix.wet\" value=\"0.9\"/>")));
    // The refused document left mix.wet at 0.4.
    EXPECT_NEAR (harness.get ("mix.wet"), 0.4f, 1.0e-6f);
    ASSERT_TRUE (apply (userText ("<param id=\"mix.wet\" Value=\"0.9\"/>")));
    EXPECT_NEAR (harness.get ("mix.wet"), 0.0f, 1.0e-6f);

    // Nothing known: untouched and false.
    EXPECT_FALSE (apply (userText (param ("no.such", "1") + param ("", "1") + param ("Mix.Wet", "1"))));
    EXPECT_NEAR (harness.get ("mix.wet"), 0.0f, 1.0e-6f);

    // Two identifiers feeding one parameter: the later wins.
    ASSERT_TRUE (apply (factoryText (param ("space.diffusion", "0.2") + param ("space.shimmer_pan", "0.7"))));
    // space.shimmer_pan maps onto space.diffusion, so the later element's 0.7 wins over 0.2.
    EXPECT_NEAR (harness.get ("space.diffusion"), 0.7f, 1.0e-6f);
}

TEST_F (PresetXml, ValuesThatAreNotFiniteAreSkipped)
{
    // Known values are set first, so a skipped entry shows as unchanged.
    harness.set ("mix.wet", 0.3f);
    harness.set ("delay.time", 500.0f);

    // Every entry in both documents is non-finite, 1e40 too, as it exceeds float range, so nothing
    // gets set and apply returns false.
    for (const auto& document : { userText (param ("mix.wet", "nan") + param ("delay.time", "inf")),
                                  factoryText (param ("mix.wet", "-inf") + param ("delay.time", "NaN") + param ("eq.low", "1e40")) })
    {
        EXPECT_FALSE (apply (document));
        EXPECT_NEAR (harness.get ("mix.wet"), 0.3f, 1.0e-6f);
        EXPECT_NEAR (harness.get ("delay.time"), 500.0f, 1.0e-3f);
        // eq.lowGain remains at 0 dB, since eq.low 1e40 was skipped.
        EXPECT_NEAR (harness.get ("eq.lowGain"), 0.0f, 1.0e-6f);
    }
}

TEST_F (PresetXml, FactoryTextsLetAMacroChoiceOverwriteWhatCameBefore)
{
    harness.set ("delay.mode", 0.0f);

    // Mode changed, no time: the time of the mode's row.
    ASSERT_TRUE (apply (factoryText (param ("delay.time", "0.5") + param ("delay.mode", "3") + param ("delay.feedback", "0.5"))));
    EXPECT_NEAR (harness.get ("delay.time"), 650.0f, 1.0e-3f);
    EXPECT_NEAR (harness.get ("delay.feedback"), 0.475f, 1.0e-6f);

    // Time after the mode: its own time.
    ASSERT_TRUE (apply (factoryText (param ("delay.mode", "1") + param ("delay.time", "0.5"))));
    // With the time after the mode, the converted 1010 ms stands; ping-pong comes from mode 1's
    // row, as the document sets none.
    EXPECT_NEAR (harness.get ("delay.time"), 1010.0f, 1.0e-3f);
    EXPECT_EQ (harness.get ("delay.pingPong"), 1.0f);
}

TEST_F (PresetXml, UserFilesKeepEveryStoredValueWhateverTheOrder)
{
    // master.style starts at 1, so loading style 2 is a real change.
    harness.set ("master.style", 1.0f);

    // Members stored before their choice, as a saved state orders them.
    ASSERT_TRUE (apply (userText (param ("master.saturate", "0.9") + param ("master.glue", "0.05") + param ("master.style", "2")
                                  + param ("delay.feedback", "0.1") + param ("delay.mode", "3"))));
    EXPECT_EQ (harness.get ("master.style"), 2.0f);
    EXPECT_NEAR (harness.get ("master.saturate"), 0.9f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("master.glue"), 0.05f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("master.width"), 1.1f, 1.0e-6f); // not stored: the row's
    EXPECT_EQ (harness.get ("delay.mode"), 3.0f);
    EXPECT_NEAR (harness.get ("delay.feedback"), 0.1f, 1.0e-6f);
    // delay.time is not stored, so mode 3's row gives 650 ms, while the stored feedback of 0.1 is
    // kept.
    EXPECT_NEAR (harness.get ("delay.time"), 650.0f, 1.0e-3f);
}
