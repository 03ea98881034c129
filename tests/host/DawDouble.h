#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <vector>

/** A VST3 host that handles parameters the way Ardour 7 does (measured from its source and
    under a debugger), driving the built bundle through the plain VST3 interfaces:

    - it keeps its own copy of every value, and that copy is what it shows, automates and
      saves with a project;
    - its own edits and automation go to the processor as input parameter changes and into its
      copy; the edit controller hears of them only later, when a host's editor reads them, which
      this host never does;
    - the output parameter changes of each processed block go into its copy at once;
    - on restartComponent (kParamValuesChanged) it reads every value from the edit controller
      and sends each one that differs from its copy to the processor (and into its copy);
    - an edit the plug-in performs goes to the processor and into its copy;
    - a program is picked through the edit controller, on the host's own thread;
    - a project reopens as: its program through the controller, its saved values queued for
      the processor, the component's state, the controller's component state and its own
      state, then processing.

    An audio thread processes a block about every 10 ms once processing has started. No editor
    is opened, so the plug-in runs its framework messages on a thread of its own. */
class DawDouble
{
public:
    enum class Processing
    {
        startNow,
        later // until startProcessing(): a project can be reopened first
    };

    explicit DawDouble (Processing processing = Processing::startNow);
    ~DawDouble();

    bool isLoaded() const noexcept;
    void startProcessing();

    /** Picks factory program N through the edit controller, as the host's program list does. */
    void pickProgram (int program);

    /** The host's own edit (its parameter list, or automation read for the next block). */
    void setParameter (const juce::String& identifier, double normalisedValue);

    /** Transport rolling or stopped, as the process context tells the plug-in. */
    void setPlaying (bool shouldPlay);

    /** Lets the given wall-clock time pass while the audio thread processes. */
    static void waitFor (int milliseconds);

    /** The host's copy of our parameters' values, in the plug-in's order. */
    std::vector<double> hostValues() const;

    /** The plain values the plug-in itself holds, by identifier, read from its saved state. */
    std::map<juce::String, juce::String> pluginValues();
    float pluginValue (const juce::String& identifier);

    /** The values our parameters show once the host restored this component state. */
    static std::vector<double> valuesShownAfterRestoring (const juce::MemoryBlock& componentState);

    juce::MemoryBlock componentState();

    struct Project
    {
        juce::MemoryBlock componentState, controllerState;
        std::vector<double> hostValues;
        int program = -1;
    };

    /** Saves as the host saves a project: the two states and its own copy of the values. */
    Project saveProject (int programShown);

    /** Reopens a project into this instance (made with Processing::later). */
    void reopen (const Project& project);

    class Implementation;

private:
    std::unique_ptr<Implementation> implementation;

    JUCE_DECLARE_NON_COPYABLE (DawDouble)
};
