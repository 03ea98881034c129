#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Asks a VST3 host to read every parameter value back from the plug-in, through the
    component handler that the wrapper passes on. Without a handler (the standalone
    application, or a host that sets it late) it does nothing. */
class HostValueRefresh
{
public:
    HostValueRefresh() = default;
    ~HostValueRefresh();

    /** Any thread but the audio thread. */
    void setComponentHandler (Steinberg::FUnknown* handler);

    /** The message thread. */
    void askHostToRereadValues();

private:
    juce::CriticalSection lock;
    Steinberg::FUnknown* componentHandler = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostValueRefresh)
};
