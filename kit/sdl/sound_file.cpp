/*
 * Reads a sound file whole into memory, refusing anything but a plain file within
 * kLargestSoundFileBytes. ReadSoundFile opens the name without blocking through OpenFile. It then
 * checks the open descriptor with fstat and IsPlainAndSmallEnough, and reads exactly the size
 * fstat reported. Each failure leaves a reason in why, built by Cause from errno.
 */
#include "kit/sdl/sound_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Must run straight after the failing call, before anything else can overwrite errno.
std::string Cause(const char* doing) { return std::string(doing) + ": " + std::strerror(errno); }

class OpenFile {
public:
    // Non-blocking, so that a pipe with no writer never holds the start up.
    explicit OpenFile(const char* name) : fd_(open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (fd_ >= 0) close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool IsPlainAndSmallEnough(const struct stat& status, std::string& why)
{
    if (S_ISDIR(status.st_mode)) {
        why = "it is a folder";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        why = "it is not a plain file but a device, pipe or socket";
        return false;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > kLargestSoundFileBytes) {
        why = "it holds " + std::to_string(status.st_size) + " bytes; a sound file may hold at most " +
              std::to_string(kLargestSoundFileBytes);
        return false;
    }
    return true;
}

}  // namespace

bool ReadSoundFile(const char* fileName, std::vector<std::uint8_t>& bytes, std::string& why)
{
    const OpenFile file(fileName);
    if (file.fd() < 0) {
        why = Cause("cannot open it");
        return false;
    }
    struct stat status {};
    // fstat on the open descriptor rather than stat on the name, so the checks apply to the very
    // file that is read, even if the name is replaced in between.
    if (fstat(file.fd(), &status) != 0) {
        why = Cause("cannot look at it");
        return false;
    }
    if (!IsPlainAndSmallEnough(status, why)) return false;

    // Only what fstat saw: a file that grows meanwhile is read no further.
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t count = read(file.fd(), bytes.data() + got, bytes.size() - got);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            why = Cause("cannot read it");
            return false;
        }
        // End of file before the size fstat saw means the file shrank; bytes is then cut to what
        // was read.
        if (count == 0) break;
        got += static_cast<std::size_t>(count);
    }
    bytes.resize(got);
    return true;
}
