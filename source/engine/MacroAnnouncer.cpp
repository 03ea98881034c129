#include "MacroAnnouncer.h"

namespace
{
constexpr int pollIntervalMs = 40;
}

MacroAnnouncer::MacroAnnouncer (MacroPresets::Writer& writerToUse)
    : writer (writerToUse)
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
        pendingMacros.fetch_or (1u << static_cast<unsigned> (macro));
}

void MacroAnnouncer::announcePending()
{
    const auto macros = pendingMacros.exchange (0);

    for (int macro = 0; macro < MacroPresets::count; ++macro)
        if ((macros & (1u << static_cast<unsigned> (macro))) != 0)
            writer.announceMembers (static_cast<MacroPresets::Macro> (macro));
}

void MacroAnnouncer::timerCallback()
{
    if (pendingMacros.load (std::memory_order_relaxed) != 0)
        announcePending();
}
