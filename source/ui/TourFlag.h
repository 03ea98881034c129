#pragma once

#include <juce_core/juce_core.h>

/** The per-user application-data folder, or an empty File when the system
    gives no usable one (an empty or relative base path), so that nothing is
    ever created at the root of a drive or in the working directory. */
juce::File getApplicationDataFolder();

/** Where the "tour seen" flag lives, without creating anything; an empty File
    when there is no application-data folder. */
juce::File getTourFlagPath();

/** The flag file, creating its folder when missing. */
juce::File getTourFlagFile();

/** True until the tour has been finished or skipped once: the flag is absent
    (a folder of that name does not count), or it cannot be stored at all. */
bool shouldShowTour();

/** Stores the flag; a failure is silent and the tour simply shows again. */
void markTourSeen();

/** Removes the flag so that the next editor shows the tour again. */
void forgetTourSeen();
