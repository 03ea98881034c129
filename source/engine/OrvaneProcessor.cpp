#include "OrvaneProcessor.h"

#include "ChainMath.h"
#include "FactoryPresets.h"
#include "HostState.h"
#include "PresetFiles.h"
#include "SceneRandomiser.h"

namespace
{
constexpr auto& macroChoices = MacroPresets::choices;

/* Input beyond +120 dBFS, far above any real signal, is held there. From the input to the
   output the chain gains at most about 1e7 (input gain and makeup +24 dB each, the 24 dB low
   pass at full resonance, tilt, width and output gain; the wet bus is clamped to full scale),
   so every stage, and the squares the pitch tracker sums, stay far from the float limit. */
constexpr float largestInputSample = 1.0e6f;

float peakOf (const juce::AudioBuffer<float>& buffer, int channel) noexcept
{
    // Under the denormal guard every denormal compares equal to zero, so the framework's
    // magnitude can hand back a negative one: a peak is never below zero. A block that
    // overflowed reads as silent, or the meters' smoothing would hold infinity for good.
    const float peak = std::abs (buffer.getMagnitude (channel, 0, buffer.getNumSamples()));
    return std::isfinite (peak) ? peak : 0.0f;
}

// Smooths a block's peaks into a meter's state and publishes them to the editor (mono: left on both).
void smoothPeaksInto (const juce::AudioBuffer<float>& block,
                      float& stateLeft,
                      float& stateRight,
                      std::atomic<float>& levelLeft,
                      std::atomic<float>& levelRight) noexcept
{
    const float peakLeft = peakOf (block, 0);
    const float peakRight = block.getNumChannels() >= 2 ? peakOf (block, 1) : peakLeft;
    stateLeft = 0.7f * stateLeft + 0.3f * peakLeft;
    stateRight = 0.7f * stateRight + 0.3f * peakRight;
    levelLeft.store (stateLeft);
    levelRight.store (stateRight);
}

// Sets a bus to the block's length inside the storage that prepareToPlay sized.
void fitBusToBlock (juce::AudioBuffer<float>& bus, int numSamples) noexcept
{
    bus.setSize (2, numSamples, false, false, true);
}
} // namespace

OrvaneProcessor::OrvaneProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , apvts (*this, nullptr, "Orvane", createParameterLayout())
{
    for (int i = 0; i < ParamID::count; ++i)
    {
        const auto identifier = ParamID::id (static_cast<ParamID::Index> (i));
        rawParameters[static_cast<size_t> (i)] = apvts.getRawParameterValue (identifier);
        jassert (rawParameters[static_cast<size_t> (i)] != nullptr);

        auto* parameter = apvts.getParameter (identifier);
        defaultValues[static_cast<size_t> (i)] = parameter->convertFrom0to1 (parameter->getDefaultValue());
    }

    for (auto choice : macroChoices)
        apvts.addParameterListener (ParamID::id (choice), this);

    EqChain::makePassThrough (eq);
}

OrvaneProcessor::~OrvaneProcessor()
{
    for (auto choice : macroChoices)
        apvts.removeParameterListener (ParamID::id (choice), this);
}

const juce::String OrvaneProcessor::getName() const { return "Orvane!"; }
double OrvaneProcessor::getTailLengthSeconds() const { return 4.0; }
bool OrvaneProcessor::acceptsMidi() const { return false; }
bool OrvaneProcessor::producesMidi() const { return false; }
bool OrvaneProcessor::hasEditor() const { return true; }

class OrvaneProcessor::ScopedOwnChange
{
public:
    explicit ScopedOwnChange (std::atomic<juce::Thread::ThreadID>& threadToMark)
        : marked (threadToMark)
        , previous (threadToMark.exchange (juce::Thread::getCurrentThreadId()))
    {
    }

    ~ScopedOwnChange() { marked.store (previous); }

private:
    std::atomic<juce::Thread::ThreadID>& marked;
    juce::Thread::ThreadID previous;
};

//==============================================================================
int OrvaneProcessor::getNumPrograms() { return FactoryPresets::count; }
int OrvaneProcessor::getCurrentProgram() { return currentProgram.load(); }

void OrvaneProcessor::setCurrentProgram (int index)
{
    const juce::ScopedLock operation (presetOperationLock);
    const auto program = juce::jlimit (0, FactoryPresets::count - 1, index);
    currentProgram.store (program);

    const auto text = FactoryPresets::loadFactoryPresetXml (program);

    if (text == nullptr || ! PresetFiles::applyFactoryProgram (apvts, *text))
        return;

    setActivePreset ({ FactoryPresets::names[static_cast<size_t> (program)], program });

    // A host that picks the program from its own thread hears these writes only as the next
    // block's output: every value is reported again there.
    macroAnnouncer.requestAnnouncementOfAll();

    juce::Logger::writeToLog (juce::String ("Preset loaded: ") + FactoryPresets::names[static_cast<size_t> (program)]);
    resetRequested.exchange (true);
}

const juce::String OrvaneProcessor::getProgramName (int index)
{
    if (juce::isPositiveAndBelow (index, FactoryPresets::count))
        return FactoryPresets::names[static_cast<size_t> (index)];

    return {};
}

void OrvaneProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void OrvaneProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    HostState::save (apvts, destData, getActivePreset());
}

void OrvaneProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock operation (presetOperationLock);
    const ScopedOwnChange ownChange (ownChangeThread);
    HostState::PresetIdentity shown;

    if (HostState::restore (apvts, data, sizeInBytes, &shown, FactoryPresets::count))
    {
        // The program a host reads back is the one whose values it hears, and a host that
        // selects that program again after the restore changes nothing.
        if (shown.program >= 0)
            currentProgram.store (shown.program);

        setActivePreset (shown);

        // The wrapper drops reports made during a restore, and may still hold reports of values
        // written before it (a program the host picked first): the next block reports every
        // restored value, so that none of those older values reaches the host after it.
        macroAnnouncer.requestAnnouncementOfAll();
        resetRequested.exchange (true);
    }
}

//==============================================================================
void OrvaneProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (MacroPresets::isReportingValues())
        return;

    const auto macro = macroWriter.apply (parameterID, newValue);

    // A host that made this change itself is not told about the group (its wrapper drops
    // reports made during the host's own change): announce the members again later.
    if (macro != MacroPresets::count && ownChangeThread.load() != juce::Thread::getCurrentThreadId())
        macroAnnouncer.requestAnnouncement (macro);
}

bool OrvaneProcessor::savePresetToFile (const juce::File& file, const juce::String& name)
{
    return PresetFiles::savePresetToFile (apvts, file, name);
}

bool OrvaneProcessor::loadPresetFromFile (const juce::File& file)
{
    return loadPresetFile (file) == PresetFiles::LoadResult::loaded;
}

PresetFiles::LoadResult OrvaneProcessor::loadPresetFile (const juce::File& file)
{
    const juce::ScopedLock operation (presetOperationLock);
    return PresetFiles::loadPresetFile (apvts, file);
}

bool OrvaneProcessor::applyPresetXml (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& element)
{
    return PresetFiles::applyPresetXml (state, element);
}

juce::File OrvaneProcessor::getUserPresetFolder()
{
    return PresetFiles::getUserPresetFolder();
}

void OrvaneProcessor::randomiseScene()
{
    const juce::ScopedLock operation (presetOperationLock);
    SceneRandomiser::randomise (apvts, juce::Random::getSystemRandom());
    setActivePreset ({});
    resetRequested.exchange (true);
}

HostState::PresetIdentity OrvaneProcessor::getActivePreset() const
{
    const juce::SpinLock::ScopedLockType lock (activePresetLock);
    return activePreset;
}

void OrvaneProcessor::setActivePreset (const HostState::PresetIdentity& preset)
{
    {
        const juce::SpinLock::ScopedLockType lock (activePresetLock);
        activePreset = preset;
    }

    ++activePresetSerial;
}

bool OrvaneProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    const auto input = layouts.getMainInputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return input.isDisabled() || input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo();
}

//==============================================================================
void OrvaneProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto maxBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);
    // Hosts do not always tell the base class the rate they prepare with.
    preparedSampleRate = sampleRate;
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (maxBlockSize), 2 };

    inputGain.prepare (spec);
    outputGain.prepare (spec);
    inputGain.setRampDurationSeconds (0.0);
    outputGain.setRampDurationSeconds (0.0);

    filter.prepare (spec);
    harmony.prepare (spec);
    delay.prepare (spec);
    space.prepare (spec);
    doubler.prepare (spec);
    dynamics.prepare (spec);
    master.prepare (spec);
    eq.prepare (spec);

    limiter.prepare (spec);
    limiter.setThreshold (-0.3f);
    limiter.setRelease (50.0f);
    // The limiter ramps towards a new threshold from its default one; start it settled.
    limiter.reset();

    for (auto* bus : { &dualBus, &voiceABus, &voiceBBus, &wetBus })
    {
        bus->setSize (2, maxBlockSize);
        bus->clear();
    }

    updateEqCoefficients();

    preparedBlockSize = sampleRate > 0.0 ? maxBlockSize : 0;
}

void OrvaneProcessor::releaseResources() {}

void OrvaneProcessor::resetDspState() noexcept
{
    delay.reset();
    space.reset();
    harmony.reset();
    doubler.reset();
    dynamics.reset();
    filter.reset();
    master.reset();
    eq.reset();
    limiter.reset();
    drySmoothLeft = 0.0f;
    drySmoothRight = 0.0f;
}

std::optional<double> OrvaneProcessor::getHostTempo() const
{
    if (auto* hostPlayHead = getPlayHead())
        if (const auto position = hostPlayHead->getPosition())
            if (const auto bpm = position->getBpm())
                if (std::isfinite (*bpm) && *bpm > 0.0)
                    return *bpm;

    return std::nullopt;
}

//==============================================================================
void OrvaneProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // Before anything else, so that the host takes the reports with this block's output.
    macroAnnouncer.announcePending();

    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    // Never prepared (or prepared at a sample rate of 0): nothing to run the chain with.
    if (preparedBlockSize <= 0)
    {
        buffer.clear();
        return;
    }

    if (resetRequested.exchange (false))
    {
        resetDspState();
        buffer.clear();
        return;
    }

    // Mono input feeds both sides; channels without an input of their own carry stale
    // host data, so they start silent.
    const int numInputs = getTotalNumInputChannels();
    int firstChannelToClear = numInputs;

    if (numInputs == 1 && numChannels >= 2 && numSamples > 0)
    {
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
        firstChannelToClear = 2;
    }

    for (int channel = firstChannelToClear; channel < numChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (numChannels == 0 || numSamples == 0)
        return;

    if (isOn (ParamID::bypass))
    {
        motionLfoValue.store (0.0f, std::memory_order_relaxed);
        outputLevelLeft.store (peakOf (buffer, 0));
        if (numChannels >= 2)
            outputLevelRight.store (peakOf (buffer, 1));
        return;
    }

    // A single NaN or infinity would poison every recursive state downstream for good, and so
    // would a finite sample that overflows on its way through the chain's gains.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = samples[i];
            samples[i] = std::abs (x) <= largestInputSample ? x
                         : std::isfinite (x)                ? std::copysign (largestInputSample, x)
                                                            : 0.0f;
        }
    }

    const auto hostBpm = getHostTempo();

    // Hosts may send more samples than announced: run the chain over pieces that fit the buses.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const int length = juce::jmin (preparedBlockSize, numSamples - start);
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), juce::jmin (numChannels, 2), start, length);
        processChunk (chunk, hostBpm);
    }
}

void OrvaneProcessor::processChunk (juce::AudioBuffer<float>& block, std::optional<double> hostBpm) noexcept
{
    using namespace ParamID;
    using ChainMath::pointScale;

    const int numChannels = block.getNumChannels();
    const int numSamples = block.getNumSamples();
    juce::dsp::AudioBlock<float> audioBlock (block);
    juce::dsp::ProcessContextReplacing<float> context (audioBlock);

    // Buses, input gain and input meters.
    for (auto* bus : { &dualBus, &voiceABus, &voiceBBus, &wetBus })
        fitBusToBlock (*bus, numSamples);

    inputGain.setGainLinear (ChainMath::decibelsToGain (param (ParamID::inputGain)));
    inputGain.process (context);

    smoothPeaksInto (block, inputMeterLeft, inputMeterRight, inputLevelLeft, inputLevelRight);

    if (isOn (dynamicsEnabled))
    {
        DynamicsParams dynamicsParams;
        dynamicsParams.gateThreshold = param (dynamicsGateThreshold);
        dynamicsParams.compThreshold = param (dynamicsCompThreshold);
        dynamicsParams.ratio = param (dynamicsRatio);
        dynamicsParams.attack = param (dynamicsAttack);
        dynamicsParams.release = param (dynamicsRelease);
        dynamicsParams.makeup = param (dynamicsMakeup);
        dynamics.process (block, dynamicsParams);
    }

    // Motion LFO: one value for the whole block, taken after the phase advance.
    float lfo = 0.0f;
    int motionTargetIndex = 0;

    if (isOn (motionEnabled))
    {
        float rate = param (motionRate);

        if (isOn (motionSync) && hostBpm.has_value())
            rate = ChainMath::syncedMotionRate (choiceIndex (delayDivision), *hostBpm, rate);

        const float depth = param (motionDepth);
        motionTargetIndex = choiceIndex (motionTarget);

        // Whole cycles leave the phase where it was: dropping them keeps it finite at any rate.
        double phaseIncrement = static_cast<double> (rate) * numSamples / preparedSampleRate;
        phaseIncrement = std::isfinite (phaseIncrement) ? phaseIncrement - std::floor (phaseIncrement) : 0.0;

        motionPhase += static_cast<float> (phaseIncrement);
        if (motionPhase >= 1.0f)
            motionPhase -= std::floor (motionPhase);

        lfo = depth * std::sin (juce::MathConstants<float>::twoPi * motionPhase);
    }
    else
    {
        motionPhase = 0.0f;
    }

    motionLfoValue.store (lfo, std::memory_order_relaxed);

    if (isOn (filterEnabled))
    {
        FilterParams filterParams;
        filterParams.type = choiceIndex (filterType);
        filterParams.cutoff = param (filterCutoff);
        filterParams.resonance = param (filterResonance);
        filterParams.drive = param (filterDrive);

        // Motion sweeps the cutoff by up to 40 %; the sweep stays within 80 Hz to 18 kHz.
        if (motionTargetIndex == 0)
            filterParams.cutoff = juce::jlimit (80.0f, 18000.0f, filterParams.cutoff * (1.0f + 0.4f * lfo));

        filter.process (block, filterParams);
    }

    // Sphere coordinates.
    const float dryZ = param (ParamID::dryZ);
    const float voiceAX = param (ParamID::voiceAX), voiceAZ = param (ParamID::voiceAZ);
    const float voiceBX = param (ParamID::voiceBX), voiceBZ = param (ParamID::voiceBZ);
    const float dualX = param (ParamID::dualX), dualY = param (ParamID::dualY), dualZ = param (ParamID::dualZ);

    bool dualDone = false;
    bool harmonyDone = false;

    if (isOn (dualEnabled))
    {
        DualVoiceParams dualParams;
        dualParams.detune = param (dualDetune) * pointScale (dualY);
        dualParams.drift = param (dualDrift);
        dualParams.delayMs = param (dualDelayMs) * pointScale (dualZ);
        dualParams.width = juce::jlimit (0.0f, 1.0f, param (dualWidth) * pointScale (dualX));
        doubler.process (block, dualBus, dualParams);
        dualDone = true;
    }

    if (isOn (harmonyEnabled))
    {
        HarmonyParams harmonyParams;
        harmonyParams.key = choiceIndex (harmonyKey);
        harmonyParams.scale = choiceIndex (harmonyScale);
        harmonyParams.intervalIndexA = choiceIndex (harmonyVoiceAInterval);
        harmonyParams.intervalIndexB = choiceIndex (harmonyVoiceBInterval);
        harmonyParams.levelA = param (harmonyVoiceALevel);
        harmonyParams.levelB = param (harmonyVoiceBLevel);
        harmonyParams.spread = param (harmonySpread);
        // The voice B sphere's height adds to the wobble.
        harmonyParams.humanize = juce::jlimit (0.0f, 1.0f, param (voiceBY) - 0.5f + param (harmonyHumanize));
        harmony.process (block, voiceABus, voiceBBus, harmonyParams);
        harmonyDone = true;
    }

    // The wet bus: both voices placed by their spheres, half the doubler and a dry send.
    wetBus.clear();
    const float harmonyMix = param (mixHarmony);

    if (harmonyDone)
    {
        auto addVoice = [&] (const juce::AudioBuffer<float>& voiceBus, float x, float z, float level)
        {
            const auto [panLeft, panRight] = ChainMath::panGains (ChainMath::pointPan (x));
            const float gain = harmonyMix * level * pointScale (z);
            wetBus.addFrom (0, 0, voiceBus, 0, 0, numSamples, gain * panLeft);
            wetBus.addFrom (1, 0, voiceBus, 1, 0, numSamples, gain * panRight);
        };

        addVoice (voiceABus, voiceAX, voiceAZ, param (harmonyVoiceALevel));
        addVoice (voiceBBus, voiceBX, voiceBZ, param (harmonyVoiceBLevel));
    }

    if (dualDone)
        for (int channel = 0; channel < 2; ++channel)
            wetBus.addFrom (channel, 0, dualBus, channel, 0, numSamples, 0.5f);

    if (dryZ < 0.5f)
        for (int channel = 0; channel < numChannels; ++channel)
            wetBus.addFrom (channel, 0, block, channel, 0, numSamples, (0.5f - dryZ) * 2.0f);

    for (int channel = 0; channel < 2; ++channel)
    {
        auto* wet = wetBus.getWritePointer (channel);
        for (int i = 0; i < numSamples; ++i)
            wet[i] = juce::jlimit (-1.0f, 1.0f, 1.4f * wet[i]);
    }

    if (isOn (delayEnabled))
        processDelayStage (lfo, motionTargetIndex, hostBpm);

    if (isOn (spaceEnabled))
        processSpaceStage (lfo, motionTargetIndex);

    if (isOn (eqEnabled))
        processEqStage();

    mixDryAndWet (block);
    applyStereoWidth (block, lfo, motionTargetIndex);

    if (isOn (masterEnabled))
        processMasterStage (block);

    outputGain.setGainLinear (ChainMath::decibelsToGain (param (ParamID::outputGain)));
    outputGain.process (context);

    if (isOn (outputLimiter))
        limiter.process (context);

    // A right channel that collapsed to near silence takes the left one.
    if (numChannels >= 2)
    {
        const float peakLeft = peakOf (block, 0);
        const float peakRight = peakOf (block, 1);

        if (peakLeft > 0.00001f && peakRight < 0.001f * peakLeft)
            block.copyFrom (1, 0, block, 0, 0, numSamples);
    }

    smoothPeaksInto (block, outputMeterLeft, outputMeterRight, outputLevelLeft, outputLevelRight);
}

void OrvaneProcessor::processDelayStage (float lfo, int motionTargetIndex, std::optional<double> hostBpm) noexcept
{
    using ChainMath::pointScale;

    DelayParams params;
    params.timeMs = param (ParamID::delayTime);

    if (isOn (ParamID::delaySync) && hostBpm.has_value())
        params.timeMs = ChainMath::syncedDelayTimeMs (choiceIndex (ParamID::delayDivision), *hostBpm);

    float feedback = (param (ParamID::delayZ) - 0.5f) * 0.6f + param (ParamID::delayFeedback);

    if (motionTargetIndex == 2)
        feedback += 0.2f * lfo;

    params.feedback = juce::jlimit (0.0f, 0.92f, feedback);
    params.pingPong = isOn (ParamID::delayPingPong);
    params.ducking = param (ParamID::delayDucking);
    params.tone = juce::jlimit (0.0f, 1.0f, param (ParamID::delayTone) * pointScale (param (ParamID::delayY)));
    params.width = juce::jlimit (0.0f, 1.0f, param (ParamID::delayWidth) * pointScale (param (ParamID::delayX)));

    delay.process (wetBus, params);
}

void OrvaneProcessor::processSpaceStage (float lfo, int motionTargetIndex) noexcept
{
    const float coreZ = param (ParamID::coreZ);

    SpaceParams params;
    params.decay = param (ParamID::spaceDecay) * (param (ParamID::coreY) * 11.2f + 0.8f) / 3.5f;
    params.size = juce::jlimit (0.0f, 1.0f, (param (ParamID::shimmerY) - 0.5f) * 0.6f + param (ParamID::spaceSize));
    params.diffusion = param (ParamID::spaceDiffusion);
    params.freeze = isOn (ParamID::spaceFreeze);

    float shimmer = (param (ParamID::shimmerZ) - 0.5f) * 0.6f + param (ParamID::spaceShimmer) + 0.3f * coreZ;
    float modDepth = (param (ParamID::shimmerX) - 0.5f) * 0.6f + param (ParamID::spaceModDepth) + (coreZ - 0.5f) * 0.4f;

    if (motionTargetIndex == 3)
    {
        params.decay = juce::jlimit (0.1f, 20.0f, params.decay * (1.0f + 0.3f * lfo));
        modDepth += 0.1f * std::abs (lfo);
    }
    else if (motionTargetIndex == 4)
    {
        shimmer += 0.25f * lfo;
        modDepth += 0.1f * std::abs (lfo);
    }

    params.shimmer = juce::jlimit (0.0f, 1.0f, shimmer);
    params.modDepth = juce::jlimit (0.0f, 1.0f, modDepth);

    space.process (wetBus, params);
}

void OrvaneProcessor::processEqStage() noexcept
{
    updateEqCoefficients();

    juce::dsp::AudioBlock<float> wetBlock (wetBus);
    eq.process (juce::dsp::ProcessContextReplacing<float> (wetBlock));
}

void OrvaneProcessor::updateEqCoefficients() noexcept
{
    if (preparedSampleRate <= 0.0)
        return;

    EqChain::setGains (eq,
                       preparedSampleRate,
                       ChainMath::decibelsToGain (param (ParamID::eqLowGain)),
                       ChainMath::decibelsToGain (param (ParamID::eqMidGain)),
                       ChainMath::decibelsToGain (param (ParamID::eqHighGain)));
}

void OrvaneProcessor::processMasterStage (juce::AudioBuffer<float>& block) noexcept
{
    MasterParams params;
    params.saturate = param (ParamID::masterSaturate);
    params.glue = param (ParamID::masterGlue);
    params.style = choiceIndex (ParamID::masterStyle);

    master.process (block, params);
}

void OrvaneProcessor::mixDryAndWet (juce::AudioBuffer<float>& block) noexcept
{
    const float wetGain = param (ParamID::mixWet);
    const float dryGain = isOn (ParamID::mixKillDry) ? 0.0f : param (ParamID::mixDry);

    const float pan = (param (ParamID::dryX) - 0.5f) * 2.0f;
    const float tilt = (param (ParamID::dryY) - 0.5f) * 2.0f;
    const float tiltAmount = std::abs (tilt);
    const auto panGains = ChainMath::panGains (pan);
    std::array<float*, 2> smoothStates { &drySmoothLeft, &drySmoothRight };

    for (int channel = 0; channel < juce::jmin (2, block.getNumChannels()); ++channel)
    {
        auto* samples = block.getWritePointer (channel);
        const auto* wet = wetBus.getReadPointer (channel);
        const float dryScale = panGains[static_cast<size_t> (channel)] * dryGain;
        float smooth = *smoothStates[static_cast<size_t> (channel)];

        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const float x = samples[i];
            smooth += 0.15f * (x - smooth);
            // Tilt up (darker) leans on the smoothed signal, tilt down (brighter) on its complement.
            const float tilted = tilt >= 0.0f ? tiltAmount * smooth + (1.0f - tiltAmount) * x
                                              : tiltAmount * (2.0f * x - smooth) + (1.0f - tiltAmount) * x;
            samples[i] = wetGain * wet[i] + tilted * dryScale;
        }

        *smoothStates[static_cast<size_t> (channel)] = smooth;
    }
}

void OrvaneProcessor::applyStereoWidth (juce::AudioBuffer<float>& block, float lfo, int motionTargetIndex) noexcept
{
    float width = (param (ParamID::coreX) * 1.2f + 0.6f) * param (ParamID::masterWidth);

    if (motionTargetIndex == 5)
        width *= 1.0f + 0.3f * lfo;

    if (block.getNumChannels() < 2 || width == 1.0f)
        return;

    auto* left = block.getWritePointer (0);
    auto* right = block.getWritePointer (1);

    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        const float mid = (left[i] + right[i]) * 0.5f;
        const float side = (left[i] - right[i]) * 0.5f * width;
        left[i] = mid + side;
        right[i] = mid - side;
    }
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrvaneProcessor();
}
