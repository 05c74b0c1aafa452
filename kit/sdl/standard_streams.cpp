#include "kit/sdl/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void KeepStandardStreamsOpen()
{
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free number: this one, the lower ones being open.
        const int sink = open("/dev/null", O_RDWR);
        if (sink < 0) return;
        if (sink != stream) {
            close(sink);
            return;
        }
    }
}
