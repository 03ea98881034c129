#include "MacroAnnouncer.h"

namespace
{
constexpr int pollIntervalMs = 40;
}

MacroAnnouncer::MacroAnnouncer (MacroPresets::Writer& writerToUse, std::function<void()> askHostToRereadValues)
    : writer (writerToUse)
    , askHostToReread (std::move (askHostToRereadValues))
{
    startTimer (pollIntervalMs);
}

MacroAnnouncer::~MacroAnnouncer()
{
    stopTimer();
}

void MacroAnnouncer::requestAnnouncement (MacroPresets::Macro macro) noexcept
{
    if (macro != MacroPresets::count)
        pendingRequests.fetch_or (1u << static_cast<unsigned> (macro));
}

void MacroAnnouncer::requestAnnouncementOfAll() noexcept
{
    pendingRequests.fetch_or (allParametersBit);
}

void MacroAnnouncer::announcePending() noexcept
{
    // The host took the previous block's reports when that block ended.
    if (reported.exchange (false))
        rereadDue.store (true);

    const auto requests = pendingRequests.exchange (0);

    if (requests == 0)
        return;

    if ((requests & allParametersBit) != 0)
    {
        writer.announceAll();
    }
    else
    {
        for (int macro = 0; macro < MacroPresets::count; ++macro)
            if ((requests & (1u << static_cast<unsigned> (macro))) != 0)
                writer.announceMembers (static_cast<MacroPresets::Macro> (macro));
    }

    reported.store (true);
}

void MacroAnnouncer::timerCallback()
{
    if (rereadDue.exchange (false) && askHostToReread != nullptr)
        askHostToReread();
}
