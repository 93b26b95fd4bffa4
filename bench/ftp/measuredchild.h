#pragma once

#include <QElapsedTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// User plus system seconds of a rusage.
inline double CpuSeconds(const rusage &r)
{
    return r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + r.ru_stime.tv_sec +
           r.ru_stime.tv_usec / 1e6;
}

// Runs argv (ending in nullptr) as a child program and measures its wall time
// and, from wait4, its CPU time; true when it exited with 0.
inline bool RunMeasured(const std::vector<const char *> &argv, double &seconds, double &cpuSeconds,
                        long *minorFaults = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv.front(), const_cast<char *const *>(argv.data()));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return false;
    seconds = clock.nsecsElapsed() / 1e9;
    cpuSeconds = CpuSeconds(usage);
    if (minorFaults)
        *minorFaults = usage.ru_minflt;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
