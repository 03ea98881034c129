#pragma once

#include "MacroPresets.h"

#include <atomic>
#include <cstdint>

/** Reports values to the host again, without ever writing a parameter.

    A host that changes a macro choice itself (automation or its own editor) does not hear
    about the group members that the macro writes in response: the VST3 wrapper drops every
    report made while it applies the host's change or restores a state. A report made off the
    plug-in's message thread reaches the host only as an output of the next processed block,
    and one left over from before a state restore would carry a value the restore replaced.
    So after such a change the current values are reported again at the start of the next
    block, where the wrapper hands them to the host as that block's output parameter changes;
    hosts take those into their own copy of the values and pass them on to the edit controller.

    The host is never asked to read every value back from the edit controller: the controller
    holds a value written off the message thread only once the host passed the output change
    on, so a host that re-read it earlier would send old values back to the processor.

    A report never changes a value, never comes with an edit gesture, and is repeated when a
    write from another thread lands while it is made. */
class MacroAnnouncer
{
public:
    explicit MacroAnnouncer (MacroPresets::Writer& writerToUse);

    /** Any thread; allocation-free and lock-free. */
    void requestAnnouncement (MacroPresets::Macro macro) noexcept;

    /** Any thread; allocation-free and lock-free: every parameter, each group included. */
    void requestAnnouncementOfAll() noexcept;

    /** The audio thread, at the start of each block: reports everything requested since the
        last call. Allocation-free; writes no parameter. */
    void announcePending() noexcept;

    bool hasPendingAnnouncements() const noexcept { return pendingRequests.load() != 0; }

private:
    MacroPresets::Writer& writer;

    // One bit per macro, and one above them for every parameter.
    std::atomic<std::uint32_t> pendingRequests { 0 };
    static constexpr std::uint32_t allParametersBit = 1u << MacroPresets::count;

    static_assert (std::atomic<std::uint32_t>::is_always_lock_free);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroAnnouncer)
};
