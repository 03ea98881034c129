/*
 * Finds, checks, creates and removes a per-user flag file that records whether the guided tour has
 * been seen. An empty File is the shared signal for "nowhere to store": each function checks for
 * it, so with no usable folder shouldShowTour answers true and markTourSeen writes nothing.
 * getTourFlagFile creates the parent folder, while getTourFlagPath only computes the location.
 */
#include "TourFlag.h"

#include <cstdlib>

namespace
{
const char* const appFolderName = "Orvane";
const char* const flagFileName = "tour_seen.flag";
} // namespace

juce::File getApplicationDataFolder()
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    // The framework builds this folder on $HOME: an empty HOME would give
    // "/.config" and a relative one a folder under the working directory.
    if (const auto* home = std::getenv ("HOME"); home != nullptr && ! juce::File::isAbsolutePath (home))
        return {};
#endif

    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    // A relative result would resolve against the working directory, so it is refused like a
    // relative HOME.
    if (! juce::File::isAbsolutePath (folder.getFullPathName()))
        return {};

    return folder;
}

juce::File getTourFlagPath()
{
    const auto base = getApplicationDataFolder();

    if (base == juce::File())
        return {};

    return base.getChildFile (appFolderName).getChildFile (flagFileName);
}

juce::File getTourFlagFile()
{
    const auto flag = getTourFlagPath();

    if (flag != juce::File())
        flag.getParentDirectory().createDirectory();

    return flag;
}

bool shouldShowTour()
{
    const auto flag = getTourFlagFile();
    return flag == juce::File() || ! flag.existsAsFile();
}

void markTourSeen()
{
    const auto flag = getTourFlagFile();

    // The write's result is ignored; if it fails, the flag stays absent and shouldShowTour keeps
    // answering true.
    if (flag != juce::File())
        flag.replaceWithText ("seen", false, false, nullptr);
}

void forgetTourSeen()
{
    // Uses the path rather than getTourFlagFile, so forgetting the tour never creates the folder.
    const auto flag = getTourFlagPath();

    if (flag != juce::File() && flag.existsAsFile())
        flag.deleteFile();
}
