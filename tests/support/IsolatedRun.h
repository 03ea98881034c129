#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane::test
{
/** How code run by runIsolated ended. */
struct IsolatedOutcome
{
    enum class Ending
    {
        returned,
        crashed,
        timedOut,
        notStarted
    };

    Ending ending = Ending::notStarted;
    int value = 0; // the code's result when it returned, the signal when it crashed

    bool returned (int expected) const { return ending == Ending::returned && value == expected; }

    std::string describe() const
    {
        switch (ending)
        {
            case Ending::returned:
                return value == 125 ? "threw an exception" : "returned " + std::to_string (value);
            case Ending::crashed:
                return "crashed with signal " + std::to_string (value);
            case Ending::timedOut:
                return "still running when the wait ran out";
            case Ending::notStarted:
                break;
        }

        return "could not start a child process";
    }
};

/** Runs code in a forked child process, so that a crash, a stack overflow, a hang or a
    runaway allocation ends the child, never the test binary. The wait is bounded: a
    child still running after boundSeconds is killed (a bound on a hang, not a timing
    check). The child may allocate at most extraMemoryBytes beyond what it has mapped
    when it starts, so that exhausting memory fails there instead of on the machine.
    The code should only call what needs no other thread of the test binary. */
inline IsolatedOutcome runIsolated (const std::function<int()>& code, int boundSeconds = 60, size_t extraMemoryBytes = size_t (512) << 20)
{
    std::fflush (nullptr);
    const auto child = ::fork();

    if (child < 0)
        return {};

    if (child == 0)
    {
        // The address space mapped so far (huge under AddressSanitizer) plus the allowance.
        if (auto* statm = std::fopen ("/proc/self/statm", "r"))
        {
            unsigned long pages = 0;

            if (std::fscanf (statm, "%lu", &pages) == 1)
            {
                const rlimit limit { pages * static_cast<unsigned long> (::sysconf (_SC_PAGESIZE)) + extraMemoryBytes, RLIM_INFINITY };
                ::setrlimit (RLIMIT_AS, &limit);
            }

            std::fclose (statm);
        }

        // Whatever happens, the child never returns into the test runner.
        int result = 126;

        try
        {
            result = code();
        }
        catch (...)
        {
            result = 125;
        }

        ::_exit (result & 0x7f);
    }

    IsolatedOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (boundSeconds);

    for (;;)
    {
        int status = 0;
        const auto ended = ::waitpid (child, &status, WNOHANG);

        if (ended == child)
        {
            if (WIFEXITED (status))
                outcome = { IsolatedOutcome::Ending::returned, WEXITSTATUS (status) };
            else
                outcome = { IsolatedOutcome::Ending::crashed, WIFSIGNALED (status) ? WTERMSIG (status) : 0 };

            return outcome;
        }

        if (ended < 0)
            return {};

        if (std::chrono::steady_clock::now() > deadline)
        {
            ::kill (child, SIGKILL);
            ::waitpid (child, &status, 0);
            return { IsolatedOutcome::Ending::timedOut, 0 };
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}
} // namespace orvane::test
