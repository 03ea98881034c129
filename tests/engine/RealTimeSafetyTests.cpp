#include "support/AllocationCounter.h"
#include "support/AudioTestHelpers.h"
#include "support/ModuleRender.h"
#include "support/ProcessorHarness.h"

#include "engine/DelayEngine.h"
#include "engine/EqChain.h"
#include "engine/MasterSaturator.h"
#include "engine/SpaceReverb.h"

#include <gtest/gtest.h>

#include <string>

TEST (AllocationCounter, SeesAllocationsThroughNewAndThroughTheFramework)
{
    ScopedAllocationCounter counting;
    auto numbers = std::make_unique<std::vector<int>> (100);
    EXPECT_GE (counting.getCount(), 2u);

    if (ScopedAllocationCounter::seesMalloc())
    {
        const auto before = counting.getCount();
        juce::AudioBuffer<float> buffer (2, 512);
        EXPECT_GT (counting.getCount(), before);
    }
}

TEST (RealTimeSafety, ModulesAllocateNothingFromTheirFirstCall)
{
    const auto spec = ModuleRender::spec (48000.0, 256);
    DelayEngine delay;
    SpaceReverb space;
    MasterSaturator master;
    EqChain::Chain eq;
    EqChain::makePassThrough (eq);

    delay.prepare (spec);
    space.prepare (spec);
    master.prepare (spec);
    eq.prepare (spec);

    juce::AudioBuffer<float> bus (2, 256);
    const auto noise = TestSignals::noise (256, 0.8f);
    for (int channel = 0; channel < 2; ++channel)
        bus.copyFrom (channel, 0, noise.data(), 256);

    DelayParams delayParams;
    delayParams.pingPong = true;
    delayParams.ducking = 0.5f;
    SpaceParams spaceParams;
    spaceParams.shimmer = 1.0f;
    spaceParams.modDepth = 1.0f;

    ScopedAllocationCounter counting;

    for (int round = 0; round < 3; ++round)
    {
        delay.process (bus, delayParams);
        space.process (bus, spaceParams);
        EqChain::setGains (eq, 48000.0, 2.0f, 0.5f, 4.0f);
        juce::dsp::AudioBlock<float> block (bus);
        eq.process (juce::dsp::ProcessContextReplacing<float> (block));

        for (int style = 0; style <= MasterSaturator::vintagePedal; ++style)
            master.process (bus, { 0.7f, 1.0f, style });

        delay.reset();
        space.reset();
        master.reset();
        eq.reset();
        spaceParams.freeze = ! spaceParams.freeze;
    }

    EXPECT_EQ (counting.getCount(), 0u);
}

/** A host transport with a tempo that also moves one parameter each time the
    processor asks it for the position: automation arriving inside processBlock. */
class AutomatingPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (parameter != nullptr)
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));

        PositionInfo info;
        info.setBpm (120.0);
        return info;
    }

    juce::RangedAudioParameter* parameter = nullptr;
    float value = 0.0f;
};

/** Drives the processor as a host's audio thread does, and records every step
    (a parameter automated, then a block processed) that touched the heap. */
class ProcessorRealTimeSafety : public testing::Test
{
protected:
    ProcessorRealTimeSafety()
    {
        harness.setHostTempo (120.0);

        // Sized through setSize, not the constructor: the constructor rounds its storage
        // differently, and setSize would then reallocate on the way back to full size.
        buffer.setSize (2, maxHostBlock);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto noise = TestSignals::noise (maxHostBlock, 0.7f, 7 + channel);
            input.copyFrom (channel, 0, noise.data(), maxHostBlock);
        }

        for (auto* parameter : harness.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                parameters.push_back (ranged);
    }

    /** Host automation: the value arrives on the audio thread, listeners included. */
    static void automate (juce::RangedAudioParameter& parameter, float plainValue)
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
    }

    void processBlock (int numSamples)
    {
        buffer.setSize (2, numSamples, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, input, channel, 0, numSamples);
        harness.processor.processBlock (buffer, midi);
    }

    template <typename Action>
    void step (const std::string& what, Action&& action)
    {
        std::size_t allocations = 0;
        {
            ScopedAllocationCounter counting;
            action();
            allocations = counting.getCount();
        }

        if (allocations > 0)
            offendingSteps += what + " (" + std::to_string (allocations) + ")\n";
    }

    juce::RangedAudioParameter& parameter (ParamID::Index index) { return *parameters[static_cast<size_t> (index)]; }

    static constexpr int preparedBlock = 256;
    static constexpr int maxHostBlock = 1000;

    AutomatingPlayHead automatingPlayHead; // outlives the processor that may point at it
    ProcessorHarness harness { 48000.0, preparedBlock };
    std::vector<juce::RangedAudioParameter*> parameters;
    juce::AudioBuffer<float> input { 2, maxHostBlock };
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::string offendingSteps;
};

TEST_F (ProcessorRealTimeSafety, NoBlockAllocatesUnderAutomation)
{
    ASSERT_EQ (parameters.size(), static_cast<size_t> (ParamID::count));

    step ("first block after prepare", [&]
          { processBlock (preparedBlock); });

    // Every switch on (bypass excepted), each in its own block.
    for (int i = 0; i < ParamID::count; ++i)
    {
        const auto index = static_cast<ParamID::Index> (i);
        if (dynamic_cast<juce::AudioParameterBool*> (&parameter (index)) != nullptr && index != ParamID::bypass)
            step (std::string (ParamID::id (index)) + " on", [&]
                  { automate (parameter (index), 1.0f); processBlock (preparedBlock); });
    }

    // Every switch toggled off and back on.
    for (int i = 0; i < ParamID::count; ++i)
    {
        const auto index = static_cast<ParamID::Index> (i);
        if (dynamic_cast<juce::AudioParameterBool*> (&parameter (index)) == nullptr)
            continue;

        const float value = parameter (index).convertFrom0to1 (parameter (index).getValue());
        step (std::string ("toggling ") + ParamID::id (index), [&]
              {
            automate (parameter (index), 1.0f - value);
            processBlock (preparedBlock);
            automate (parameter (index), value);
            processBlock (preparedBlock); });
    }

    // Every choice of every choice parameter: filter types, macro presets, divisions, targets...
    for (int i = 0; i < ParamID::count; ++i)
    {
        const auto index = static_cast<ParamID::Index> (i);
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter (index));
        if (choice == nullptr)
            continue;

        for (int c = 0; c < choice->choices.size(); ++c)
            step (std::string (ParamID::id (index)) + " = " + std::to_string (c), [&]
                  { automate (*choice, static_cast<float> (c)); processBlock (preparedBlock); });
    }

    // Every continuous parameter at both ends of its range, then back to its default.
    for (int i = 0; i < ParamID::count; ++i)
    {
        const auto index = static_cast<ParamID::Index> (i);
        if (dynamic_cast<juce::AudioParameterFloat*> (&parameter (index)) == nullptr)
            continue;

        auto& p = parameter (index);
        const auto& range = p.getNormalisableRange();
        const float defaultValue = p.convertFrom0to1 (p.getDefaultValue());

        step (std::string (ParamID::id (index)) + " swept", [&]
              {
            for (float value : { range.start, range.end, defaultValue })
            {
                automate (p, value);
                processBlock (preparedBlock);
            } });
    }

    // A program change (message thread, not counted) leaves a reset for the audio thread,
    // which serves it in the next block: that block clears every ring and comes out silent.
    for (int program : { 3, 7 })
    {
        harness.processor.setCurrentProgram (program);
        step ("reset block after program " + std::to_string (program), [&]
              { processBlock (preparedBlock); });
        EXPECT_EQ (buffer.getMagnitude (0, preparedBlock), 0.0f) << "the block after a program change was not a reset block";
        step ("block after the reset", [&]
              { processBlock (preparedBlock); });
    }

    // The same choices again, now changed while a block is running.
    harness.processor.setPlayHead (&automatingPlayHead);

    for (int i = 0; i < ParamID::count; ++i)
    {
        const auto index = static_cast<ParamID::Index> (i);
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter (index));
        if (choice == nullptr)
            continue;

        automatingPlayHead.parameter = choice;
        for (int c = choice->choices.size() - 1; c >= 0; --c)
        {
            automatingPlayHead.value = static_cast<float> (c);
            step (std::string (ParamID::id (index)) + " = " + std::to_string (c) + " inside a block", [&]
                  { processBlock (preparedBlock); });
            EXPECT_EQ (choice->getIndex(), c);
        }
    }

    automatingPlayHead.parameter = nullptr;

    // Hosts may send more than they announced, a single sample or nothing at all.
    for (int length : { maxHostBlock, 1, 0, preparedBlock - 1 })
        step ("host block of " + std::to_string (length), [&]
              { processBlock (length); });

    EXPECT_TRUE (offendingSteps.empty()) << "steps that allocated:\n"
                                         << offendingSteps;
}
