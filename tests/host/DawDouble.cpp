/*
 * Stands in for a VST3 host in tests. It loads the plug-in's Linux shared library once, builds the
 * component and controller, connects them, and can run process calls on a background thread. The
 * host keeps its own copy of every parameter (shadow) beside a map of values still owed to the
 * processor (pendingForProcessor), both guarded by hostLock. Test writes, controller edits and
 * restarts fill both maps; each block drains the pending values into input parameter changes at
 * offset 0, and changes the plug-in reports go straight into the copy. Project saving and
 * restoring pass state bytes through the in-memory Stream, and DawDouble's public methods forward
 * to Implementation.
 */
#include "DawDouble.h"

#include "HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor", "-Wzero-as-null-pointer-constant", "-Wextra-semi", "-Wunused-parameter")
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/vstspeaker.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <thread>

using namespace Steinberg;

namespace
{
// These go to setupProcessing and are used for every block the audio thread processes.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The host owns these objects for as long as the plug-in may use them: counting is not needed.
#define DAW_DOUBLE_NO_REFERENCE_COUNTING              \
    uint32 PLUGIN_API addRef() override { return 1; } \
    uint32 PLUGIN_API release() override { return 1; }

// Answers queryInterface for a class with a single interface. It hands out the object for that
// interface's id or FUnknown's and fails for anything else; no addRef is needed because counts are
// fixed at 1.
template <typename Interface>
tresult answerFor (Interface* object, const TUID wanted, void** result)
{
    const auto asked = FUID::fromTUID (wanted);

    if (asked == Interface::iid || asked == FUnknown::iid)
    {
        *result = object;
        return kResultOk;
    }

    *result = nullptr;
    return kNoInterface;
}

// This is the host context given to both initialize calls. It names itself and creates nothing, so
// a plug-in asking the host for an object gets nullptr and kResultFalse.
class HostApplication : public Vst::IHostApplication
{
public:
    tresult PLUGIN_API getName (Vst::String128 name) override
    {
        // Nine characters plus the terminator make ten char16 units, 20 bytes, well inside
        // String128's 128 units.
        const char16 text[] = u"DawDouble";
        std::memcpy (name, text, sizeof (text));
        return kResultOk;
    }

    tresult PLUGIN_API createInstance (TUID, TUID, void** object) override
    {
        *object = nullptr;
        return kResultFalse;
    }

    tresult PLUGIN_API queryInterface (const TUID wanted, void** result) override { return answerFor<Vst::IHostApplication> (this, wanted, result); }
    DAW_DOUBLE_NO_REFERENCE_COUNTING
};

// An in-memory IBStream with one read/write position. getState writes into data, and the
// constructor taking a block copies bytes for setState to read. Writing leaves the position at the
// end, so a reader of the same stream must seek to 0 first.
class Stream : public IBStream
{
public:
    Stream() = default;
    explicit Stream (const juce::MemoryBlock& contents)
        : data (contents)
    {
    }

    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        // Reads at most what remains. With 10 bytes and position 8, a request for 5 gives 2; at
        // the end it gives 0 and still returns kResultOk.
        const auto count = static_cast<int32> (juce::jlimit<juce::int64> (0, numBytes, static_cast<juce::int64> (data.getSize()) - position));
        data.copyTo (buffer, static_cast<int> (position), static_cast<size_t> (count));
        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = count;

        return kResultOk;
    }

    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        // A write past the end grows the block first; writing 8 bytes into an empty stream sizes
        // it to 8.
        if (static_cast<size_t> (position + numBytes) > data.getSize())
            data.setSize (static_cast<size_t> (position + numBytes));

        data.copyFrom (buffer, static_cast<int> (position), static_cast<size_t> (numBytes));
        position += numBytes;

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return kResultOk;
    }

    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        // kIBSeekSet counts from 0, kIBSeekCur from the current position, and any other mode from
        // the end.
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position
                                                                      : static_cast<int64> (data.getSize());
        // The target is clamped to [0, size], so a seek never grows the block; a seek to −5 lands
        // on 0.
        position = juce::jlimit<int64> (0, static_cast<int64> (data.getSize()), base + pos);

        if (result != nullptr)
            *result = position;

        return kResultTrue;
    }

    tresult PLUGIN_API tell (int64* pos) override
    {
        *pos = position;
        return kResultTrue;
    }

    tresult PLUGIN_API queryInterface (const TUID wanted, void** result) override { return answerFor<IBStream> (this, wanted, result); }
    DAW_DOUBLE_NO_REFERENCE_COUNTING

    juce::MemoryBlock data;

private:
    int64 position = 0;
};

// Points are kept in the order added, with no sorting or merging, and addPoint reports the new
// point's position as its index.
class ValueQueue : public Vst::IParamValueQueue
{
public:
    explicit ValueQueue (Vst::ParamID idToUse)
        : id (idToUse)
    {
        points.reserve (16);
    }

    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32> (points.size()); }

    tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override
    {
        // An index out of range returns kResultFalse and leaves the outputs untouched.
        if (! juce::isPositiveAndBelow (index, static_cast<int32> (points.size())))
            return kResultFalse;

        sampleOffset = points[static_cast<size_t> (index)].first;
        value = points[static_cast<size_t> (index)].second;
        return kResultTrue;
    }

    tresult PLUGIN_API addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index) override
    {
        index = static_cast<int32> (points.size());
        points.emplace_back (sampleOffset, value);
        return kResultTrue;
    }

    tresult PLUGIN_API queryInterface (const TUID wanted, void** result) override { return answerFor<Vst::IParamValueQueue> (this, wanted, result); }
    DAW_DOUBLE_NO_REFERENCE_COUNTING

    const Vst::ParamID id;
    std::vector<std::pair<int32, Vst::ParamValue>> points;
};

// Holds one queue per parameter id. addParameterData searches linearly and returns the existing
// queue when the id is already present, otherwise it appends a new one. The queues are owned here.
class Changes : public Vst::IParameterChanges
{
public:
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32> (queues.size()); }

    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return juce::isPositiveAndBelow (index, static_cast<int32> (queues.size())) ? queues[static_cast<size_t> (index)].get() : nullptr;
    }

    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        for (size_t i = 0; i < queues.size(); ++i)
        {
            if (queues[i]->id == id)
            {
                index = static_cast<int32> (i);
                return queues[i].get();
            }
        }

        index = static_cast<int32> (queues.size());
        return queues.emplace_back (std::make_unique<ValueQueue> (id)).get();
    }

    tresult PLUGIN_API queryInterface (const TUID wanted, void** result) override { return answerFor<Vst::IParameterChanges> (this, wanted, result); }
    DAW_DOUBLE_NO_REFERENCE_COUNTING

    std::vector<std::unique_ptr<ValueQueue>> queues;
};

// The module stays loaded for the whole test run, as a host keeps it.
IPluginFactory* pluginFactory()
{
    // The lambda runs once, on the first call, as a static local. A failed load is therefore kept
    // as nullptr for the rest of the run, and every later Implementation stays unloaded. The
    // handle is never closed.
    static IPluginFactory* const factory = []() -> IPluginFactory*
    {
        // The path inside the bundle is fixed to the x86_64 Linux binary.
        const auto library = HostedPlugin::bundle().getChildFile ("Contents/x86_64-linux/Orvane!.so");
        auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
            return nullptr;

        using ModuleEntry = bool (*) (void*);
        using GetFactory = IPluginFactory* (*) ();

        // ModuleEntry must run on the dlopen handle and return true before the factory is asked
        // for.
        if (auto* entry = reinterpret_cast<ModuleEntry> (dlsym (handle, "ModuleEntry")); entry == nullptr || ! entry (handle))
            return nullptr;

        auto* getFactory = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));
        return getFactory != nullptr ? getFactory() : nullptr;
    }();

    return factory;
}
} // namespace

//==============================================================================
class DawDouble::Implementation : public Vst::IComponentHandler
{
public:
    // Each failing step returns early with loaded still false, leaving the later pointers null for
    // the destructor to skip.
    Implementation()
    {
        auto* factory = pluginFactory();

        if (factory == nullptr)
            return;

        for (int32 i = 0; i < factory->countClasses(); ++i)
        {
            PClassInfo info;

            if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
        }

        if (component == nullptr || component->initialize (&application) != kResultOk)
            return;

        // The processor is a second interface on the component, obtained by its own queryInterface
        // call and released on its own in the destructor.
        component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor));

        TUID controllerClass;
        if (processor == nullptr || component->getControllerClassId (controllerClass) != kResultOk
            || factory->createInstance (controllerClass, Vst::IEditController::iid, reinterpret_cast<void**> (&controller)) != kResultOk
            || controller->initialize (&application) != kResultOk)
            return;

        // The handler first, then the connection: the framework hands the plug-in the handler
        // it holds when the two are connected.
        controller->setComponentHandler (this);
        component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentConnection));
        controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerConnection));
        // The connection is made both ways, each point being told of the other.
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);

        // Finds the program-change parameter, if there is one; if several have the flag, the last
        // one is kept. Its step count is used by pickProgram to normalise.
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info;
            controller->getParameterInfo (i, info);

            if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
            {
                programId = info.id;
                programSteps = info.stepCount;
            }
        }

        // ids lists the parameters in ParamID order, which fixes the order used by hostValues,
        // controllerValues and queueSavedValues. shadow starts from the controller's values.
        for (int i = 0; i < ParamID::count; ++i)
        {
            const auto id = HostedPlugin::vstParamIdFor (ParamID::id (static_cast<ParamID::Index> (i)));
            ids.push_back (id);
            shadow[id] = controller->getParamNormalized (id);
        }

        // Like most hosts, the controller first hears the component's state.
        Stream state;
        component->getState (&state);
        // getState leaves the position at the end, so the stream is rewound before the controller
        // reads it.
        state.seek (0, IBStream::kIBSeekSet, nullptr);
        controller->setComponentState (&state);

        Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
        processor->setBusArrangements (&stereo, 1, &stereo, 1);
        component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

        // setupProcessing comes before setActive, and setProcessing comes last; loaded becomes
        // true only after all of these.
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
        processor->setupProcessing (setup);
        component->setActive (true);
        processor->setProcessing (true);
        loaded = true;
    }

    ~Implementation()
    {
        // The audio thread is joined first, so no process call overlaps the teardown.
        stopProcessing();

        // Deactivation runs in the reverse order of activation, and only if activation happened.
        if (loaded)
        {
            processor->setProcessing (false);
            component->setActive (false);
        }

        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            componentConnection->disconnect (controllerConnection);
            controllerConnection->disconnect (componentConnection);
        }

        // The two connection points and the processor each came from queryInterface and are
        // released here. Controller and component are terminated before their own release.
        for (FUnknown* object : { static_cast<FUnknown*> (componentConnection), static_cast<FUnknown*> (controllerConnection), static_cast<FUnknown*> (processor) })
            if (object != nullptr)
                object->release();

        if (controller != nullptr)
        {
            // The handler is cleared before terminate, so the controller cannot call back into
            // this object during teardown.
            controller->setComponentHandler (nullptr);
            controller->terminate();
            controller->release();
        }

        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    //==============================================================================
    void startProcessing()
    {
        // Does nothing if the plug-in never loaded or the thread is already running. Once
        // stopProcessing has joined the thread, processing can start again.
        if (! loaded || audioThread.joinable())
            return;

        processing = true;
        audioThread = std::thread ([this]
                                   {
                                       // Each pass renders 512 samples, about 10.7 ms at 48 kHz,
                                       // then sleeps 10 ms, so processing runs near real time
                                       // without being clocked to it.
                                       while (processing)
                                       {
                                           processBlock();
                                           std::this_thread::sleep_for (std::chrono::milliseconds (10));
                                       } });
    }

    void stopProcessing()
    {
        processing = false;

        if (audioThread.joinable())
            audioThread.join();
    }

    void processBlock()
    {
        // New change lists are built for each block: input carries what was queued since the last
        // block, and output collects what the plug-in reports.
        Changes input, output;

        {
            const std::lock_guard<std::mutex> lock (hostLock);

            for (const auto& [id, value] : pendingForProcessor)
            {
                int32 index = 0, point = 0;
                // The map has already merged repeated writes, so each id sends only its latest
                // value, as one point at offset 0.
                input.addParameterData (id, index)->addPoint (0, value, point);
            }

            // The clear happens under the same lock as the copy, so no value written in between is
            // lost.
            pendingForProcessor.clear();
        }

        // The input vectors are zero-initialised, so the plug-in always processes silence.
        std::vector<float> left (blockSize), right (blockSize), outLeft (blockSize), outRight (blockSize);
        float* inputs[] { left.data(), right.data() };
        float* outputs[] { outLeft.data(), outRight.data() };

        Vst::AudioBusBuffers inputBus, outputBus;
        inputBus.numChannels = outputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputs;
        outputBus.channelBuffers32 = outputs;

        Vst::ProcessContext context {};
        // Tempo is always reported as valid at 120 bpm. playing is read atomically from the value
        // setPlaying stores.
        context.state = Vst::ProcessContext::kTempoValid | (playing ? Vst::ProcessContext::kPlaying : 0u);
        context.sampleRate = sampleRate;
        context.tempo = 120.0;

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.inputParameterChanges = &input;
        data.outputParameterChanges = &output;
        data.processContext = &context;

        processor->process (data);

        // The host's own copy takes what the plug-in reports at once.
        const std::lock_guard<std::mutex> lock (hostLock);

        // Only the last point of each queue is kept, as the value the parameter ends the block on.
        for (const auto& queue : output.queues)
            if (! queue->points.empty())
                shadow[queue->id] = queue->points.back().second;
    }

    //==============================================================================
    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }

    // Edits coming from the controller reach both the host copy and the processor's next block.
    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
    {
        // A host takes its time over an edit: it goes through its automation and its views.
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
        const std::lock_guard<std::mutex> lock (hostLock);
        shadow[id] = value;
        pendingForProcessor[id] = value;
        return kResultOk;
    }

    // Only kParamValuesChanged is handled; other flags are acknowledged and ignored. Every id in
    // shadow is re-read from the controller while hostLock is held, and only values that differ
    // are queued for the processor.
    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        if ((flags & Vst::kParamValuesChanged) == 0)
            return kResultOk;

        const std::lock_guard<std::mutex> lock (hostLock);

        for (auto& [id, value] : shadow)
        {
            const auto fromController = controller->getParamNormalized (id);

            if (fromController != value)
            {
                value = fromController;
                pendingForProcessor[id] = fromController;
            }
        }

        return kResultOk;
    }

    tresult PLUGIN_API queryInterface (const TUID wanted, void** result) override { return answerFor<Vst::IComponentHandler> (this, wanted, result); }
    DAW_DOUBLE_NO_REFERENCE_COUNTING

    //==============================================================================
    void pickProgram (int program)
    {
        // Normalises the program index by the step count; with 4 steps, program 2 gives 0.5. jmax
        // keeps a zero step count from dividing by zero.
        const auto value = static_cast<double> (program) / static_cast<double> (juce::jmax (1, programSteps));
        // Only the controller and the host copy receive the program value; nothing is queued for
        // the processor here.
        controller->setParamNormalized (programId, value);

        const std::lock_guard<std::mutex> lock (hostLock);
        shadow[programId] = value;
    }

    // Acts like host automation: the copy and the processor's queue change, and the controller is
    // not told.
    void setParameter (Vst::ParamID id, double value)
    {
        const std::lock_guard<std::mutex> lock (hostLock);
        shadow[id] = value;
        pendingForProcessor[id] = value;
    }

    std::vector<double> hostValues() const
    {
        // Values come back in ids order. at() finds every id, because the constructor inserted
        // each one into shadow; an unloaded instance has no ids and returns an empty vector.
        const std::lock_guard<std::mutex> lock (hostLock);
        std::vector<double> values;

        for (auto id : ids)
            values.push_back (shadow.at (id));

        return values;
    }

    std::vector<double> controllerValues() const
    {
        // Reads the controller directly, outside hostLock.
        std::vector<double> values;

        for (auto id : ids)
            values.push_back (controller->getParamNormalized (id));

        return values;
    }

    juce::MemoryBlock componentState()
    {
        Stream state;
        component->getState (&state);
        return state.data;
    }

    juce::MemoryBlock controllerState()
    {
        Stream state;
        controller->getState (&state);
        return state.data;
    }

    // Component and controller each get their own Stream over the same bytes, so both start at
    // position 0. The controller's own state, when given, is applied last.
    void restore (const juce::MemoryBlock& componentBytes, const juce::MemoryBlock* controllerBytes)
    {
        Stream forComponent (componentBytes);
        component->setState (&forComponent);

        Stream forController (componentBytes);
        controller->setComponentState (&forController);

        if (controllerBytes != nullptr)
        {
            Stream own (*controllerBytes);
            controller->setState (&own);
        }
    }

    void queueSavedValues (const std::vector<double>& values)
    {
        const std::lock_guard<std::mutex> lock (hostLock);

        // Pairs values with ids by position and stops at the shorter of the two lists.
        for (size_t i = 0; i < ids.size() && i < values.size(); ++i)
        {
            shadow[ids[i]] = values[i];
            pendingForProcessor[ids[i]] = values[i];
        }
    }

    // loaded is set only when the constructor completes every step. startProcessing and the
    // destructor check it.
    bool loaded = false;
    // This is atomic because the audio thread reads it every block while the test thread sets it.
    std::atomic<bool> playing { false };
    std::vector<Vst::ParamID> ids;

private:
    HostApplication application;
    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentConnection = nullptr;
    Vst::IConnectionPoint* controllerConnection = nullptr;
    Vst::ParamID programId = Vst::kNoParamId;
    int programSteps = 0;

    // The lock is mutable so the const hostValues can take it. It guards shadow and
    // pendingForProcessor, which the audio thread, the controller's callbacks and the test thread
    // all touch.
    mutable std::mutex hostLock;
    std::map<Vst::ParamID, double> shadow;
    // Keyed by id, so a later write replaces an earlier one that has not yet been sent.
    std::map<Vst::ParamID, double> pendingForProcessor;

    // The audio thread's loop flag. Clearing it ends the loop after the current block and sleep.
    std::atomic<bool> processing { false };
    std::thread audioThread;
};

//==============================================================================
DawDouble::DawDouble (Processing processing)
    : implementation (std::make_unique<Implementation>())
{
    // With Processing::later the plug-in is set up fully, but no block runs until startProcessing.
    if (processing == Processing::startNow)
        startProcessing();
}

DawDouble::~DawDouble() = default;

bool DawDouble::isLoaded() const noexcept { return implementation->loaded; }
void DawDouble::startProcessing() { implementation->startProcessing(); }
void DawDouble::pickProgram (int program) { implementation->pickProgram (program); }
void DawDouble::setPlaying (bool shouldPlay) { implementation->playing = shouldPlay; }
// Only the calling thread sleeps; the audio thread keeps processing meanwhile.
void DawDouble::waitFor (int milliseconds) { std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds)); }
std::vector<double> DawDouble::hostValues() const { return implementation->hostValues(); }
juce::MemoryBlock DawDouble::componentState() { return implementation->componentState(); }
// These values are decoded by HostedPlugin from a fresh component state, not taken from the host
// copy.
std::map<juce::String, juce::String> DawDouble::pluginValues() { return HostedPlugin::valuesInComponentState (componentState()); }

void DawDouble::setParameter (const juce::String& identifier, double normalisedValue)
{
    implementation->setParameter (HostedPlugin::vstParamIdFor (identifier), normalisedValue);
}

float DawDouble::pluginValue (const juce::String& identifier)
{
    return HostedPlugin::valueIn (pluginValues(), identifier);
}

// A second instance that never processes gets only the component state, reports what its
// controller then shows, and is destroyed on return; the module itself stays loaded.
std::vector<double> DawDouble::valuesShownAfterRestoring (const juce::MemoryBlock& componentState)
{
    DawDouble fresh (Processing::later);
    fresh.implementation->restore (componentState, nullptr);
    return fresh.implementation->controllerValues();
}

DawDouble::Project DawDouble::saveProject (int programShown)
{
    // programShown is stored as given; reopen treats a negative value as no program.
    return { componentState(), implementation->controllerState(), hostValues(), programShown };
}

// The program is picked first, then the saved host values are queued, then both states are
// restored. The queued values reach the processor only on the next block, after both states are in
// place.
void DawDouble::reopen (const Project& project)
{
    if (project.program >= 0)
        pickProgram (project.program);

    implementation->queueSavedValues (project.hostValues);
    implementation->restore (project.componentState, &project.controllerState);
}
