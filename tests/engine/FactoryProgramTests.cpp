/*
 * Tests the factory programs: their count and names, the embedded XML texts and how resources are
 * looked up, and what loading a program does to the parameters. Loading must set every parameter
 * the text names, reset every one it leaves out to its default, snap values onto their steps, and
 * give the same state whatever came before. Further tests check what the sound and harmony voices
 * become, that the first block after a change is silent, and that the host hears every value once
 * with the next processed block. Most tests drive the processor through ProcessorHarness; a few
 * use the processor directly with helper snapshots of all parameters in ParamID order.
 */
#include "support/AudioTestHelpers.h"
#include "support/ProcessorHarness.h"

#include "OrvaneBinaryData.h"
#include "engine/FactoryPresets.h"
#include "engine/HarmonyEngine.h"
#include "engine/LegacyParameterIds.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// While it lives, it is installed as the current JUCE logger and collects every logged message.
// Its destructor clears the logger, so it must be destroyed before anything that still logs.
struct LogCapture : juce::Logger
{
    LogCapture() { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }

    juce::StringArray lines;
};

// True only when both channels peak at exactly zero.
bool isSilent (const std::pair<std::vector<float>, std::vector<float>>& out)
{
    return TestMeasures::peak (out.first) == 0.0 && TestMeasures::peak (out.second) == 0.0;
}

// What a host's wrapper hears: value reports and gestures, with the thread they came from.
struct HostRecorder : juce::AudioProcessorListener
{
    // Records the parameter index and the normalised value in the order the processor reports
    // them.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back ({ index, value });
    }

    // Whole-processor change notices are ignored; only per-parameter reports and gestures are
    // counted.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestureBegins.push_back (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { gestureEnds.push_back (index); }

    std::vector<std::pair<int, float>> changes;
    std::vector<int> gestureBegins, gestureEnds;
};

// Reads each parameter's plain value, in units such as milliseconds, in ParamID index order, so
// that index i of the result belongs to parameter i.
std::vector<float> plainValues (OrvaneProcessor& processor)
{
    std::vector<float> values;

    for (int i = 0; i < ParamID::count; ++i)
        values.push_back (processor.apvts.getRawParameterValue (ParamID::id (static_cast<ParamID::Index> (i)))->load());

    return values;
}

// Reads each parameter's normalised 0..1 value in ParamID index order; exact comparisons of whole
// states use this form.
std::vector<float> normalisedValues (OrvaneProcessor& processor)
{
    std::vector<float> values;

    for (int i = 0; i < ParamID::count; ++i)
        values.push_back (processor.apvts.getParameter (ParamID::id (static_cast<ParamID::Index> (i)))->getValue());

    return values;
}
} // namespace

TEST (FactoryPrograms, NamesAndCount)
{
    OrvaneProcessor processor;
    // Seventeen programs, indices 0 to 16; out-of-range indices have empty names.
    EXPECT_EQ (processor.getNumPrograms(), 17);
    EXPECT_EQ (processor.getProgramName (0), "001 Vellit Fifths");
    EXPECT_EQ (processor.getProgramName (4), "005 Infinite Freeze");
    EXPECT_EQ (processor.getProgramName (16), "017 Stardust Shimmer");
    EXPECT_EQ (processor.getProgramName (-1), "");
    EXPECT_EQ (processor.getProgramName (17), "");
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Renaming is ignored: the name stays the program's own.
    processor.changeProgramName (3, "Renamed");
    EXPECT_EQ (processor.getProgramName (3), "004 Reverse Vell Delay");
}

TEST (FactoryPrograms, ProgramIndexIsClamped)
{
    OrvaneProcessor processor;
    // Out-of-range indices are clamped into 0..16, and the clamped program really loads: -1 gives
    // program 0, whose mix.wet is 0.65.
    processor.setCurrentProgram (100);
    EXPECT_EQ (processor.getCurrentProgram(), 16);
    processor.setCurrentProgram (17);
    EXPECT_EQ (processor.getCurrentProgram(), 16);
    processor.setCurrentProgram (-1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_NEAR (processor.apvts.getRawParameterValue ("mix.wet")->load(), 0.65f, 1.0e-6f);
}

TEST (FactoryPrograms, EveryTextIsADescribedDocumentInTheOlderVocabulary)
{
    // These are ids of the older vocabulary (mix.kill_dry, space.decay_time, eq.low), not the
    // current ids such as mix.killDry; each text must name them all.
    const juce::StringArray alwaysSet { "harmony.enabled", "dual.enabled", "delay.enabled", "space.enabled", "motion.enabled", "dynamics.enabled", "eq.enabled", "master.enabled", "mix.wet", "mix.dry", "mix.kill_dry", "mix.harmony", "mix.space", "space.decay_time", "space.size", "space.shimmer_height", "space.modDepth", "eq.low", "eq.mid", "eq.high", "eq.presence", "master.saturate", "master.width" };
    juce::StringArray everyIdentifier;

    for (int program = 0; program < FactoryPresets::count; ++program)
    {
        int size = 0;
        // The resource is found through the identifier table, and its size in bytes is written
        // back.
        ASSERT_NE (BinaryData::getNamedResource (FactoryPresets::resourceIdentifiers[static_cast<size_t> (program)], size), nullptr);
        EXPECT_GE (size, 2500);
        EXPECT_LE (size, 3400);

        const auto text = FactoryPresets::loadFactoryPresetXml (program);
        ASSERT_NE (text, nullptr) << program;
        EXPECT_EQ (text->getTagName(), "ORVANEFXP");

        const auto* preset = text->getChildByName ("preset");
        ASSERT_NE (preset, nullptr);
        ASSERT_NE (preset->getChildByName ("description"), nullptr);
        const auto description = preset->getChildByName ("description")->getAllSubText();
        const auto isAtmospheric = program == 4 || program == 7 || program == 16;
        // Only programs 4, 7 and 16 have descriptions that open with the Atmospheric prefix.
        EXPECT_EQ (description.startsWith (juce::CharPointer_UTF8 ("Atmospheric \xe2\x80\x94")), isAtmospheric) << description;

        juce::StringArray ids;
        for (auto* param : preset->getChildWithTagNameIterator ("param"))
        {
            const auto id = param->getStringAttribute ("id");
            // Every id in a text must be known to findLegacyParameterId.
            EXPECT_NE (findLegacyParameterId (id), nullptr) << id;
            // addIfNotAlreadyThere returns false for a repeated id, so an id that appears twice in
            // one program fails here.
            EXPECT_TRUE (ids.addIfNotAlreadyThere (id)) << "twice: " << id;
            everyIdentifier.addIfNotAlreadyThere (id);

            const auto value = param->getStringAttribute ("value");
            // Only digits and dots are allowed, so no value carries a minus sign or an exponent.
            EXPECT_TRUE (value.containsOnly ("0123456789.")) << id << "=" << value;
        }

        for (const auto& id : alwaysSet)
            EXPECT_TRUE (ids.contains (id)) << program << " lacks " << id;

        // Every sphere position from dryX to coreZ must be named by its current id; the loop
        // relies on those indices being contiguous.
        for (int i = ParamID::dryX; i <= ParamID::coreZ; ++i)
            EXPECT_TRUE (ids.contains (ParamID::id (static_cast<ParamID::Index> (i))));

        // The macro choices come before the values they would otherwise overwrite.
        for (auto* later : { "delay.time", "delay.feedback", "delay.tone", "delay.width", "delay.duck" })
        {
            // The order only matters when a text names both the mode and the later value.
            if (ids.contains ("delay.mode") && ids.contains (later))
            {
                EXPECT_LT (ids.indexOf ("delay.mode"), ids.indexOf (later)) << program;
            }
        }

        EXPECT_FALSE (ids.contains ("delay.ping_pong"));
        // getChildByAttribute is dereferenced without a check, which the alwaysSet loop above
        // backs for mix.kill_dry.
        EXPECT_EQ (preset->getChildByAttribute ("id", "mix.kill_dry")->getStringAttribute ("value"), "0");
    }

    // All the programs together name 83 distinct ids.
    EXPECT_EQ (everyIdentifier.size(), 83);

    const auto first = FactoryPresets::loadFactoryPresetXml (0);
    EXPECT_EQ (first->getChildByName ("preset")->getStringAttribute ("name"), "Vellit Fifths");
    EXPECT_EQ (first->getChildByName ("preset")->getChildByName ("description")->getAllSubText(),
               juce::CharPointer_UTF8 ("Daily driver \xe2\x80\x94 gentle fifth harmony with a tiny dreamy room. Transparent enough to play fast lines or chord work without smearing."));
}

TEST (FactoryPrograms, ResourcesAreFoundByIdentifierOnly)
{
    int size = -1;
    // Empty, null and unknown identifiers give nullptr and reset the size to 0, overwriting the -1
    // set before.
    EXPECT_EQ (BinaryData::getNamedResource ("", size), nullptr);
    EXPECT_EQ (size, 0);
    size = -1;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
    size = -1;
    EXPECT_EQ (BinaryData::getNamedResource ("_018_None_xml", size), nullptr);
    EXPECT_EQ (size, 0);

    const auto* first = BinaryData::getNamedResource ("_001_Vellit_Fifths_xml", size);
    ASSERT_NE (first, nullptr);
    // The text is read as exactly size bytes of UTF-8.
    EXPECT_TRUE (juce::String::fromUTF8 (first, size).contains ("<preset name=\"Vellit Fifths\">"));

    EXPECT_EQ (FactoryPresets::loadFactoryPresetXml (-1), nullptr);
    EXPECT_EQ (FactoryPresets::loadFactoryPresetXml (17), nullptr);
}

TEST (FactoryPrograms, ProgramZeroSetsItsValues)
{
    ProcessorHarness harness;
    LogCapture log;
    harness.processor.setCurrentProgram (0);

    // Exactly one log line comes from a program load, and it carries the program's numbered name.
    ASSERT_EQ (log.lines.size(), 1);
    EXPECT_EQ (log.lines[0], "Preset loaded: 001 Vellit Fifths");

    // Expected values are plain values under current ids, such as mix.killDry for the text's
    // mix.kill_dry.
    const std::vector<std::pair<const char*, float>> expected {
        { "harmony.enabled", 1.0f },
        { "dual.enabled", 1.0f },
        { "delay.enabled", 1.0f },
        { "space.enabled", 1.0f },
        { "motion.enabled", 0.0f },
        { "dynamics.enabled", 1.0f },
        { "eq.enabled", 1.0f },
        { "master.enabled", 1.0f },
        { "mix.wet", 0.65f },
        { "mix.dry", 0.75f },
        { "mix.killDry", 0.0f },
        { "mix.harmony", 0.45f },
        { "mix.space", 0.22f },
        { "harmony.key", 0.0f },
        { "harmony.scale", 0.0f },
        { "harmony.voiceA.interval", 7.0f },
        { "harmony.voiceA.level", 0.55f },
        { "harmony.voiceB.interval", 9.0f },
        { "harmony.voiceB.level", 0.35f },
        { "harmony.spread", 0.45f },
        { "harmony.humanize", 0.18f },
        { "harmony.formant", 0.55f },
        { "dual.detune", 3.0f },
        { "dual.width", 0.35f },
        { "dual.delayMs", 5.4f },
        { "delay.mode", 0.0f },
        { "delay.time", 297.0f },
        { "delay.feedback", 0.237f },
        { "delay.tone", 0.6f },
        { "delay.width", 0.45f },
        { "space.decay", 1.48f },
        { "space.size", 0.45f },
        { "space.diffusion", 0.55f },
        { "space.shimmer", 0.1f },
        { "space.modDepth", 0.15f },
        { "eq.lowGain", 0.0f },
        { "eq.midGain", 0.0f },
        { "eq.highGain", 1.2f },
        { "eq.presenceGain", 1.2f },
        { "master.saturate", 0.18f },
        { "master.width", 0.55f },
        { "vellspace.dry.x", 0.5f },
        { "vellspace.dry.y", 0.15f },
        { "vellspace.dry.z", 0.5f },
        { "vellspace.voiceA.x", 0.22f },
        { "vellspace.voiceA.y", 0.55f },
        { "vellspace.voiceA.z", 0.5f },
        { "vellspace.voiceB.x", 0.78f },
        { "vellspace.voiceB.y", 0.55f },
        { "vellspace.voiceB.z", 0.5f },
        { "vellspace.dual.x", 0.5f },
        { "vellspace.dual.y", 0.35f },
        { "vellspace.dual.z", 0.5f },
        { "vellspace.delay.x", 0.68f },
        { "vellspace.delay.y", 0.72f },
        { "vellspace.delay.z", 0.5f },
        { "vellspace.shimmer.x", 0.32f },
        { "vellspace.shimmer.y", 0.82f },
        { "vellspace.shimmer.z", 0.5f },
        { "vellspace.core.x", 0.5f },
        { "vellspace.core.y", 0.5f },
        { "vellspace.core.z", 0.5f },
    };

    // Plain values after snapping to each parameter's step: 297.2 ms to 297, 0.2375 to 0.237, 1.4775 s to 1.48.
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (harness.get (id), value, 1.0e-4f) << id;

    // Parameters the text does not name have their defaults.
    EXPECT_NEAR (harness.get ("output.gain"), -3.2f, 1.0e-5f);
    // output.gain and filter.cutoff are not named by the text, so they take their defaults.
    EXPECT_NEAR (harness.get ("filter.cutoff"), 6000.0f, 1.0e-3f);
}

TEST (FactoryPrograms, EveryParameterAProgramDoesNotNameTakesItsDefault)
{
    ProcessorHarness harness;
    // Each value set here differs from what program 1 gives, so every check below shows that the
    // load overwrote it, bypass and master.glue included.
    harness.set ("harmony.voiceA.interval", 2.0f);
    harness.set ("harmony.voiceB.level", 0.123f);
    harness.set ("output.gain", 6.0f);
    harness.set ("filter.cutoff", 200.0f);
    harness.set ("master.glue", 0.7f);
    harness.set ("bypass", 1.0f);

    harness.processor.setCurrentProgram (1);
    EXPECT_EQ (harness.get ("harmony.enabled"), 0.0f);
    EXPECT_EQ (harness.get ("harmony.voiceA.interval"), 5.0f);
    EXPECT_NEAR (harness.get ("harmony.voiceB.level"), 0.5f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("output.gain"), -3.2f, 1.0e-5f);
    EXPECT_NEAR (harness.get ("filter.cutoff"), 6000.0f, 1.0e-3f);
    EXPECT_EQ (harness.get ("master.glue"), 0.0f);
    EXPECT_EQ (harness.get ("bypass"), 0.0f);
}

TEST (FactoryPrograms, AProgramGivesTheSameValuesWhateverCameBefore)
{
    // The reference for each program is the state it gives when loaded into a fresh processor.
    std::vector<std::vector<float>> fromDefaults;

    for (int program = 0; program < FactoryPresets::count; ++program)
    {
        OrvaneProcessor fresh;
        fresh.setCurrentProgram (program);
        fromDefaults.push_back (normalisedValues (fresh));
    }

    // Every other program before it, a program's own text again after edits, and states
    // scattered by a host (switches and choices between their steps too).
    OrvaneProcessor processor;
    // A fixed seed makes a failing scattered state reproducible.
    juce::Random random (20261213);

    for (int program = 0; program < FactoryPresets::count; ++program)
    {
        // Values of before from -3 to -1 give three scattered states; 0 to 16 load every program
        // first, the target program itself included.
        for (int before = -3; before < FactoryPresets::count; ++before)
        {
            if (before >= 0)
            {
                processor.setCurrentProgram (before);
            }
            else
            {
                // Random normalised values often fall between the steps of switches and choices,
                // which the load must still resolve exactly.
                for (auto* parameter : processor.getParameters())
                    parameter->setValueNotifyingHost (random.nextFloat());
            }

            processor.setCurrentProgram (program);
            const auto values = normalisedValues (processor);
            juce::StringArray differing;

            // Normalised values must match exactly; every id that differs is listed in the failure
            // message.
            for (int i = 0; i < ParamID::count; ++i)
                if (values[static_cast<size_t> (i)] != fromDefaults[static_cast<size_t> (program)][static_cast<size_t> (i)])
                    differing.add (ParamID::id (static_cast<ParamID::Index> (i)));

            EXPECT_TRUE (differing.isEmpty()) << processor.getProgramName (program) << " after "
                                              << (before >= 0 ? processor.getProgramName (before) : juce::String ("a scattered state"))
                                              << ": " << differing.joinIntoString (", ");
        }
    }
}

TEST (FactoryPrograms, NothingOfTheProgramBeforeLeaksIntoTheNext)
{
    struct Expectation
    {
        int before, program;
        const char* id;
        float value;
    };

    // Each row gives the program loaded first, the program loaded second, and one value the second
    // load must produce.
    const Expectation expectations[] {
        // "005 Infinite Freeze" froze the space, "013" and "014" synced the delay.
        { 4, 0, "space.freeze", 0.0f },
        { 12, 0, "delay.sync", 0.0f },
        { 13, 0, "delay.sync", 0.0f },
        { 13, 0, "delay.division", 5.0f },
        { 13, 0, "delay.time", 297.0f },
        // The mode's row when the mode stays: ducking and ping-pong are the row's, reverse the default.
        { 3, 0, "delay.mode", 0.0f },
        { 3, 0, "delay.ducking", 0.2f },
        { 3, 0, "delay.pingPong", 0.0f },
        { 3, 0, "delay.reverse", 0.0f },
        { 0, 0, "delay.ducking", 0.2f },
        { 11, 11, "delay.pingPong", 1.0f },
        { 11, 11, "delay.ducking", 0.15f },
        // Key, scale and filter of "012 Neon Phrygian", drift of "002", harmony of "001".
        { 11, 2, "harmony.key", 0.0f },
        { 11, 2, "harmony.scale", 0.0f },
        { 11, 0, "filter.type", 1.0f },
        { 11, 0, "filter.cutoff", 6000.0f },
        { 1, 0, "dual.drift", 0.2f },
        { 0, 1, "harmony.voiceA.interval", 5.0f },
        { 9, 0, "motion.type", 0.0f },
        { 9, 0, "motion.rate", 1.0f },
        { 9, 0, "motion.target", 2.0f },
        { 6, 0, "dynamics.compThreshold", -24.0f },
    };

    for (const auto& e : expectations)
    {
        ProcessorHarness harness;
        harness.processor.setCurrentProgram (e.before);

        // Edits by hand in between; the program's own text must undo them.
        harness.set ("delay.ducking", 0.9f);
        // Inverts whatever ping-pong value the first program left, so the second load must set it
        // explicitly rather than inherit it.
        harness.set ("delay.pingPong", 1.0f - harness.get ("delay.pingPong"));

        harness.processor.setCurrentProgram (e.program);
        EXPECT_NEAR (harness.get (e.id), e.value, 1.0e-4f) << harness.processor.getProgramName (e.program) << " after "
                                                           << harness.processor.getProgramName (e.before) << ": " << e.id;
    }
}

TEST (FactoryPrograms, ProgramZeroSoundsTheSameAfterAFrozenOrSyncedProgram)
{
    constexpr double sampleRate = 48000.0;
    // Half a second of noise, padded with silence to 6.5 s.
    const auto burst = TestSignals::noise (static_cast<int> (sampleRate / 2), 0.5f);
    auto input = burst;
    input.resize (static_cast<size_t> (sampleRate * 6.5), 0.0f);

    auto renderProgramZeroAfter = [&] (std::optional<int> before)
    {
        ProcessorHarness harness (sampleRate);
        // A tempo of 120 BPM gives the synced delays of programs 12 and 13 a defined time.
        harness.setHostTempo (120.0);

        if (before.has_value())
        {
            harness.processor.setCurrentProgram (*before);
            // Running the burst under the earlier program fills its delay and reverb, and freezes
            // the space for program 4, before the switch.
            harness.run (burst);
        }

        harness.processor.setCurrentProgram (0);
        return harness.run (input);
    };

    const auto fromDefaults = renderProgramZeroAfter (std::nullopt);

    // Its own tail has died away in the last second: 6 s after the burst.
    const auto lastSecond = static_cast<int> (sampleRate * 5.5);
    // Guards the test: program 0 must actually pass sound over the burst's length, otherwise the
    // comparisons below would be trivial.
    ASSERT_GT (TestMeasures::toDecibels (TestMeasures::rms (fromDefaults.first.data(), static_cast<int> (burst.size()))), -30.0);
    // From 5.5 s onward program 0's tail must be below -90 dB.
    EXPECT_LT (TestMeasures::toDecibels (TestMeasures::rms (fromDefaults.first, lastSecond)), -90.0);

    for (const int before : { 4, 12, 13 })
    {
        const auto after = renderProgramZeroAfter (before);
        EXPECT_LT (TestMeasures::toDecibels (TestMeasures::rms (after.first, lastSecond)), -90.0) << "after " << before;

        double largestDifference = 0.0;
        for (size_t i = 0; i < input.size(); ++i)
            largestDifference = std::max ({ largestDifference,
                                            static_cast<double> (std::abs (after.first[i] - fromDefaults.first[i])),
                                            static_cast<double> (std::abs (after.second[i] - fromDefaults.second[i])) });

        // Every sample of both channels must be identical, so no frozen, synced or buffered state
        // from the earlier program may survive the change.
        EXPECT_EQ (largestDifference, 0.0) << "after " << before;
    }
}

TEST (FactoryPrograms, ReverseProgramWritesTheReverseRowThenItsOwnValues)
{
    ProcessorHarness harness;
    harness.set ("delay.mode", 1.0f); // ping-pong on
    // Moving the mode to 1 (marked as ping-pong on) and back before loading program 3 tests that
    // the program's own values win over whatever those mode changes left.
    harness.set ("delay.mode", 0.0f);
    harness.processor.setCurrentProgram (3);

    const auto text = FactoryPresets::loadFactoryPresetXml (3);
    ASSERT_NE (text, nullptr);
    const auto* preset = text->getChildByName ("preset");
    ASSERT_NE (preset, nullptr);
    auto textValue = [preset] (const char* id)
    { return static_cast<float> (preset->getChildByAttribute ("id", id)->getDoubleAttribute ("value")); };

    // Program 3 ends in mode 3 with reverse on and ping-pong off.
    EXPECT_EQ (harness.get ("delay.mode"), 3.0f);
    EXPECT_EQ (harness.get ("delay.reverse"), 1.0f);
    EXPECT_EQ (harness.get ("delay.pingPong"), 0.0f);
    // The text holds delay.time normalised: plain is 20 + t x 1980 ms, rounded; t = 0.14 gives
    // 297.2, which becomes 297.
    EXPECT_NEAR (harness.get ("delay.time"), std::round (20.0f + textValue ("delay.time") * 1980.0f), 1.0f);
    // The text's feedback is scaled by 0.95, so 0.25 would give 0.2375.
    EXPECT_NEAR (harness.get ("delay.feedback"), textValue ("delay.feedback") * 0.95f, 1.0e-3f);
    EXPECT_NEAR (harness.get ("delay.tone"), textValue ("delay.tone"), 1.0e-6f);
    // The text's delay.duck maps to delay.ducking without scaling.
    EXPECT_NEAR (harness.get ("delay.ducking"), textValue ("delay.duck"), 1.0e-6f);
}

TEST (FactoryPrograms, ChoicesBehindTheDescriptions)
{
    struct Expectation
    {
        int program;
        const char* id;
        float value;
    };

    // Each row pairs a program with the choice index, or switch value, that its description
    // implies; the checks use exact equality.
    const Expectation expectations[] {
        { 8, "harmony.key", 9.0f },
        { 8, "harmony.scale", 8.0f },
        { 8, "delay.division", 2.0f },
        { 8, "delay.sync", 1.0f },
        { 12, "delay.division", 4.0f },
        { 13, "delay.division", 2.0f },
        { 11, "harmony.key", 4.0f },
        { 11, "harmony.scale", 5.0f },
        { 11, "filter.type", 0.0f },
        { 11, "delay.mode", 1.0f },
        { 11, "delay.pingPong", 1.0f },
        { 9, "filter.type", 2.0f },
        { 9, "motion.type", 0.0f },
        { 9, "motion.target", 5.0f },
        { 9, "motion.enabled", 1.0f },
        { 4, "space.freeze", 1.0f },
        { 5, "delay.enabled", 0.0f },
        { 10, "harmony.enabled", 0.0f },
    };

    for (const auto& e : expectations)
    {
        ProcessorHarness harness;
        harness.processor.setCurrentProgram (e.program);
        EXPECT_EQ (harness.get (e.id), e.value) << harness.processor.getProgramName (e.program) << " " << e.id;
    }
}

TEST (FactoryPrograms, HarmonyVoicesPlayWhatTheDescriptionsPromise)
{
    struct Voicing
    {
        int program;
        const char* promise;                        // words of the description
        // Expected voice A and voice B offsets from the input in semitones; nullopt means the
        // program must switch harmony off.
        std::optional<std::pair<int, int>> snapped; // voice A and B in semitones; none: harmony off
        int key, scale;
    };

    // Key and scale are the text's where it names them, else C major.
    const Voicing voicings[] {
        { 0, "gentle fifth harmony", std::pair { 5, 12 }, 0, 0 }, // voice A a fifth below voice B
        { 1, "No harmony", std::nullopt, 0, 0 },
        { 2, "major thirds", std::pair { 4, 7 }, 0, 0 }, // a major third, stacked in thirds
        { 3, "reverse-delay effect", std::nullopt, 0, 0 },
        { 4, "choir harmony", std::pair { 5, 12 }, 0, 0 },
        { 5, "natural voice", std::nullopt, 0, 0 },
        { 6, "almost-dry rhythm tone", std::nullopt, 0, 0 },
        { 7, "cathedral reverb with shimmer", std::pair { 12, 7 }, 0, 0 },
        { 8, "A-minor pentatonic harmony", std::pair { 3, 4 }, 9, 8 }, // A blues: both notes of the scale
        { 9, "slowly evolving stereo width", std::pair { 5, -12 }, 0, 0 },
        { 10, "Pure thickening", std::nullopt, 0, 0 },
        { 11, "exotic Phrygian harmony", std::pair { 2, -12 }, 4, 5 },
        { 12, "sustained singing lead", std::nullopt, 0, 0 },
        { 13, "bright clean lead", std::nullopt, 0, 0 },
        { 14, "tape-style atmospheric lead", std::nullopt, 0, 0 },
        { 15, "tight rhythm doubler", std::nullopt, 0, 0 },
        { 16, "dreamy shimmer pad", std::pair { 12, 5 }, 0, 0 },
    };

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // A 300 Hz sine of 48 blocks of 512 samples, 24576 in all, so every copy below reads a whole
    // block.
    const auto input = TestSignals::sine (300.0, sampleRate, 48 * blockSize, 0.5f);

    for (const auto& v : voicings)
    {
        const auto name = FactoryPresets::names[static_cast<size_t> (v.program)];
        const auto text = FactoryPresets::loadFactoryPresetXml (v.program);
        ASSERT_NE (text, nullptr);
        EXPECT_TRUE (text->getChildByName ("preset")->getChildByName ("description")->getAllSubText().contains (v.promise)) << name;

        ProcessorHarness harness (sampleRate);
        harness.processor.setCurrentProgram (v.program);
        // harmony.enabled must match whether the row expects voices.
        EXPECT_EQ (harness.get ("harmony.enabled"), v.snapped.has_value() ? 1.0f : 0.0f) << name;

        if (! v.snapped.has_value())
            continue;

        HarmonyParams params;
        // The plain values are truncated to int, which is exact because choices sit on whole
        // steps.
        params.key = static_cast<int32_t> (harness.get ("harmony.key"));
        params.scale = static_cast<int32_t> (harness.get ("harmony.scale"));
        params.intervalIndexA = static_cast<int32_t> (harness.get ("harmony.voiceA.interval"));
        params.intervalIndexB = static_cast<int32_t> (harness.get ("harmony.voiceB.interval"));
        // Full levels keep both voices loud enough for the frequency measurement.
        params.levelA = params.levelB = 1.0f;
        EXPECT_EQ (params.key, v.key) << name;
        EXPECT_EQ (params.scale, v.scale) << name;

        // The voices as they sound.
        HarmonyEngine harmony;
        harmony.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), 2 });
        // The input is mono; voice A is taken from channel 0 of its output and voice B from
        // channel 1 of its output.
        juce::AudioBuffer<float> block (1, blockSize), voiceA (2, blockSize), voiceB (2, blockSize);
        std::vector<float> outA, outB;

        for (size_t start = 0; start < input.size(); start += blockSize)
        {
            block.copyFrom (0, 0, input.data() + start, blockSize);
            harmony.process (block, voiceA, voiceB, params);
            outA.insert (outA.end(), voiceA.getReadPointer (0), voiceA.getReadPointer (0) + blockSize);
            outB.insert (outB.end(), voiceB.getReadPointer (1), voiceB.getReadPointer (1) + blockSize);
        }

        // Cents are divided by 100 to give semitones; for example, 600 Hz against 300 Hz gives 12,
        // and the 0.001 tolerance is a tenth of a cent.
        const auto semitonesOf = [&] (const std::vector<float>& voice)
        { return TestMeasures::centsBetween (TestMeasures::toneFrequency (voice, sampleRate, 8192), 300.0) / 100.0; };

        EXPECT_NEAR (semitonesOf (outA), v.snapped->first, 0.001) << name << ", voice A";
        EXPECT_NEAR (semitonesOf (outB), v.snapped->second, 0.001) << name << ", voice B";
    }
}

TEST (FactoryPrograms, AProgramChangeSilencesOneBlock)
{
    ProcessorHarness harness;
    // Prepares the dry rig so that the first block is known to pass sound.
    harness.makeDryRig();
    const auto noise = TestSignals::noise (harness.blockSize, 0.5f);
    ASSERT_FALSE (isSilent (harness.run (noise)));

    harness.processor.setCurrentProgram (5);
    // The program load overwrote the rig's settings, so the rig is set up again and only the
    // change itself can silence the next block.
    harness.makeDryRig();
    // The first block after the change is silent, and the one after it is not.
    EXPECT_TRUE (isSilent (harness.run (noise)));
    EXPECT_FALSE (isSilent (harness.run (noise)));
}

TEST (FactoryPrograms, SwitchesAndChoicesTheProgramNamesLandExactlyOnTheirSteps)
{
    ProcessorHarness harness;
    auto& state = harness.processor.apvts;
    // Loads program 0 first, so the stored values below are program 0's values on their steps.
    harness.processor.setCurrentProgram (0);

    // The switches and choices of program 0, set between their steps as a host may leave them.
    const std::pair<const char*, float> between[] {
        { "harmony.enabled", 0.56f },
        { "motion.enabled", 0.12f },
        { "mix.killDry", 0.12f },
        { "eq.enabled", 0.56f },
        { "harmony.voiceA.interval", 0.75f },
        { "delay.mode", 0.05f }
    };

    std::vector<float> stored;
    for (const auto& [id, value] : between)
    {
        // Stores each on-step value, then leaves the parameter between steps, for example 0.56 for
        // a switch.
        stored.push_back (state.getParameter (id)->getValue());
        state.getParameter (id)->setValueNotifyingHost (value);
    }

    harness.processor.setCurrentProgram (0);

    for (size_t i = 0; i < std::size (between); ++i)
        EXPECT_EQ (state.getParameter (between[i].first)->getValue(), stored[i]) << between[i].first;
}

TEST (FactoryPrograms, EveryValueAProgramWroteIsReportedAgainWithTheNextBlock)
{
    // A host that picked the program from its own thread hears the writes only as the output
    // of a block; one left over from an earlier program must not be the last it hears.
    OrvaneProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    // A value left between steps by the host, which program 2 must snap; its final value is
    // checked at the end.
    processor.apvts.getParameter ("delay.reverse")->setValueNotifyingHost (0.12f);
    processor.setCurrentProgram (2);

    // Snapshots taken after the program load but before any block; the reports must carry these
    // values.
    const auto plainBefore = plainValues (processor);
    const auto normalisedBefore = normalisedValues (processor);
    HostRecorder host;
    // The listener is attached only after the load, so it records only what processBlock reports.
    processor.addListener (&host);

    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;

    // Once, with the first block, and no more.
    for (int i = 0; i < 3; ++i)
    {
        block.clear();
        processor.processBlock (block, midi);
    }

    processor.removeListener (&host);

    // Reports, not edits: no gesture that a host recording automation would write.
    EXPECT_TRUE (host.gestureBegins.empty());
    EXPECT_TRUE (host.gestureEnds.empty());
    // Across three blocks there are exactly ParamID::count reports, one per parameter, so nothing
    // is reported twice.
    ASSERT_EQ (host.changes.size(), static_cast<size_t> (ParamID::count));

    // Reports come in index order, each carrying the snapshot's normalised value.
    for (int i = 0; i < ParamID::count; ++i)
        EXPECT_EQ (host.changes[static_cast<size_t> (i)], std::make_pair (i, normalisedBefore[static_cast<size_t> (i)])) << ParamID::id (static_cast<ParamID::Index> (i));

    // Reporting changes nothing.
    EXPECT_EQ (plainValues (processor), plainBefore);
    EXPECT_EQ (normalisedValues (processor), normalisedBefore);
    // Program 2 snapped the earlier 0.12 of delay.reverse to 0.
    EXPECT_EQ (normalisedBefore[ParamID::delayReverse], 0.0f);
}
