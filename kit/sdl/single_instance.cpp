#include "kit/sdl/single_instance.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Only its owner can have put anything inside.
bool IsPrivateFolder(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Makes the fallback folder if need be and checks that nobody else made it.
bool ReadyFolder(const std::string& folder, std::string& error)
{
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0) {
        error = "cannot look at " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (!IsPrivateFolder(status)) {
        error = folder + " is not a private folder of this user";
        return false;
    }
    return true;
}

}  // namespace

std::string SingleInstanceLock::FolderFor(unsigned userId)
{
    // Both come from the user id alone, not from the environment, so a copy
    // started from a desktop session and one from a bare shell meet.
    const std::string runtime = "/run/user/" + std::to_string(userId);
    struct stat status {};
    if (lstat(runtime.c_str(), &status) == 0 && IsPrivateFolder(status)) return runtime;
    return "/tmp/zorblats-" + std::to_string(userId);
}

std::string SingleInstanceLock::PathFor(const std::string& name)
{
    std::string path = FolderFor(geteuid()) + '/';
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        path += plain ? c : '_';
    }
    if (name.empty()) path += "zorblats";
    path += ".lock";
    return path;
}

SingleInstanceLock::Outcome SingleInstanceLock::Acquire(const std::string& name, std::string& error)
{
    if (fd_ >= 0) return Outcome::Acquired;
    if (!ReadyFolder(FolderFor(geteuid()), error)) return Outcome::Failed;
    const std::string path = PathFor(name);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        error = path + " is not a plain file";
        return Outcome::Failed;
    }
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    int locked;
    do {
        locked = fcntl(fd, F_SETLK, &whole);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int cause = errno;
        close(fd);
        if (cause == EAGAIN || cause == EACCES) return Outcome::HeldElsewhere;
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
