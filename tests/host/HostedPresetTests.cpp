#include "HostedPlugin.h"

#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <functional>

TEST (HostedPresets, AFreshInstanceRestoresEveryValueTheHostSaved)
{
    Hosted source;
    ASSERT_NE (source.instance, nullptr);

    const auto& parameters = source.instance->getParameters();
    for (int i = 0; i < ParamID::count - 1; ++i) // all but bypass, so that audio keeps running
        parameters[i]->setValueNotifyingHost (std::fmod (0.173f + 0.389f * static_cast<float> (i), 1.0f));

    // A member unlike its macro row, set after the macro was chosen.
    source.parameter ("master.saturate").setValueNotifyingHost (0.9f);
    source.settle();

    const auto saved = pluginSideValues (*source.instance);
    ASSERT_EQ (saved.size(), 102u);
    juce::MemoryBlock state;
    source.instance->getStateInformation (state);

    Hosted target;
    ASSERT_NE (target.instance, nullptr);
    const auto defaults = pluginSideValues (*target.instance);
    target.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    target.settle();

    const auto restored = pluginSideValues (*target.instance);
    ASSERT_EQ (restored.size(), 102u);
    int changedFromDefault = 0;

    for (int i = 0; i < ParamID::count; ++i)
    {
        const juce::String id (ParamID::id (static_cast<ParamID::Index> (i)));
        EXPECT_EQ (restored.at (id), saved.at (id)) << id;
        changedFromDefault += saved.at (id) != defaults.at (id);
    }

    EXPECT_GT (changedFromDefault, 90);
    EXPECT_FLOAT_EQ (saved.at ("master.saturate").getFloatValue(), 0.9f);

    // What the host shows after the restore is what the plug-in holds.
    EXPECT_NEAR (target.parameter ("master.saturate").getValue(), 0.9f, 1.0e-6f);
    EXPECT_NEAR (target.parameter ("mix.wet").getValue(), restored.at ("mix.wet").getFloatValue(), 1.0e-6f);
}

TEST (HostedPresets, TheProgramParameterSwitchesFactoryPrograms)
{
    Hosted hosted;
    ASSERT_NE (hosted.instance, nullptr);

    auto* program = hosted.instance->getParameters()[103];
    ASSERT_EQ (program->getName (100), "Program");

    program->setValueNotifyingHost (8.0f / 16.0f);
    hosted.processBlock();

    EXPECT_EQ (hosted.instance->getCurrentProgram(), 8);
    EXPECT_EQ (hosted.instance->getProgramName (8), "009 Lunar Blues");

    auto values = pluginSideValues (*hosted.instance);
    EXPECT_EQ (values["harmony.key"].getFloatValue(), 9.0f);
    EXPECT_EQ (values["harmony.scale"].getFloatValue(), 8.0f);
    EXPECT_EQ (values["delay.division"].getFloatValue(), 2.0f);
    EXPECT_EQ (values["delay.sync"].getFloatValue(), 1.0f);
    EXPECT_EQ (values["motion.enabled"].getFloatValue(), 0.0f);

    program->setValueNotifyingHost (3.0f / 16.0f);
    hosted.processBlock();

    EXPECT_EQ (hosted.instance->getCurrentProgram(), 3);
    values = pluginSideValues (*hosted.instance);
    EXPECT_EQ (values["delay.mode"].getFloatValue(), 3.0f);
    EXPECT_EQ (values["delay.reverse"].getFloatValue(), 1.0f);
    EXPECT_EQ (values["harmony.enabled"].getFloatValue(), 0.0f);
    EXPECT_EQ (values["harmony.key"].getFloatValue(), 0.0f); // not named by this program: its default
}

TEST (HostedPresets, AProgramChangeGivesTheSameValuesWhateverCameBefore)
{
    auto selectProgram = [] (Hosted& hosted, int program)
    {
        hosted.instance->getParameters()[103]->setValueNotifyingHost (static_cast<float> (program) / 16.0f);
        hosted.processBlock();
        return pluginSideValues (*hosted.instance);
    };

    // Straight from a new instance's defaults. Program 0 is already current in a new
    // instance, so the host cannot select it there: its loads are compared with each other.
    std::map<int, std::map<juce::String, juce::String>> fromDefaults;

    for (const int program : { 2, 11 })
    {
        Hosted fresh;
        ASSERT_NE (fresh.instance, nullptr);
        fromDefaults[program] = selectProgram (fresh, program);
        ASSERT_EQ (fromDefaults[program].size(), 102u);
    }

    Hosted hosted;
    ASSERT_NE (hosted.instance, nullptr);

    // "005 Infinite Freeze" froze the space, "014 Sunrise Lead" synced the delay to 1/8,
    // "004 Reverse Vell Delay" reversed it, "012 Neon Phrygian" switched ping-pong on.
    std::vector<std::map<juce::String, juce::String>> programZero;

    for (const int before : { 4, 13, 3, 11 })
    {
        selectProgram (hosted, before);
        programZero.push_back (selectProgram (hosted, 0));
    }

    for (const auto& values : programZero)
    {
        EXPECT_EQ (values, programZero.front());
        EXPECT_EQ (values.at ("space.freeze").getFloatValue(), 0.0f);
        EXPECT_EQ (values.at ("delay.sync").getFloatValue(), 0.0f);
        EXPECT_EQ (values.at ("delay.reverse").getFloatValue(), 0.0f);
        EXPECT_EQ (values.at ("delay.mode").getFloatValue(), 0.0f);
        EXPECT_EQ (values.at ("delay.time").getFloatValue(), 297.0f);
        EXPECT_FLOAT_EQ (values.at ("delay.ducking").getFloatValue(), 0.2f);
        EXPECT_EQ (values.at ("delay.pingPong").getFloatValue(), 0.0f);
    }

    EXPECT_EQ (selectProgram (hosted, 11), fromDefaults[11]);

    // After a host scattered every value, switches and choices between their steps too.
    juce::Random random (20261213);
    for (int i = 0; i < ParamID::count; ++i)
        hosted.instance->getParameters()[i]->setValueNotifyingHost (random.nextFloat());
    hosted.processBlock();

    EXPECT_EQ (selectProgram (hosted, 2), fromDefaults[2]);
}

// What a DAW shows afterwards is the business of InADawTests: the framework's own test host
// does not take the values a plug-in reports with a block into its view.
TEST (HostedPresets, EveryWayOfPickingAProgramGivesItsValuesExactly)
{
    using Pick = std::function<void (Hosted&, const juce::MemoryBlock&)>;
    const std::vector<std::pair<const char*, Pick>> ways {
        { "the Program parameter", [] (Hosted& hosted, const juce::MemoryBlock&)
          { hosted.instance->getParameters()[103]->setValueNotifyingHost (2.0f / 16.0f); } },
        { "the program list", [] (Hosted& hosted, const juce::MemoryBlock&)
          { hosted.instance->setCurrentProgram (2); } },
        { "a saved state", [] (Hosted& hosted, const juce::MemoryBlock& state)
          { hosted.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize())); } },
    };

    // "003 Angelic Thirds" as a host saves it.
    juce::MemoryBlock programState;
    std::map<juce::String, juce::String> programValues;
    {
        Hosted source;
        ASSERT_NE (source.instance, nullptr);
        source.instance->setCurrentProgram (2);
        source.processBlock();
        source.instance->getStateInformation (programState);
        programValues = pluginSideValues (*source.instance);
    }

    ASSERT_FLOAT_EQ (programValues["mix.wet"].getFloatValue(), 0.62f);
    ASSERT_EQ (programValues["delay.reverse"].getFloatValue(), 0.0f);

    for (const auto& [way, pick] : ways)
    {
        Hosted hosted;
        ASSERT_NE (hosted.instance, nullptr);

        // A switch between its steps (it reads Off, as in the program) and a level the program moves.
        hosted.parameter ("delay.reverse").setValueNotifyingHost (0.12f);
        hosted.parameter ("mix.wet").setValueNotifyingHost (0.1f);
        hosted.settle();

        pick (hosted, programState);
        hosted.processBlock();
        EXPECT_EQ (pluginSideValues (*hosted.instance), programValues) << way;

        // And it keeps holding it while the plug-in's own timers run.
        hosted.settle();
        EXPECT_EQ (pluginSideValues (*hosted.instance), programValues) << way;
    }
}
