/*
 * Writes each problem as one prefixed line on stderr. QuietStderr points descriptor 2 at /dev/null
 * for its scope and puts the saved descriptor back on destruction.
 */
#include "kit/sdl/problem_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

void ReportProblem(const char* format, ...)
{
    // Built in one buffer and written at once, so the line never interleaves.
    char line[512];
    int used = std::snprintf(line, sizeof line, "zorblats: ");
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts anything past the 512-byte buffer, so a long cause is shortened, never
    // overflowed.
    std::vsnprintf(line + used, sizeof line - static_cast<std::size_t>(used), format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

QuietStderr::QuietStderr()
{
    // Flushed first, so that output already buffered reaches the real stderr and not /dev/null;
    // the destructor flushes for the same reason.
    std::fflush(stderr);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink < 0) return;
    // The copy is close-on-exec, like the sink. If it cannot be made, stderr is left as it was,
    // and saved_ stays negative so the destructor does nothing.
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0) dup2(sink, STDERR_FILENO);
    close(sink);
}

QuietStderr::~QuietStderr()
{
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}
