#pragma once

#include "engine/OrvaneProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

/** A play head that reports a fixed tempo, or a position without one. */
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead (std::optional<double> bpmToReport)
        : bpm (bpmToReport)
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        return info;
    }

private:
    std::optional<double> bpm;
};

/** Drives an OrvaneProcessor the way a host does: prepare, parameter changes
    between blocks, then blocks of audio processed in place. */
class ProcessorHarness
{
public:
    explicit ProcessorHarness (double sampleRateToUse = 48000.0, int blockSizeToUse = 512)
        : sampleRate (sampleRateToUse)
        , blockSize (blockSizeToUse)
    {
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** Sets a parameter to a plain value, as the host would through its normalised value. */
    void set (const char* identifier, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (identifier);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    /** Gives the processor a play head reporting this tempo (none: a position without tempo). */
    void setHostTempo (std::optional<double> bpm)
    {
        playHead = std::make_unique<FixedTempoPlayHead> (bpm);
        processor.setPlayHead (playHead.get());
    }

    float get (const char* identifier) const
    {
        return processor.apvts.getRawParameterValue (identifier)->load();
    }

    /** Switches every module off, the dry path fully on and centred: the chain is then an identity. */
    void makeDryRig()
    {
        for (auto* id : { "filter.enabled", "harmony.enabled", "eq.enabled", "delay.enabled", "dual.enabled", "motion.enabled", "dynamics.enabled", "space.enabled", "master.enabled", "mix.killDry", "output.limiter" })
            set (id, 0.0f);

        set ("mix.dry", 1.0f);
        set ("mix.wet", 0.0f);
        set ("output.gain", 0.0f);
        set ("vellspace.dry.x", 0.5f);
        set ("vellspace.dry.y", 0.5f);
        set ("vellspace.dry.z", 0.5f);
    }

    /** Processes a stereo signal in blocks of the prepared size; returns both output channels. */
    std::pair<std::vector<float>, std::vector<float>> run (const std::vector<float>& left, const std::vector<float>& right, int blockLength = -1)
    {
        const int length = blockLength > 0 ? blockLength : blockSize;
        std::vector<float> outLeft (left.size()), outRight (right.size());
        juce::AudioBuffer<float> buffer (2, length);
        juce::MidiBuffer midi;

        for (size_t start = 0; start < left.size(); start += static_cast<size_t> (length))
        {
            const int n = static_cast<int> (std::min (left.size() - start, static_cast<size_t> (length)));
            buffer.setSize (2, n, false, false, true);
            buffer.copyFrom (0, 0, left.data() + start, n);
            buffer.copyFrom (1, 0, right.data() + start, n);
            processor.processBlock (buffer, midi);
            std::copy_n (buffer.getReadPointer (0), n, outLeft.begin() + static_cast<long> (start));
            std::copy_n (buffer.getReadPointer (1), n, outRight.begin() + static_cast<long> (start));
        }

        return { std::move (outLeft), std::move (outRight) };
    }

    std::pair<std::vector<float>, std::vector<float>> run (const std::vector<float>& mono, int blockLength = -1)
    {
        return run (mono, mono, blockLength);
    }

    std::unique_ptr<FixedTempoPlayHead> playHead;
    OrvaneProcessor processor;
    double sampleRate;
    int blockSize;
};
