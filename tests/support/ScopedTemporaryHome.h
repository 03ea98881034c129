#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace orvane::test
{
/** Points HOME at a fresh temporary folder for one test, so that preset and
    tour files never touch the real user's folders; restores HOME afterwards. */
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
        : folder (juce::File::createTempFile ("orvane-home"))
    {
        folder.createDirectory();

        if (const auto* previous = std::getenv ("HOME"))
            savedHome = previous;

        setHome (folder.getFullPathName());
    }

    /** Sets HOME to any text (empty or relative, too) for the rest of the test. */
    static void setHome (const juce::String& path) { ::setenv ("HOME", path.toRawUTF8(), 1); }

    ~ScopedTemporaryHome()
    {
        if (savedHome.has_value())
            ::setenv ("HOME", savedHome->c_str(), 1);
        else
            ::unsetenv ("HOME");

        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept { return folder; }

    /** Where the framework puts per-user application data under this HOME. */
    juce::File getAppDataFolder() const { return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory); }

private:
    juce::File folder;
    std::optional<std::string> savedHome;

    JUCE_DECLARE_NON_COPYABLE (ScopedTemporaryHome)
};
} // namespace orvane::test
