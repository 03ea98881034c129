#pragma once

#include "MacroPresets.h"

#include <atomic>
#include <cstdint>

/** Re-announces macro groups, or every parameter, to the host from the message thread.

    A host that changes a macro choice itself (automation or its own editor) does not
    hear about the group members that the macro writes in response: the VST3 wrapper
    drops every parameter report made while it applies the host's change. The values a
    program writes when the host picks it can go unheard too. So after such a change the
    current values are announced again, later, on the message thread. Requests may come
    from the audio thread, so a request is only an atomic bit; a timer on the message
    thread does the rest. */
class MacroAnnouncer : private juce::Timer
{
public:
    explicit MacroAnnouncer (MacroPresets::Writer& writerToUse);
    ~MacroAnnouncer() override;

    /** Any thread; allocation-free and lock-free. */
    void requestAnnouncement (MacroPresets::Macro macro) noexcept;

    /** Any thread; allocation-free and lock-free: every parameter, each group included. */
    void requestAnnouncementOfAll() noexcept;

    /** Message thread: announces everything requested since the last call. */
    void announcePending();

    bool hasPendingAnnouncements() const noexcept { return pendingRequests.load() != 0; }

private:
    void timerCallback() override;

    MacroPresets::Writer& writer;
    // One bit per macro, and one above them for every parameter.
    std::atomic<std::uint32_t> pendingRequests { 0 };
    static constexpr std::uint32_t allParametersBit = 1u << MacroPresets::count;

    static_assert (std::atomic<std::uint32_t>::is_always_lock_free);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroAnnouncer)
};
