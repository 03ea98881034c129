/*
 * Requests are bits in one atomic word that any thread can set; each announcePending call clears
 * the word and has the writer report either every parameter or the members of each requested
 * macro.
 */
#include "MacroAnnouncer.h"

MacroAnnouncer::MacroAnnouncer (MacroPresets::Writer& writerToUse)
    : writer (writerToUse)
{
}

void MacroAnnouncer::requestAnnouncement (MacroPresets::Macro macro) noexcept
{
    // Without this guard, count would set allParametersBit (1u << count) and request every
    // parameter.
    if (macro != MacroPresets::count)
        pendingRequests.fetch_or (1u << static_cast<unsigned> (macro));
}

void MacroAnnouncer::requestAnnouncementOfAll() noexcept
{
    pendingRequests.fetch_or (allParametersBit);
}

void MacroAnnouncer::announcePending() noexcept
{
    // The exchange takes and clears the requests in one step, so a request arriving afterwards
    // waits for the next call.
    const auto requests = pendingRequests.exchange (0);

    if (requests == 0)
        return;

    // Reporting everything already covers each group, so the individual macro bits are dropped.
    if ((requests & allParametersBit) != 0)
    {
        writer.announceAll();
        return;
    }

    for (int macro = 0; macro < MacroPresets::count; ++macro)
        if ((requests & (1u << static_cast<unsigned> (macro))) != 0)
            writer.announceMembers (static_cast<MacroPresets::Macro> (macro));
}
