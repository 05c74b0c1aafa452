#include "kit/sdl/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string SingleInstanceLock::PathFor(const std::string& name)
{
    // Always /tmp with the uid in the name: XDG_RUNTIME_DIR and TMPDIR differ
    // between a desktop session and a bare shell, and both copies must meet.
    std::string path = "/tmp/";
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        path += plain ? c : '_';
    }
    if (name.empty()) path += "zorblats";
    path += '-';
    path += std::to_string(geteuid());
    path += ".lock";
    return path;
}

SingleInstanceLock::Outcome SingleInstanceLock::Acquire(const std::string& name, std::string& error)
{
    if (fd_ >= 0) return Outcome::Acquired;
    const std::string path = PathFor(name);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    // /tmp is shared: a file someone else made there is not our lock.
    struct stat status {};
    if (fstat(fd, &status) != 0 || status.st_uid != geteuid() || !S_ISREG(status.st_mode)) {
        close(fd);
        error = path + " belongs to someone else";
        return Outcome::Failed;
    }
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int cause = errno;
        close(fd);
        if (cause == EWOULDBLOCK) return Outcome::HeldElsewhere;
        error = "cannot lock " + path + ": " + std::strerror(cause);
        return Outcome::Failed;
    }
    fd_ = fd;
    return Outcome::Acquired;
}

void SingleInstanceLock::Release()
{
    // The file stays: removing it would let a third copy lock a fresh file
    // while the second still holds the old one.
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
}
