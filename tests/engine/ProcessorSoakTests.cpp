#include "support/AllocationCounter.h"
#include "support/HostileDocuments.h"
#include "support/ProcessorHarness.h"

#include "engine/MasterSaturator.h"
#include "engine/OrvaneProcessor.h"
#include "engine/OutsideXml.h"
#include "engine/ParameterIds.h"
#include "engine/SceneRandomiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

/** Drives one processor like a long line of different hosts would: bus layouts, sample
    rates and block sizes change, blocks arrive empty, odd or longer than announced,
    every parameter is thrown to its extremes, programs, saved states and random scenes
    land between blocks, hosts send values and states they should not, the transport
    tempo runs from absent to absurd, and the input swings from silence to ±8, denormals
    and finite values near the largest float. Every block must come back finite, within
    what the chain can produce (at most full scale behind the limiter), untouched when
    bypassed, without touching the heap, and with finite, non-negative meters. Fixed
    seeds: every run is the same. */
namespace
{
constexpr int largestPreparedBlock = 4096;
constexpr int largestHostBlock = 3 * largestPreparedBlock + 7;

enum class Signal
{
    silence,
    noise,
    dc,
    impulses,
    loud,
    denormals,
    huge,
    count
};

const char* signalName (Signal signal)
{
    switch (signal)
    {
        case Signal::silence:
            return "silence";
        case Signal::noise:
            return "full-scale noise";
        case Signal::dc:
            return "DC";
        case Signal::impulses:
            return "impulses";
        case Signal::loud:
            return "±8 noise";
        case Signal::denormals:
            return "denormals";
        case Signal::huge:
            return "near float max";
        case Signal::count:
            break;
    }
    return "?";
}

struct HostSetup
{
    juce::AudioChannelSet input, output;
    double sampleRate = 48000.0;
    int maxBlock = 512;
};

class ProcessorSoak : public testing::TestWithParam<juce::int64>
{
protected:
    ProcessorSoak()
        : random (GetParam())
    {
        for (auto* parameter : processor.getParameters())
            parameters.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter));

        buffer.setSize (2, largestHostBlock);
        input.setSize (2, largestHostBlock);
    }

    static constexpr double sampleRates[] = { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0, 12345.0 };

    HostSetup drawSetup()
    {
        static const juce::AudioChannelSet inputs[] = { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled() };
        static const juce::AudioChannelSet outputs[] = { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() };
        static const int blockSizes[] = { 1, 2, 7, 32, 64, 100, 128, 441, 512, 1000, 1024, 2048, 4096 };

        HostSetup next;
        next.input = inputs[random.nextInt (3)];
        next.output = outputs[random.nextInt (2)];
        next.sampleRate = sampleRates[random.nextInt (static_cast<int> (std::size (sampleRates)))];
        next.maxBlock = random.nextInt (4) == 0 ? 1 + random.nextInt (largestPreparedBlock)
                                                : blockSizes[random.nextInt (static_cast<int> (std::size (blockSizes)))];
        return next;
    }

    // A host stops the processor, changes the layout, then announces rate and block size.
    void applySetup (const HostSetup& next, bool changeLayout)
    {
        processor.releaseResources();

        if (changeLayout)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (next.input);
            layout.outputBuses.add (next.output);
            ASSERT_TRUE (processor.setBusesLayout (layout)) << describe();
        }

        setup = next;
        processor.setRateAndBufferSizeDetails (setup.sampleRate, setup.maxBlock);
        processor.prepareToPlay (setup.sampleRate, setup.maxBlock);
        log << "prepare " << setup.input.getDescription() << " -> " << setup.output.getDescription()
            << " at " << setup.sampleRate << " Hz, max " << setup.maxBlock << "\n";
    }

    void setParameter (ParamID::Index index, float normalised)
    {
        parameters[static_cast<size_t> (index)]->setValueNotifyingHost (normalised);
    }

    float plainValue (ParamID::Index index) const
    {
        auto* parameter = parameters[static_cast<size_t> (index)];
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    // Extremes half the time: that is where the edges of every formula hide.
    void changeRandomParameters()
    {
        for (int n = 1 + random.nextInt (8); --n >= 0;)
        {
            const auto index = static_cast<ParamID::Index> (random.nextInt (ParamID::count));
            if (index == ParamID::bypass)
                continue;

            // Now and then a value no host should send: hosts pass them through unchecked.
            static constexpr float outOfRange[] = { -0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };
            const int kind = random.nextInt (40);
            const float value = kind < 10 ? 0.0f : kind < 20 ? 1.0f
                                               : kind == 39  ? outOfRange[random.nextInt (5)]
                                                             : random.nextFloat();
            setParameter (index, value);
            log << "  " << ParamID::id (index) << " = " << value << "\n";
        }
    }

    int drawBlockLength()
    {
        switch (random.nextInt (8))
        {
            case 0:
                return 0;
            case 1:
                return 1;
            case 2:
                return setup.maxBlock;
            case 3:
                return juce::jmin (largestHostBlock, setup.maxBlock + 1 + random.nextInt (2 * setup.maxBlock + 1));
            case 4:
                return 1 + 2 * random.nextInt (juce::jmax (1, setup.maxBlock / 2));
            default:
                return 1 + random.nextInt (setup.maxBlock);
        }
    }

    void fillInput (int numSamples)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            auto* samples = input.getWritePointer (channel);

            for (int i = 0; i < numSamples; ++i)
            {
                switch (signal)
                {
                    case Signal::silence:
                        samples[i] = 0.0f;
                        break;
                    case Signal::noise:
                        samples[i] = 2.0f * random.nextFloat() - 1.0f;
                        break;
                    case Signal::dc:
                        samples[i] = channel == 0 ? 1.0f : -1.0f;
                        break;
                    case Signal::impulses:
                        samples[i] = random.nextInt (200) == 0 ? 1.0f : 0.0f;
                        break;
                    case Signal::loud:
                        samples[i] = random.nextBool() ? 8.0f : -8.0f;
                        break;
                    case Signal::denormals:
                        samples[i] = (random.nextBool() ? 1.0f : -1.0f) * 1.0e-39f * random.nextFloat();
                        break;
                    case Signal::huge:
                        samples[i] = (random.nextBool() ? 1.0f : -1.0f) * std::numeric_limits<float>::max() * (0.25f + 0.75f * random.nextFloat());
                        break;
                    case Signal::count:
                        break;
                }
            }
        }
    }

    /** What the chain can produce with the limiter off. Before the master stage the wet bus
        is clamped to ±1 ahead of the delay (feedback at most 0.92), the reverb and the EQ (at
        most +12 dB a band), which raise it by a bounded factor; the dry path, when heard,
        carries the input through input gain, makeup, a resonant filter and the tilt; width
        scales the sum. A saturating curve then bounds everything within ±1 (the tanh
        shapers' 1/k, the tape curve's 2/3). The output gain follows.
        A runaway recursion passes these bounds long before it reaches infinity. */
    float chainBound() const
    {
        const auto gain = [] (float decibels)
        { return std::pow (10.0f, decibels / 20.0f); };
        const float outputGain = gain (plainValue (ParamID::outputGain));
        const int style = static_cast<int> (plainValue (ParamID::masterStyle));
        const bool saturating = plainValue (ParamID::masterEnabled) > 0.5f && plainValue (ParamID::masterSaturate) > 0.001f
                                && style >= MasterSaturator::softTube && style <= MasterSaturator::vintagePedal;

        const bool dryHeard = plainValue (ParamID::mixKillDry) <= 0.5f && plainValue (ParamID::mixDry) > 0.0f;
        const float dryPath = dryHeard ? loudestInput * gain (24.0f) * gain (24.0f) * 18.0f * 3.0f : 0.0f;
        const float wetPath = 64.0f * plainValue (ParamID::mixWet);
        const float beforeMaster = 4.7f * (wetPath + dryPath);

        if (saturating)
            return outputGain * 1.0001f;

        return outputGain * beforeMaster;
    }

    void processOneBlock()
    {
        const int numSamples = drawBlockLength();
        const int numInputs = processor.getTotalNumInputChannels();
        const int numOutputs = processor.getTotalNumOutputChannels();
        const int numChannels = juce::jmax (numInputs, numOutputs);

        fillInput (numSamples);
        buffer.setSize (numChannels, numSamples, false, false, true);
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.copyFrom (channel, 0, input, channel, 0, numSamples);

        // A reset clears every state, so what came before it no longer bounds the output.
        if (resetCertain)
            loudestInput = 1.0f;

        if (numInputs > 0 && signal != Signal::denormals)
            loudestInput = juce::jmax (loudestInput, input.getMagnitude (0, numSamples));

        const bool bypassed = plainValue (ParamID::bypass) > 0.5f;
        const bool limited = plainValue (ParamID::outputLimiter) > 0.5f;
        const bool resetBlock = resetPending;
        const bool certainReset = resetCertain;

        std::size_t allocations = 0;
        {
            ScopedAllocationCounter counting;
            processor.processBlock (buffer, midi);
            allocations = counting.getCount();
        }

        resetPending = resetCertain = false;

        ++blocks;
        log << "block " << blocks << ": " << numSamples << " samples of " << signalName (signal)
            << (bypassed ? ", bypassed" : "") << (limited ? ", limiter" : "") << "\n";

        EXPECT_EQ (allocations, 0u) << describe();

        const float bound = bypassed ? loudestInput : limited ? 1.0f
                                                              : chainBound();

        for (int channel = 0; channel < numOutputs; ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel);

            for (int i = 0; i < numSamples; ++i)
            {
                if (! std::isfinite (samples[i]) || std::abs (samples[i]) > bound)
                {
                    ADD_FAILURE() << "channel " << channel << " sample " << i << " is " << samples[i]
                                  << " (bound " << bound << ")\n"
                                  << describe();
                    return;
                }
            }

            // A program change or an intact restore clears the effect state in a silent block.
            if (certainReset && buffer.getMagnitude (channel, 0, numSamples) != 0.0f)
            {
                ADD_FAILURE() << "the block after a reset request was not silent\n"
                              << describe();
                return;
            }

            // Bypass hands the input back untouched (a mono input feeds both sides).
            if (bypassed && ! resetBlock)
            {
                const int source = numInputs == 1 ? 0 : channel;
                const bool hasInput = numInputs == 1 || channel < numInputs;

                for (int i = 0; i < numSamples; ++i)
                {
                    const float expected = hasInput ? input.getSample (source, i) : 0.0f;
                    if (samples[i] != expected)
                    {
                        ADD_FAILURE() << "bypassed channel " << channel << " sample " << i << " is " << samples[i]
                                      << ", the input was " << expected << "\n"
                                      << describe();
                        return;
                    }
                }
            }
        }

        for (auto* level : { &processor.inputLevelLeft, &processor.inputLevelRight, &processor.outputLevelLeft, &processor.outputLevelRight })
            if (! std::isfinite (level->load()) || level->load() < 0.0f)
            {
                ADD_FAILURE() << "a meter reads " << level->load() << "\n"
                              << describe();
                return;
            }
    }

    std::vector<float> normalisedValues() const
    {
        std::vector<float> values;

        for (auto* parameter : parameters)
            values.push_back (parameter->getValue());

        return values;
    }

    std::string randomName()
    {
        std::string name;

        for (int n = 1 + random.nextInt (8); --n >= 0;)
            name += static_cast<char> ('a' + random.nextInt (26));

        for (const auto* predefined : { "amp", "lt", "gt", "quot", "apos" })
            if (name == predefined)
                return "x" + name;

        return name;
    }

    static std::string repeated (const std::string& piece, int times)
    {
        std::string result;

        for (int i = 0; i < times; ++i)
            result += piece;

        return result;
    }

    /** A host hands back a crafted state: a document type with entities, a bracketed
        declaration hiding deep nesting, bytes that are no UTF-8 or a named entity must
        change nothing and ask for no reset; a value beyond float range or only a reference
        to what XML cannot hold leaves its parameter as it was; junk elements and attributes
        are not kept. */
    void restoreHostileState()
    {
        std::vector<std::pair<std::string, std::string>> children;

        if (const auto stateXml = processor.apvts.copyState().createXml())
            for (auto* child : stateXml->getChildIterator())
                children.emplace_back (child->getStringAttribute ("id").toStdString(), child->getStringAttribute ("value").toStdString());

        const auto params = [&children] (size_t changed = SIZE_MAX, const std::string& value = {}, const std::string& extra = {})
        {
            std::string text;

            for (size_t i = 0; i < children.size(); ++i)
                text += "<PARAM id=\"" + children[i].first + "\" value=\"" + (i == changed ? value : children[i].second) + "\"" + (i == changed ? extra : "") + "/>";

            return text;
        };

        const auto before = normalisedValues();
        const auto chosen = static_cast<size_t> (random.nextInt (static_cast<int> (children.size())));
        auto* chosenParameter = processor.apvts.getParameter (children[chosen].first);
        const auto chosenBefore = chosenParameter->getValue();
        const int shape = random.nextInt (8);
        bool valueLeftOut = false; // a reference to what XML cannot hold: the value reads as empty
        std::string text;

        switch (shape)
        {
            case 0:
            {
                const auto name = randomName();
                const auto body = random.nextBool() ? "&" + name + ";" : std::string (static_cast<size_t> (1 + random.nextInt (2048)), '7');
                text = "<?xml version=\"1.0\"?><!DOCTYPE Orvane [<!ENTITY " + name + " \"" + body + "\">]><Orvane>"
                       + params (chosen, "0." + repeated ("&" + name + ";", 1 + random.nextInt (5000))) + "</Orvane>";
                break;
            }
            case 1:
                text = "<Orvane>" + params() + "<PARAM id=\"mix.wet\" value=\"0.5\"><!" + randomName() + "[" + repeated ("<n>", 1 + random.nextInt (50000)) + "</PARAM></Orvane>";
                break;
            case 2:
            {
                static const char* const notUtf8[] = { "\xc0\xbc", "\xe7", "\xf7</", "\xff", "\xed\xa0\x80", "\xf4\x90\x80\x80" };
                text = "<Orvane>" + params() + "</Orvane>";
                text.insert (static_cast<size_t> (random.nextInt (static_cast<int> (text.size()))), notUtf8[random.nextInt (static_cast<int> (std::size (notUtf8)))]);
                break;
            }
            case 3:
            {
                const char* const references[] = { "&", "&#x", "&#;", "&#1114112;", "&#xdfff;" };
                const int pick = random.nextInt (static_cast<int> (std::size (references)) + 1);
                valueLeftOut = pick > 3;
                text = "<Orvane>" + params (chosen, pick == 0 ? "&" + randomName() + ";" : std::string (references[pick - 1])) + "</Orvane>";
                break;
            }
            case 4:
            {
                static const std::string notNumbers[] = { "1e39", "-1e39", "3.5e38", "inf", "-inf", "nan", "NaN", "-Infinity", "1e400", "abc", "", "0,9", "0.5x", "1" + std::string (2000, '0') };
                text = "<Orvane>" + params (chosen, notNumbers[random.nextInt (static_cast<int> (std::size (notNumbers)))]) + "</Orvane>";
                break;
            }
            case 6:
                text = "<Orvane><?x?>y" + params (chosen, children[chosen].second, "><?p" + randomName() + "?>" + randomName() + "</PARAM><PARAM id=\"" + children[chosen].first + "\" value=\"" + children[chosen].second + "\"") + "</Orvane>";
                break;
            case 7:
                text = "<Orvane><" + randomName() + orvane::test::hostile::distinctAttributes (1 + random.nextInt (150000)) + "/>" + params() + "</Orvane>";
                break;
            default:
            {
                std::string junk;
                for (int n = random.nextInt (5000); --n >= 0;)
                    junk += " " + randomName() + std::to_string (n) + "=\"" + std::to_string (random.nextInt()) + "\"";

                text = "<Orvane" + junk + "><" + randomName() + junk + "/>" + params (chosen, children[chosen].second, junk) + "</Orvane>";
                break;
            }
        }

        const auto block = orvane::test::hostile::hostStateBlock (text);
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

        static const char* const shapes[] = { "an entity", "a bracketed declaration", "bytes that are no UTF-8", "a reference", "a value that is no number", "junk", "instructions followed by text", "many attribute names" };
        log << "hostile state restored: " << shapes[shape] << " at " << children[chosen].first << "\n";

        const auto after = normalisedValues();

        // The reader refuses more attributes than it takes.
        if ((shape < 4 && ! valueLeftOut) || (shape == 7 && static_cast<size_t> (std::count (text.begin(), text.end(), '=')) > OutsideXml::maxAttributes))
        {
            // Hosts may have left a NaN in a parameter: it must stay one.
            for (size_t i = 0; i < after.size(); ++i)
                if (after[i] != before[i] && ! (std::isnan (after[i]) && std::isnan (before[i])))
                    ADD_FAILURE() << "a refused state changed " << parameters[i]->paramID << " from " << before[i] << " to " << after[i] << "\n"
                                  << describe();

            return;
        }

        resetPending = resetCertain = true;

        const auto chosenAfter = chosenParameter->getValue();

        if ((shape == 4 || valueLeftOut) && chosenAfter != chosenBefore && ! (std::isnan (chosenAfter) && std::isnan (chosenBefore)))
            ADD_FAILURE() << "a value that is no number changed " << children[chosen].first << "\n"
                          << describe();

        const auto& tree = processor.apvts.state;
        bool onlyParameters = tree.getNumChildren() == ParamID::count && tree.getNumProperties() == 0;

        for (const auto& child : tree)
            onlyParameters = onlyParameters && child.hasType ("PARAM") && child.getNumProperties() <= 2;

        if (! onlyParameters)
            ADD_FAILURE() << "the restored state kept junk\n"
                          << describe();
    }

    std::string describe() const
    {
        // The last events only: enough to replay the step that failed.
        const auto text = log.str();
        const auto tail = text.size() > 3000 ? text.substr (text.size() - 3000) : text;
        return "seed " + std::to_string (GetParam()) + ", last events:\n" + tail;
    }

    juce::Random random;
    std::unique_ptr<FixedTempoPlayHead> playHead; // outlives the processor that may point at it
    OrvaneProcessor processor;
    std::vector<juce::RangedAudioParameter*> parameters;
    juce::AudioBuffer<float> buffer, input;
    juce::MidiBuffer midi;
    std::vector<juce::MemoryBlock> savedStates;
    HostSetup setup;
    Signal signal = Signal::noise;
    float loudestInput = 1.0f;
    bool resetPending = false; // a reset may have been requested
    bool resetCertain = false; // one certainly was: the next block comes out silent
    int blocks = 0;
    std::ostringstream log;
};
} // namespace

TEST_P (ProcessorSoak, SurvivesEveryKindOfHost)
{
    ASSERT_EQ (parameters.size(), static_cast<size_t> (ParamID::count));
    applySetup (drawSetup(), true);

    for (int event = 0; event < 2000 && ! HasFailure(); ++event)
    {
        const int action = random.nextInt (100);

        if (action < 2)
        {
            applySetup (drawSetup(), true);
        }
        else if (action < 3)
        {
            // A careless host switches the layout and keeps streaming without a new prepare.
            auto next = drawSetup();
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (next.input);
            layout.outputBuses.add (next.output);
            ASSERT_TRUE (processor.setBusesLayout (layout)) << describe();
            setup.input = next.input;
            setup.output = next.output;
            log << "layout " << setup.input.getDescription() << " -> " << setup.output.getDescription() << " without prepare\n";
        }
        else if (action < 6)
        {
            // The same layout at a new rate and block size, in the middle of the stream.
            auto next = drawSetup();
            next.input = setup.input;
            next.output = setup.output;
            applySetup (next, false);
        }
        else if (action < 9)
        {
            const int program = random.nextInt (processor.getNumPrograms());
            processor.setCurrentProgram (program);
            resetPending = resetCertain = true;
            log << "program " << program << "\n";
        }
        else if (action < 12)
        {
            savedStates.emplace_back();
            processor.getStateInformation (savedStates.back());
            log << "state saved\n";
        }
        else if (action < 15 && ! savedStates.empty())
        {
            auto state = savedStates[static_cast<size_t> (random.nextInt (static_cast<int> (savedStates.size())))];

            // Sometimes the host hands back a damaged copy: cut short or with bytes overwritten.
            const int damage = random.nextInt (4);
            if (damage == 1)
                state.setSize (static_cast<size_t> (random.nextInt (static_cast<int> (state.getSize()) + 1)));
            else if (damage == 2)
                for (int n = 1 + random.nextInt (16); --n >= 0 && state.getSize() > 0;)
                    state[random.nextInt (static_cast<int> (state.getSize()))] = static_cast<char> (random.nextInt (256));

            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            resetPending = true; // a failed restore asks for none: one bypass comparison is skipped
            resetCertain = damage == 0;
            log << "state restored" << (damage == 1 ? " (cut short)" : damage == 2 ? " (bytes overwritten)"
                                                                                   : "")
                << "\n";
        }
        else if (action < 17)
        {
            // The processor's own action draws from the system generator, which cannot be
            // seeded: the same writes from the soak's generator keep every run identical.
            SceneRandomiser::randomise (processor.apvts, random);
            log << "scene randomised\n";
        }
        else if (action < 22)
        {
            // Bypass comes on now and then and does not stay long.
            const bool bypassed = plainValue (ParamID::bypass) > 0.5f;
            if (bypassed || action < 18)
            {
                setParameter (ParamID::bypass, bypassed ? 0.0f : 1.0f);
                log << "bypass toggled\n";
            }
        }
        else if (action < 30)
        {
            setParameter (ParamID::outputLimiter, plainValue (ParamID::outputLimiter) > 0.5f ? 0.0f : 1.0f);
            log << "limiter toggled\n";
        }
        else if (action < 36)
        {
            signal = static_cast<Signal> (random.nextInt (static_cast<int> (Signal::count)));
        }
        else if (action < 40)
        {
            // No transport, one without a tempo, ordinary tempi and absurd ones.
            static constexpr double tempi[] = { 0.0, -120.0, 1.0e-3, 20.0, 120.0, 300.0, 999.0, 1.0e6, 1.0e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };
            const int choice = random.nextInt (static_cast<int> (std::size (tempi)) + 2);

            if (choice == 0)
            {
                processor.setPlayHead (nullptr);
                log << "no play head\n";
            }
            else
            {
                playHead = std::make_unique<FixedTempoPlayHead> (choice == 1 ? std::nullopt : std::optional<double> (tempi[choice - 2]));
                processor.setPlayHead (playHead.get());
                log << "tempo " << (choice == 1 ? 0.0 : tempi[choice - 2]) << "\n";
            }
        }
        else if (action < 65)
        {
            changeRandomParameters();
        }
        else if (action < 68)
        {
            restoreHostileState();
        }

        processOneBlock();
    }
}

INSTANTIATE_TEST_SUITE_P (FixedSeeds, ProcessorSoak, testing::Values<juce::int64> (1, 7, 42, 1234, 90210, 31337));
