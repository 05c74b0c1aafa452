// Runs part of a test in a forked child, to see what it writes on stderr and
// to keep what it starts out of the test process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

struct ChildOutcome {
    int exitCode;  // -1 when the child did not exit by itself
    std::string stderrText;
};

template <typename Body>
ChildOutcome RunInChild(Body body)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {-1, "no pipe"};
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[1]);
        const int code = body();
        std::fflush(stderr);
        _exit(code);
    }
    close(pipeEnds[1]);
    std::string text;
    char block[256];
    ssize_t got;
    while ((got = read(pipeEnds[0], block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return {-1, text};
    return {WEXITSTATUS(status), text};
}
