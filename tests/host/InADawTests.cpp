#include "DawDouble.h"

#include "engine/MacroPresets.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// Long enough for several blocks and for the plug-in's own timers to run more than once.
constexpr int settleMs = 500;

struct ProgramReference
{
    std::map<juce::String, juce::String> pluginValues;
    std::vector<double> shown;
};

// What program P gives: the plug-in's values the moment the host picked it (before any block
// runs), and the values a host shows once it restored that state.
ProgramReference referenceOf (int program)
{
    DawDouble daw (DawDouble::Processing::later);

    // A fresh instance is at program 0 already: the host has to pick another one first.
    if (program == 0)
        daw.pickProgram (1);

    daw.pickProgram (program);
    return { daw.pluginValues(), DawDouble::valuesShownAfterRestoring (daw.componentState()) };
}

::testing::AssertionResult hostShows (const DawDouble& daw, const std::vector<double>& expected, double tolerance = 1.0e-6)
{
    const auto shown = daw.hostValues();

    for (size_t i = 0; i < shown.size() && i < expected.size(); ++i)
        if (std::abs (shown[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure() << "the host shows " << shown[i] << " for " << ParamID::id (static_cast<ParamID::Index> (i))
                                                 << " where the plug-in holds " << expected[i];

    return ::testing::AssertionSuccess();
}

// For a busy machine: the host hears the values with the next block the audio thread runs.
::testing::AssertionResult hostComesToShow (const DawDouble& daw, const std::vector<double>& expected)
{
    for (int attempt = 0; attempt < 200 && ! hostShows (daw, expected); ++attempt)
        DawDouble::waitFor (10);

    return hostShows (daw, expected);
}

::testing::AssertionResult hostShowsWhatThePluginHolds (DawDouble& daw)
{
    return hostShows (daw, DawDouble::valuesShownAfterRestoring (daw.componentState()));
}

void expectRow (const std::map<juce::String, juce::String>& values, MacroPresets::Macro macro, int row)
{
    const juce::String choice (ParamID::id (MacroPresets::choices[static_cast<size_t> (macro)]));
    EXPECT_EQ (values.at (choice).getFloatValue(), static_cast<float> (row)) << choice;

    const auto rowValues = MacroPresets::rowValues (macro, row);
    size_t position = 0;

    for (auto member : MacroPresets::targetsOf (macro))
        EXPECT_NEAR (values.at (ParamID::id (member)).getFloatValue(), rowValues[position++], 1.0e-4f) << choice << " row " << row << ": " << ParamID::id (member);
}
} // namespace

TEST (InADaw, AProgramPickedFromTheHostsListStays)
{
    for (int program = 0; program < 17; ++program)
    {
        SCOPED_TRACE ("program " + std::to_string (program));
        const auto reference = referenceOf (program);

        DawDouble daw;
        ASSERT_TRUE (daw.isLoaded());

        // A switch left between its steps and a level that the program moves.
        daw.setParameter ("delay.reverse", 0.12);
        daw.setParameter ("mix.wet", 0.1);

        if (program == 0)
            daw.pickProgram (1);

        DawDouble::waitFor (100);
        daw.pickProgram (program);
        DawDouble::waitFor (settleMs);

        EXPECT_EQ (daw.pluginValues(), reference.pluginValues);
        EXPECT_TRUE (hostShows (daw, reference.shown));
    }
}

TEST (InADaw, MacroChoicesTheHostMakesStayWithTheirGroups)
{
    DawDouble daw;
    ASSERT_TRUE (daw.isLoaded());
    DawDouble::waitFor (100);

    daw.setParameter ("eq.preset", 0.5);     // "Dark Rhythm"
    daw.setParameter ("master.style", 0.75); // "Wide Cinema"
    daw.setParameter ("delay.mode", 0.25);   // "Ping Pong"
    DawDouble::waitFor (settleMs);

    const auto values = daw.pluginValues();
    expectRow (values, MacroPresets::eq, 3);
    expectRow (values, MacroPresets::masterStyle, 3);
    expectRow (values, MacroPresets::delay, 1);
    EXPECT_TRUE (hostShowsWhatThePluginHolds (daw));

    // A later edit of a member, to the value the host showed before the choice, reaches the plug-in.
    daw.setParameter ("master.saturate", 0.4);
    DawDouble::waitFor (settleMs);
    EXPECT_FLOAT_EQ (daw.pluginValue ("master.saturate"), 0.4f);
    EXPECT_FLOAT_EQ (daw.pluginValue ("master.glue"), 0.15f);
    EXPECT_TRUE (hostShowsWhatThePluginHolds (daw));
}

TEST (InADaw, AnAutomatedMacroChoiceMovesItsGroup)
{
    DawDouble daw;
    ASSERT_TRUE (daw.isLoaded());
    DawDouble::waitFor (100);
    daw.setPlaying (true);

    // "EQ Preset" automated from 0 through 0.5 to 1 over a second, then held at 1 while the
    // transport rolls on: automation is read for every block.
    for (int step = 0; step <= 150; ++step)
    {
        daw.setParameter ("eq.preset", juce::jmin (1.0, step / 100.0));
        DawDouble::waitFor (10);
    }

    daw.setPlaying (false);
    DawDouble::waitFor (100);

    expectRow (daw.pluginValues(), MacroPresets::eq, 6);
    EXPECT_TRUE (hostShowsWhatThePluginHolds (daw));
}

// A project saved after a program and some edits, reopened the way the DAW does it: the
// program through the controller, the saved values queued, the states, then processing.
TEST (InADaw, AProjectReopensWithTheEditsMadeAfterItsProgram)
{
    constexpr int shimmerCathedral = 7;
    const std::array<std::pair<ParamID::Index, double>, 4> edits { { { ParamID::harmonyScale, 3.0 / 9.0 },
                                                                     { ParamID::eqMidGain, 0.8 },
                                                                     { ParamID::spaceDecay, 0.2 },
                                                                     { ParamID::outputGain, 0.35 } } };
    const auto program = referenceOf (shimmerCathedral);

    DawDouble::Project project;
    std::map<juce::String, juce::String> saved;
    {
        DawDouble source;
        ASSERT_TRUE (source.isLoaded());
        DawDouble::waitFor (100);
        source.pickProgram (shimmerCathedral);
        DawDouble::waitFor (settleMs);

        for (const auto& [identifier, value] : edits)
            source.setParameter (ParamID::id (identifier), value);

        DawDouble::waitFor (settleMs);
        project = source.saveProject (shimmerCathedral);
        saved = source.pluginValues();
    }

    // The save holds what the user picked: the program, then the edits.
    for (const auto& [identifier, value] : edits)
        EXPECT_NEAR (project.hostValues[static_cast<size_t> (identifier)], value, 1.0e-6) << ParamID::id (identifier);

    for (const auto& [identifier, value] : program.pluginValues)
        if (std::none_of (edits.begin(), edits.end(), [&identifier] (const auto& edit)
                          { return identifier == ParamID::id (edit.first); }))
            EXPECT_EQ (saved.at (identifier), value) << identifier;

    for (int reopen = 0; reopen < 8; ++reopen)
    {
        SCOPED_TRACE ("reopen " + std::to_string (reopen));
        DawDouble target (DawDouble::Processing::later);
        ASSERT_TRUE (target.isLoaded());
        target.reopen (project);
        target.startProcessing();
        DawDouble::waitFor (settleMs);

        // The plug-in holds exactly what was saved. The host shows it, and what it saved within
        // the DAW's own tolerance: a value the host set between a parameter's steps reads back
        // as the step the plug-in took.
        EXPECT_EQ (target.pluginValues(), saved);
        EXPECT_TRUE (hostShowsWhatThePluginHolds (target));
        EXPECT_TRUE (hostShows (target, project.hostValues, 0.002));

        // The program the project names is the current one: picking it again changes nothing.
        if (reopen == 0)
        {
            target.pickProgram (shimmerCathedral);
            DawDouble::waitFor (settleMs);
            EXPECT_EQ (target.pluginValues(), saved);
            EXPECT_TRUE (hostShowsWhatThePluginHolds (target));
        }
    }
}

// Program changes in quick succession from the host's thread while its audio thread processes
// and the plug-in's own message thread runs its timers: the last program always wins, in the
// plug-in and in what the host shows.
TEST (InADaw, ProgramsChosenInQuickSuccessionEndOnTheLastOne)
{
    std::vector<ProgramReference> references;

    for (int program = 0; program < 17; ++program)
        references.push_back (referenceOf (program));

    DawDouble daw;
    ASSERT_TRUE (daw.isLoaded());
    daw.pickProgram (1);

    juce::Random random (20261214);
    int failures = 0;

    for (int trial = 0; trial < 200 && failures < 5; ++trial)
    {
        const int switches = 1 + random.nextInt (6);
        int program = 0;

        for (int i = 0; i < switches; ++i)
        {
            program = random.nextInt (17);
            daw.pickProgram (program);
            DawDouble::waitFor (random.nextInt (4));
        }

        DawDouble::waitFor (150);

        const auto& expected = references[static_cast<size_t> (program)];
        const bool pluginHoldsIt = daw.pluginValues() == expected.pluginValues;
        const auto hostShowsIt = hostComesToShow (daw, expected.shown);
        EXPECT_TRUE (pluginHoldsIt) << "trial " << trial << ", program " << program;
        EXPECT_TRUE (hostShowsIt) << "trial " << trial << ", program " << program;
        failures += ! (pluginHoldsIt && hostShowsIt);
    }
}
