#pragma once

#include "DelayEngine.h"
#include "DualVoiceDoubler.h"
#include "DynamicsProcessor.h"
#include "EqChain.h"
#include "HarmonyEngine.h"
#include "HostState.h"
#include "MacroAnnouncer.h"
#include "MacroPresets.h"
#include "MasterSaturator.h"
#include "MultimodeFilter.h"
#include "ParameterIds.h"
#include "PresetFiles.h"
#include "SpaceReverb.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cmath>
#include <optional>

/** The one audio processor of the system: owns the parameter state, the DSP
    modules of the signal chain, the chain's buses and the meter levels.

    Threads: the audio thread runs processBlock and alone writes the modules,
    buses, smoothing states and level atomics; the host's or the message thread
    runs construction, prepareToPlay, programs, state and the editor. */
class OrvaneProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener
{
public:
    OrvaneProcessor();
    ~OrvaneProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Macro presets: a change of "eq.preset", "master.style", "motion.type" or "delay.mode"
        writes that choice's group of parameters at once, on the thread that made the change
        (the audio thread under host automation: allocation-free). */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Writes every parameter's plain value as a user preset file; true when written. */
    bool savePresetToFile (const juce::File& file, const juce::String& name);

    /** Loads a preset file (user file or factory text); true when a parameter was set. */
    bool loadPresetFromFile (const juce::File& file);

    /** Loads a preset file and tells how that ended; nothing changes unless it loaded. */
    PresetFiles::LoadResult loadPresetFile (const juce::File& file);

    /** Applies a preset document to a parameter state; true when a "param" element was applied. */
    static bool applyPresetXml (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& element);

    /** The folder of the user's preset files (created when missing), or an empty File when
        the user's application-data folder is unknown: then nothing can be saved there. */
    static juce::File getUserPresetFolder();

    /** Scatters the spheres, draws new effect settings and a delay mode, and clears the
        effect state. Message thread. */
    void randomiseScene();

    /** The factory program or user preset last applied to this instance, as the preset box
        shows it; an empty name when none was (a fresh instance, INIT, RNDM, a restored state
        that names none). A program sets it itself; the editor sets it for a user preset it
        loaded or saved. It travels with the host state. Any thread but the audio thread. */
    HostState::PresetIdentity getActivePreset() const;
    void setActivePreset (const HostState::PresetIdentity& preset);

    /** Changes whenever the active preset is set, so that an open editor can follow a
        program that the host chose. */
    int getActivePresetSerial() const noexcept { return activePresetSerial.load(); }

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Sets the EQ's coefficients from the current gain parameters and sample rate.
        Allocation-free: runs on the audio thread while the EQ is on. */
    void updateEqCoefficients() noexcept;

    juce::AudioProcessorValueTreeState apvts;

    // Smoothed peaks written by the audio thread, read by the editor's meters.
    std::atomic<float> inputLevelLeft { 0.0f };
    std::atomic<float> inputLevelRight { 0.0f };
    std::atomic<float> outputLevelLeft { 0.0f };
    std::atomic<float> outputLevelRight { 0.0f };

    // The motion LFO's value in the last processed block (-depth..depth; 0 while motion is
    // off or the chain is bypassed), written by the audio thread for the editor's scope.
    std::atomic<float> motionLfoValue { 0.0f };

private:
    /** Plain value of a parameter, read through a pointer cached at construction. Hosts pass
        normalised values on unchecked, so a parameter can hold NaN: that reads as its default. */
    float param (ParamID::Index index) const noexcept
    {
        const auto slot = static_cast<size_t> (index);
        const float value = rawParameters[slot]->load (std::memory_order_relaxed);
        return std::isnan (value) ? defaultValues[slot] : value;
    }
    bool isOn (ParamID::Index index) const noexcept { return param (index) > 0.5f; }
    int choiceIndex (ParamID::Index index) const noexcept { return static_cast<int> (param (index)); }

    std::optional<double> getHostTempo() const;
    void resetDspState() noexcept;
    void processChunk (juce::AudioBuffer<float>& block, std::optional<double> hostBpm) noexcept;
    void processDelayStage (float lfo, int motionTargetIndex, std::optional<double> hostBpm) noexcept;
    void processSpaceStage (float lfo, int motionTargetIndex) noexcept;
    void processEqStage() noexcept;
    void processMasterStage (juce::AudioBuffer<float>& block) noexcept;
    void mixDryAndWet (juce::AudioBuffer<float>& block) noexcept;
    void applyStereoWidth (juce::AudioBuffer<float>& block, float lfo, int motionTargetIndex) noexcept;

    MultimodeFilter filter;
    HarmonyEngine harmony;
    DelayEngine delay;
    SpaceReverb space;
    DualVoiceDoubler doubler;
    DynamicsProcessor dynamics;
    MasterSaturator master;
    EqChain::Chain eq;
    juce::dsp::Limiter<float> limiter;
    juce::dsp::Gain<float> inputGain;
    juce::dsp::Gain<float> outputGain;

    juce::AudioBuffer<float> dualBus;
    juce::AudioBuffer<float> voiceABus;
    juce::AudioBuffer<float> voiceBBus;
    juce::AudioBuffer<float> wetBus;

    float inputMeterLeft = 0.0f;
    float inputMeterRight = 0.0f;
    float outputMeterLeft = 0.0f;
    float outputMeterRight = 0.0f;
    float drySmoothLeft = 0.0f;
    float drySmoothRight = 0.0f;
    float motionPhase = 0.0f;

    /** Marks the thread running a state restore, after which every value is reported again:
        the macro groups written on the way need no announcement of their own. */
    class ScopedOwnChange;

    // A program, a state restore, a preset file or randomising is applied whole before the next
    // one starts, whichever threads the host and the editor call from.
    juce::CriticalSection presetOperationLock;

    mutable juce::SpinLock activePresetLock;
    HostState::PresetIdentity activePreset;
    std::atomic<int> activePresetSerial { 0 };

    std::atomic<bool> resetRequested { false };
    std::atomic<int> currentProgram { 0 };
    std::atomic<juce::Thread::ThreadID> ownChangeThread { nullptr };

    std::array<std::atomic<float>*, ParamID::count> rawParameters {};
    std::array<float, ParamID::count> defaultValues {};
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;

    // Declared last: built once every parameter exists, destroyed first.
    MacroPresets::Writer macroWriter { apvts };
    MacroAnnouncer macroAnnouncer { macroWriter };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneProcessor)
};
