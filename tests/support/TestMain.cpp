#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#if JUCE_LINUX
    #include <dlfcn.h>

// Tests that open windows (alerts, menus) run under Xvfb without a window
// manager; the framework then asks for atoms that don't exist, and Xlib's
// default error handler would end the process. A plug-in host does the same.
static void ignoreX11Errors()
{
    auto* xlib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);

    if (xlib == nullptr)
        return;

    using InitThreads = int (*)();
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    if (auto initThreads = reinterpret_cast<InitThreads> (dlsym (xlib, "XInitThreads")))
        initThreads();

    if (auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (xlib, "XSetErrorHandler")))
        setErrorHandler ([] (void*, void*)
                         { return 0; });
}
#endif

// The framework's message manager and desktop exist for the whole run, as in a host.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

#if JUCE_LINUX
    ignoreX11Errors();
#endif

    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
