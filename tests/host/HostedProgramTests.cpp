#include "HostedPlugin.h"

#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// The host hands queued parameter values and program changes to the plug-in's controller when
// it next saves or restores: saving into a scratch block delivers them at once.
void deliverToController (Hosted& hosted)
{
    juce::MemoryBlock scratch;
    hosted.instance->getStateInformation (scratch);
}

struct ProgramReference
{
    std::map<juce::String, juce::String> pluginValues;
    std::vector<float> hostValues;
};

// What program P gives on a fresh instance: the plug-in's own values, and what a host shows
// once it has read them back from a saved state.
std::array<ProgramReference, 17> referencesOfEveryProgram()
{
    std::array<ProgramReference, 17> references;

    for (int program = 0; program < 17; ++program)
    {
        // Program 0 is already current in a new instance: the host has to pick another first.
        Hosted source;
        source.instance->setCurrentProgram (program == 0 ? 1 : program);
        deliverToController (source);
        source.instance->setCurrentProgram (program);
        deliverToController (source);
        source.processBlock();

        juce::MemoryBlock state;
        source.instance->getStateInformation (state);
        references[static_cast<size_t> (program)].pluginValues = pluginSideValues (*source.instance);

        Hosted restored;
        restored.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        restored.settle();
        references[static_cast<size_t> (program)].hostValues = hostView (*restored.instance);
    }

    return references;
}
} // namespace

// A DAW reopening a project: it picks the project's program again through the controller on
// its own thread, queues its saved values for the processor, restores the component's and then
// the controller's state, and only then starts processing (applying what the plug-in reports).
TEST (HostedPrograms, AProjectReopenedTheWayADawDoesKeepsTheEditsMadeAfterItsProgram)
{
    constexpr int shimmerCathedral = 7;
    const std::array<std::pair<ParamID::Index, float>, 4> edits { { { ParamID::harmonyScale, 3.0f / 9.0f },
                                                                    { ParamID::eqMidGain, 0.8f },
                                                                    { ParamID::spaceDecay, 0.2f },
                                                                    { ParamID::outputGain, 0.35f } } };

    juce::MemoryBlock project;
    std::map<juce::String, juce::String> savedValues;
    std::vector<float> savedView;
    {
        Hosted source;
        ASSERT_NE (source.instance, nullptr);
        source.instance->setCurrentProgram (shimmerCathedral);
        deliverToController (source);
        source.settle();

        for (const auto& [identifier, value] : edits)
            source.parameter (ParamID::id (identifier)).setValueNotifyingHost (value);

        source.settle();
        source.instance->getStateInformation (project);
        savedValues = pluginSideValues (*source.instance);
        savedView = hostView (*source.instance);
    }

    for (const auto& [identifier, value] : edits)
        ASSERT_NEAR (savedView[static_cast<size_t> (identifier)], value, 1.0e-6f) << ParamID::id (identifier);

    // What a host shows once it has read the project's values back from the plug-in.
    std::vector<float> restoredView;
    {
        Hosted plain;
        ASSERT_NE (plain.instance, nullptr);
        plain.instance->setStateInformation (project.getData(), static_cast<int> (project.getSize()));
        plain.settle();
        ASSERT_EQ (pluginSideValues (*plain.instance), savedValues);
        restoredView = hostView (*plain.instance);
    }

    // A host that restores first and then selects the program it remembers changes nothing:
    // the restored state says which program it holds.
    {
        Hosted target;
        ASSERT_NE (target.instance, nullptr);
        target.instance->setStateInformation (project.getData(), static_cast<int> (project.getSize()));
        target.settle();
        EXPECT_EQ (target.instance->getCurrentProgram(), shimmerCathedral);

        target.instance->setCurrentProgram (shimmerCathedral);
        deliverToController (target);
        target.settle();
        EXPECT_EQ (pluginSideValues (*target.instance), savedValues);
    }

    for (int reopen = 0; reopen < 8; ++reopen)
    {
        Hosted target;
        ASSERT_NE (target.instance, nullptr);

        target.instance->setCurrentProgram (shimmerCathedral);
        deliverToController (target);

        for (int i = 0; i < ParamID::count; ++i)
            target.instance->getParameters()[i]->setValueNotifyingHost (savedView[static_cast<size_t> (i)]);

        target.instance->setStateInformation (project.getData(), static_cast<int> (project.getSize()));
        target.settle();
        deliverToController (target);
        target.settle();

        EXPECT_EQ (target.instance->getCurrentProgram(), shimmerCathedral);
        EXPECT_EQ (pluginSideValues (*target.instance), savedValues) << "reopen " << reopen;

        const auto shown = hostView (*target.instance);
        for (int i = 0; i < ParamID::count; ++i)
            EXPECT_EQ (shown[static_cast<size_t> (i)], restoredView[static_cast<size_t> (i)]) << "reopen " << reopen << ": " << ParamID::id (static_cast<ParamID::Index> (i));
    }
}

// A host that takes its time over each edit the plug-in reports from its own thread.
struct UnhurriedHost : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            juce::Thread::sleep (1);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

// Program changes in quick succession from the host's thread, while the plug-in's own message
// thread runs its timers: the last program always wins, in the plug-in and in the host's view.
TEST (HostedPrograms, ProgramsChosenInQuickSuccessionEndOnTheLastOne)
{
    const auto references = referencesOfEveryProgram();

    Hosted hosted;
    ASSERT_NE (hosted.instance, nullptr);
    juce::Random random (20261214);

    UnhurriedHost host;
    hosted.instance->addListener (&host);
    int failures = 0;

    for (int trial = 0; trial < 200 && failures < 5; ++trial)
    {
        const int switches = 1 + random.nextInt (6);
        int program = 0;

        for (int i = 0; i < switches; ++i)
        {
            program = random.nextInt (17);
            hosted.instance->setCurrentProgram (program);
            deliverToController (hosted);
            juce::Thread::sleep (random.nextInt (4));
        }

        juce::Thread::sleep (50);
        hosted.processBlock();
        orvane::test::deliverPendingMessages();

        const auto& expected = references[static_cast<size_t> (program)];
        const bool pluginHoldsIt = pluginSideValues (*hosted.instance) == expected.pluginValues;
        const bool hostShowsIt = eventually ([&]
                                             { return hostView (*hosted.instance) == expected.hostValues; },
                                             hosted);
        EXPECT_TRUE (pluginHoldsIt) << "trial " << trial << ", program " << program;
        EXPECT_TRUE (hostShowsIt) << "trial " << trial << ", program " << program;
        failures += ! (pluginHoldsIt && hostShowsIt);
    }

    hosted.instance->removeListener (&host);
}
