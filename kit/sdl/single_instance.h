// Keeps a second copy of the program from starting for the same user.
#pragma once

#include <string>

// A POSIX record lock held for the life of the process: the kernel lets go
// when the process ends, so a crashed copy never blocks the next start, and a
// forked child (SDL shows its message boxes from one) never holds it.
class SingleInstanceLock {
public:
    enum class Outcome { Acquired, HeldElsewhere, Failed };

    SingleInstanceLock() = default;
    ~SingleInstanceLock() { Release(); }
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // On Failed, error names the cause.
    Outcome Acquire(const std::string& name, std::string& error);
    void Release();
    bool Held() const { return fd_ >= 0; }

    // The folder only this user can create files in: the session's runtime
    // folder where the system made one, else a private one in /tmp.
    static std::string FolderFor(unsigned userId);
    // The lock file of that name for this user.
    static std::string PathFor(const std::string& name);

private:
    int fd_ = -1;
};
