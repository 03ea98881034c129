#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own dispatch step (defined in its messaging code); the
// public loop runners are not compiled when modal loops are off.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace orvane::test
{
/** Delivers every message already posted to the message thread (async
    callbacks, modal results), the way the running application would. */
inline void deliverPendingMessages (int maxRounds = 200)
{
    for (int round = 0; round < maxRounds; ++round)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            break;
}
} // namespace orvane::test
