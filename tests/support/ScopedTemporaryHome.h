#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** Points HOME at a fresh temporary folder for the lifetime of the object, so code that
    derives the user's folders from it never touches the real ones. */
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("orvane-home", {}))
    {
        folder.createDirectory();
        setHome (folder.getFullPathName());
    }

    ~ScopedTemporaryHome()
    {
        if (hadHome)
            setenv ("HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        folder.deleteRecursively();
    }

    /** Sets HOME to any text, e.g. empty or relative. */
    static void setHome (const juce::String& text) { setenv ("HOME", text.toRawUTF8(), 1); }

    const juce::File folder;

private:
    const bool hadHome = std::getenv ("HOME") != nullptr;
    const juce::String previous { hadHome ? juce::String (std::getenv ("HOME")) : juce::String() };

    JUCE_DECLARE_NON_COPYABLE (ScopedTemporaryHome)
};
