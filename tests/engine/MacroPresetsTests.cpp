/*
 * Checks the four macro choices, eq.preset, master.style, motion.type and delay.mode, each of
 * which writes a row of values into its member parameters when it changes. allRows gives the
 * expected rows, each test builds its own ProcessorHarness, and HostRecorder listens on the
 * processor to record what a host would see. The tests cover the written values, a gesture per
 * member, how a choice value maps to a row, members set after a choice, and the first write after
 * creation. They also cover MacroAnnouncer's reports, which send values without gestures or edits,
 * writing without allocation, and announcements racing a thread that changes programs.
 */
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include "engine/MacroAnnouncer.h"
#include "engine/MacroPresets.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace
{
struct MacroRow
{
    const char* choice;
    int index;
    // Member ids with the plain values the row must give them.
    std::vector<std::pair<const char*, float>> members;
};

// Every row of the four tables, written out independently of the engine's tables.
const std::vector<MacroRow>& allRows()
{
    static const std::vector<MacroRow> rows {
        { "eq.preset", 0, { { "eq.lowGain", 0.0f }, { "eq.midGain", 0.0f }, { "eq.highGain", 0.0f }, { "eq.presenceGain", 0.0f } } },
        { "eq.preset", 1, { { "eq.lowGain", 3.0f }, { "eq.midGain", 1.5f }, { "eq.highGain", -2.0f }, { "eq.presenceGain", 0.5f } } },
        { "eq.preset", 2, { { "eq.lowGain", -1.5f }, { "eq.midGain", 2.0f }, { "eq.highGain", 4.5f }, { "eq.presenceGain", 3.0f } } },
        { "eq.preset", 3, { { "eq.lowGain", 4.5f }, { "eq.midGain", -2.5f }, { "eq.highGain", -4.0f }, { "eq.presenceGain", -1.0f } } },
        { "eq.preset", 4, { { "eq.lowGain", -2.0f }, { "eq.midGain", 0.0f }, { "eq.highGain", 3.5f }, { "eq.presenceGain", 5.0f } } },
        { "eq.preset", 5, { { "eq.lowGain", 2.5f }, { "eq.midGain", -1.0f }, { "eq.highGain", -2.0f }, { "eq.presenceGain", 1.5f } } },
        { "eq.preset", 6, { { "eq.lowGain", 3.5f }, { "eq.midGain", 0.5f }, { "eq.highGain", 2.5f }, { "eq.presenceGain", 3.0f } } },
        { "master.style", 0, { { "master.saturate", 0.0f }, { "master.glue", 0.0f }, { "master.width", 1.0f } } },
        { "master.style", 1, { { "master.saturate", 0.3f }, { "master.glue", 0.2f }, { "master.width", 1.05f } } },
        { "master.style", 2, { { "master.saturate", 0.45f }, { "master.glue", 0.35f }, { "master.width", 1.1f } } },
        { "master.style", 3, { { "master.saturate", 0.2f }, { "master.glue", 0.15f }, { "master.width", 1.55f } } },
        { "master.style", 4, { { "master.saturate", 0.65f }, { "master.glue", 0.3f }, { "master.width", 0.95f } } },
        { "motion.type", 0, { { "motion.rate", 0.5f }, { "motion.depth", 0.3f } } },
        { "motion.type", 1, { { "motion.rate", 4.0f }, { "motion.depth", 0.5f } } },
        { "motion.type", 2, { { "motion.rate", 2.0f }, { "motion.depth", 0.45f } } },
        { "motion.type", 3, { { "motion.rate", 0.8f }, { "motion.depth", 0.6f } } },
        { "motion.type", 4, { { "motion.rate", 0.3f }, { "motion.depth", 0.4f } } },
        { "delay.mode", 0, { { "delay.time", 375.0f }, { "delay.feedback", 0.45f }, { "delay.tone", 0.55f }, { "delay.ducking", 0.2f }, { "delay.pingPong", 0.0f } } },
        { "delay.mode", 1, { { "delay.time", 420.0f }, { "delay.feedback", 0.55f }, { "delay.tone", 0.5f }, { "delay.ducking", 0.15f }, { "delay.pingPong", 1.0f } } },
        { "delay.mode", 2, { { "delay.time", 280.0f }, { "delay.feedback", 0.4f }, { "delay.tone", 0.6f }, { "delay.ducking", 0.3f }, { "delay.pingPong", 0.0f } } },
        { "delay.mode", 3, { { "delay.time", 650.0f }, { "delay.feedback", 0.65f }, { "delay.tone", 0.45f }, { "delay.ducking", 0.1f }, { "delay.pingPong", 0.0f } } },
        { "delay.mode", 4, { { "delay.time", 500.0f }, { "delay.feedback", 0.5f }, { "delay.tone", 0.65f }, { "delay.ducking", 0.1f }, { "delay.pingPong", 0.0f } } },
    };
    return rows;
}

/** Records what the host would hear: value changes and gestures per parameter index. */
struct HostRecorder : juce::AudioProcessorListener
{
    // Records the index and normalised value; tests attach the recorder only around the step under
    // test.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changes.push_back ({ index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestureBegins.push_back (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { gestureEnds.push_back (index); }

    std::vector<std::pair<int, float>> changes;
    std::vector<int> gestureBegins, gestureEnds;
};
} // namespace

TEST (MacroPresets, EveryRowWritesItsGroup)
{
    for (const auto& row : allRows())
    {
        // A fresh harness per row, so each row starts from the layout defaults.
        ProcessorHarness harness;

        // Start from another entry so that choosing the row is a change.
        harness.set (row.choice, row.index == 0 ? 1.0f : 0.0f);
        harness.set (row.choice, static_cast<float> (row.index));

        for (const auto& [member, expected] : row.members)
            EXPECT_NEAR (harness.get (member), expected, 1.0e-5f) << row.choice << " " << row.index << " " << member;
    }
}

TEST (MacroPresets, EachMemberGetsAGestureOfItsOwn)
{
    ProcessorHarness harness;
    HostRecorder host;
    // The recorder is removed before the checks, so only this one choice change is recorded.
    harness.processor.addListener (&host);

    harness.set ("delay.mode", 3.0f);
    harness.processor.removeListener (&host);

    // Members in the row's order, each with a begin and an end; the two lists are compared
    // separately, so how begins and ends interleave is not pinned.
    const std::vector<int> expected { ParamID::delayTime, ParamID::delayFeedback, ParamID::delayTone, ParamID::delayDucking, ParamID::delayPingPong };
    EXPECT_EQ (host.gestureBegins, expected);
    EXPECT_EQ (host.gestureEnds, expected);
}

TEST (MacroPresets, ChoiceIndexRoundsHalfAwayFromZeroAndClamps)
{
    using namespace MacroPresets;
    // Half rounds away from zero: 2.5 gives 3 and 2.49 gives 2. Values clamp to the table: -3
    // gives 0, eq's last row is 6 so 40 gives 6, and delay's last row is 4.
    EXPECT_EQ (rowIndexFor (eq, 2.5f), 3);
    EXPECT_EQ (rowIndexFor (eq, 2.49f), 2);
    EXPECT_EQ (rowIndexFor (eq, -3.0f), 0);
    EXPECT_EQ (rowIndexFor (eq, 6.0f), 6);
    EXPECT_EQ (rowIndexFor (eq, 40.0f), 6);
    EXPECT_EQ (rowIndexFor (delay, 9.0f), 4);
    // NaN maps to row 0.
    EXPECT_EQ (rowIndexFor (motion, std::numeric_limits<float>::quiet_NaN()), 0);
    // Identifiers match only in their exact case; no match gives count.
    EXPECT_EQ (macroForIdentifier ("Delay.Mode"), count);
    EXPECT_EQ (macroForIdentifier ("master.style"), masterStyle);
}

TEST (MacroPresets, AMemberSetAfterItsChoiceKeepsItsValue)
{
    ProcessorHarness harness;
    // Row 2 writes glue 0.35, then glue alone is set to 0.1; the other members keep row 2.
    harness.set ("master.style", 2.0f);
    harness.set ("master.glue", 0.1f);

    EXPECT_NEAR (harness.get ("master.glue"), 0.1f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("master.saturate"), 0.45f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("master.width"), 1.1f, 1.0e-6f);
}

TEST (MacroPresets, ANewProcessorKeepsTheLayoutDefaultsUntilAChoiceIsSet)
{
    ProcessorHarness harness;
    // Saturate 0.4 matches no master.style row, so these are the layout defaults, not a row.
    EXPECT_NEAR (harness.get ("master.saturate"), 0.4f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("master.glue"), 0.0f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("master.width"), 1.0f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("motion.rate"), 1.0f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("delay.tone"), 0.5f, 1.0e-6f);

    // Choosing 0 first makes the later choice of 1 a change even when 1 is the current style.
    harness.set ("master.style", 0.0f);
    harness.set ("master.style", 1.0f);
    EXPECT_NEAR (harness.get ("master.saturate"), 0.3f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("master.glue"), 0.2f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("master.width"), 1.05f, 1.0e-6f);
}

TEST (MacroPresets, SettingTheCurrentChoiceAgainWritesNothing)
{
    ProcessorHarness harness;
    harness.set ("delay.mode", 1.0f);
    harness.set ("delay.feedback", 0.2f);
    // The same entry again writes no row, so feedback stays at 0.2 rather than row 1's 0.55.
    harness.set ("delay.mode", 1.0f);
    EXPECT_NEAR (harness.get ("delay.feedback"), 0.2f, 1.0e-6f);

    // The first write after creation counts as a change even at the current value.
    ProcessorHarness fresh;
    fresh.set ("delay.mode", 0.0f);
    // 0.55 and 0.2 are row 0's values; a fresh processor's tone is 0.5.
    EXPECT_NEAR (fresh.get ("delay.tone"), 0.55f, 1.0e-6f);
    EXPECT_NEAR (fresh.get ("delay.ducking"), 0.2f, 1.0e-6f);
}

TEST (MacroAnnouncer, ReannouncesTheRequestedGroupsWithoutChangingThem)
{
    ProcessorHarness harness;
    harness.set ("master.style", 2.0f);

    MacroPresets::Writer writer (harness.processor.apvts);
    MacroAnnouncer announcer (writer);
    HostRecorder host;
    harness.processor.addListener (&host);

    // Two requests for one group give one announcement, and the second announcePending has nothing
    // pending, hence exactly three changes.
    announcer.requestAnnouncement (MacroPresets::masterStyle);
    announcer.requestAnnouncement (MacroPresets::masterStyle);
    EXPECT_TRUE (announcer.hasPendingAnnouncements());
    announcer.announcePending();
    EXPECT_FALSE (announcer.hasPendingAnnouncements());
    announcer.announcePending();
    harness.processor.removeListener (&host);

    // A report, not an edit: a host recording touch automation must not write lanes for it.
    const std::vector<int> members { ParamID::masterSaturate, ParamID::masterGlue, ParamID::masterWidth };
    EXPECT_TRUE (host.gestureBegins.empty());
    EXPECT_TRUE (host.gestureEnds.empty());
    ASSERT_EQ (host.changes.size(), 3u);

    for (size_t i = 0; i < members.size(); ++i)
    {
        EXPECT_EQ (host.changes[i].first, members[i]);
        // Each change carries the parameter's current normalised value.
        EXPECT_FLOAT_EQ (host.changes[i].second, harness.processor.getParameters()[members[i]]->getValue());
    }

    // The values the style wrote are still in place after announcing.
    EXPECT_NEAR (harness.get ("master.saturate"), 0.45f, 1.0e-6f);
    EXPECT_NEAR (harness.get ("master.width"), 1.1f, 1.0e-6f);
}

TEST (MacroAnnouncer, ARequestForEveryParameterAnnouncesEachOnceWithoutChangingIt)
{
    ProcessorHarness harness;
    auto& parameters = harness.processor.getParameters();
    MacroPresets::Writer writer (harness.processor.apvts);
    MacroAnnouncer announcer (writer);

    // Every program, and states scattered by a host (switches and choices between their steps too).
    juce::Random random (20260611);

    // The first states are the programs; the last eight set every parameter to a random normalised
    // value, switches and choices off their steps included.
    for (int state = 0; state < harness.processor.getNumPrograms() + 8; ++state)
    {
        if (state < harness.processor.getNumPrograms())
            harness.processor.setCurrentProgram (state);
        else
            for (int i = 0; i < ParamID::count; ++i)
                parameters[i]->setValueNotifyingHost (random.nextFloat());

        std::vector<float> normalised, plain;

        for (int i = 0; i < ParamID::count; ++i)
        {
            normalised.push_back (parameters[i]->getValue());
            plain.push_back (harness.get (ParamID::id (static_cast<ParamID::Index> (i))));
        }

        HostRecorder host;
        harness.processor.addListener (&host);
        // The delay group is requested beside the request for all, yet its members must still be
        // announced only once.
        announcer.requestAnnouncement (MacroPresets::delay);
        announcer.requestAnnouncementOfAll();
        announcer.announcePending();
        EXPECT_FALSE (announcer.hasPendingAnnouncements());
        harness.processor.removeListener (&host);

        // Each parameter once, without a gesture, with the value it holds: the group requested
        // beside it is among them.
        ASSERT_EQ (host.changes.size(), static_cast<size_t> (ParamID::count));
        EXPECT_TRUE (host.gestureBegins.empty());
        EXPECT_TRUE (host.gestureEnds.empty());

        for (int i = 0; i < ParamID::count; ++i)
        {
            const auto slot = static_cast<size_t> (i);
            // Changes come in index order, each carrying exactly the value held before announcing.
            EXPECT_EQ (host.changes[slot], std::make_pair (i, normalised[slot])) << state << " " << ParamID::id (static_cast<ParamID::Index> (i));
            EXPECT_EQ (parameters[i]->getValue(), normalised[slot]) << state << " " << ParamID::id (static_cast<ParamID::Index> (i));
            // Plain values must match too, so announcing moves no parameter, not even a stepped
            // one onto its step.
            EXPECT_EQ (harness.get (ParamID::id (static_cast<ParamID::Index> (i))), plain[slot]) << state << " " << ParamID::id (static_cast<ParamID::Index> (i));
        }
    }
}

TEST (MacroPresets, AnAutomatedChoiceWritesItsGroupWithoutAllocating)
{
    // Under host automation the group is written on the audio thread, between blocks.
    ProcessorHarness harness;
    // Every choice starts at 1, so the first write of 0 below is a change.
    for (auto* choice : { "eq.preset", "master.style", "motion.type", "delay.mode" })
        harness.set (choice, 1.0f);

    auto& parameters = harness.processor.getParameters();
    // Counts allocations only from here, after the setup.
    ScopedAllocationCounter allocations;

    // Forty alternating writes per choice, each of which writes its group.
    for (int change = 0; change < 40; ++change)
        for (auto choice : MacroPresets::choices)
            parameters[choice]->setValueNotifyingHost ((change % 2 == 0) ? 0.0f : 1.0f);

    EXPECT_EQ (allocations.getCount(), 0u);
    // The last write, change 39, is odd and sets 1.0; delay.mode's five entries put normalised 1.0
    // on row 4, whose time is 500.
    EXPECT_NEAR (harness.get ("delay.time"), 500.0f, 1.0e-3f);
}

TEST (MacroAnnouncer, AnnouncingWhileAnotherThreadChoosesProgramsKeepsTheLastProgram)
{
    constexpr int numPrograms = 17;
    std::vector<std::vector<float>> programValues;

    // Reference values for each of the 17 programs, each taken from a fresh processor.
    for (int program = 0; program < numPrograms; ++program)
    {
        ProcessorHarness reference;
        reference.processor.setCurrentProgram (program);
        std::vector<float> values;
        for (auto* parameter : reference.processor.getParameters())
            values.push_back (parameter->getValue());
        programValues.push_back (values);
    }

    ProcessorHarness harness;
    MacroPresets::Writer writer (harness.processor.apvts);
    MacroAnnouncer announcer (writer);
    juce::Random random (20261214);
    int failures = 0;

    // At most 100 rounds, cut short once five mismatched values have been seen so a broken run
    // does not flood the output.
    for (int round = 0; round < 100 && failures < 5; ++round)
    {
        // Three random programs per round; only the last one's values must remain.
        const std::array<int, 3> programs { random.nextInt (numPrograms), random.nextInt (numPrograms), random.nextInt (numPrograms) };
        std::atomic<bool> choosing { true };

        // A host picking programs on its own thread while the announcements go out on another.
        std::thread host ([&]
                          {
            for (const auto program : programs)
                harness.processor.setCurrentProgram (program);
            choosing = false; });

        while (choosing)
        {
            announcer.requestAnnouncementOfAll();
            announcer.announcePending();
        }

        // Joining makes the thread's last setCurrentProgram complete before the values are read.
        host.join();

        // Every parameter must equal the last program's reference exactly, so no announcement may
        // leave behind a value read before a later program change.
        const auto& expected = programValues[static_cast<size_t> (programs.back())];
        for (int i = 0; i < ParamID::count; ++i)
        {
            const auto value = harness.processor.getParameters()[i]->getValue();
            EXPECT_EQ (value, expected[static_cast<size_t> (i)]) << "round " << round << ", program " << programs.back() << ": " << ParamID::id (static_cast<ParamID::Index> (i));
            failures += value != expected[static_cast<size_t> (i)];
        }
    }
}
