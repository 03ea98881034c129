/*
 * Holds a counted reference to the host's component handler and uses it to ask the host to reread
 * every parameter value, with one lock guarding both the swap and the call.
 */
#include "HostValueRefresh.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor", "-Wzero-as-null-pointer-constant", "-Wextra-semi")
#include <pluginterfaces/vst/ivsteditcontroller.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

HostValueRefresh::~HostValueRefresh()
{
    // Drops the reference still held, so the handler is released once this object goes.
    setComponentHandler (nullptr);
}

void HostValueRefresh::setComponentHandler (Steinberg::FUnknown* handler)
{
    const juce::ScopedLock scope (lock);

    // The new handler gains a reference before the old one loses its own, so passing the same
    // handler again never drops its count to zero.
    if (handler != nullptr)
        handler->addRef();

    if (componentHandler != nullptr)
        componentHandler->release();

    componentHandler = handler;
}

void HostValueRefresh::askHostToRereadValues()
{
    const juce::ScopedLock scope (lock);

    // The framework's VST3 wrapper hands over its IComponentHandler as it is.
    if (componentHandler != nullptr)
        static_cast<Steinberg::Vst::IComponentHandler*> (componentHandler)->restartComponent (Steinberg::Vst::kParamValuesChanged);
}
