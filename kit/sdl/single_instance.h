// Keeps a second copy of the program from starting for the same user.
#pragma once

#include <string>

// An advisory flock held for the life of the process: the kernel lets go when
// the process ends, so a crashed copy never blocks the next start.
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

    // The lock file of that name for this user.
    static std::string PathFor(const std::string& name);

private:
    int fd_ = -1;
};
