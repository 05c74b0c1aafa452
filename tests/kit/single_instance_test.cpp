#include "kit/sdl/single_instance.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

using Outcome = SingleInstanceLock::Outcome;

class SingleInstanceTest : public ::testing::Test {
protected:
    void TearDown() override { unlink(SingleInstanceLock::PathFor(name_).c_str()); }

    Outcome Try(SingleInstanceLock& lock)
    {
        std::string error;
        const Outcome outcome = lock.Acquire(name_, error);
        if (outcome == Outcome::Failed) ADD_FAILURE() << error;
        return outcome;
    }

    const std::string name_ = "zorblats-lock-test-" + std::to_string(getpid());
};

TEST_F(SingleInstanceTest, ASecondHolderWaitsForTheFirstToLetGo)
{
    SingleInstanceLock first;
    SingleInstanceLock second;
    ASSERT_EQ(Try(first), Outcome::Acquired);
    EXPECT_EQ(Try(second), Outcome::HeldElsewhere);
    first.Release();
    EXPECT_EQ(Try(second), Outcome::Acquired);
}

TEST_F(SingleInstanceTest, AHolderThatDiesLetsGo)
{
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(toParent[0]);
        close(toChild[1]);
        SingleInstanceLock held;
        std::string error;
        const char locked = held.Acquire(name_, error) == Outcome::Acquired ? 'y' : 'n';
        (void)!write(toParent[1], &locked, 1);
        char never;
        (void)!read(toChild[0], &never, 1);  // until the parent closes its end
        _exit(0);                              // dies holding the lock, as a crash would
    }
    close(toParent[1]);
    close(toChild[0]);
    char locked = 'n';
    ASSERT_EQ(read(toParent[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');

    SingleInstanceLock mine;
    EXPECT_EQ(Try(mine), Outcome::HeldElsewhere);
    close(toChild[1]);
    waitpid(child, nullptr, 0);
    close(toParent[0]);
    EXPECT_EQ(Try(mine), Outcome::Acquired);
}

// A copy started from a desktop session and one from a bare shell must meet.
TEST_F(SingleInstanceTest, TheRuntimeFolderOfTheSessionMakesNoDifference)
{
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string before = saved != nullptr ? saved : "";
    char folder[] = "/tmp/zorblats-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);

    setenv("XDG_RUNTIME_DIR", folder, 1);
    SingleInstanceLock fromSession;
    EXPECT_EQ(Try(fromSession), Outcome::Acquired);
    unsetenv("XDG_RUNTIME_DIR");
    SingleInstanceLock fromShell;
    EXPECT_EQ(Try(fromShell), Outcome::HeldElsewhere);

    if (saved != nullptr) setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
    rmdir(folder);
}

TEST_F(SingleInstanceTest, ALinkPlantedAtTheLockIsNotFollowed)
{
    char target[] = "/tmp/zorblats-target-XXXXXX";
    const int fd = mkstemp(target);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string path = SingleInstanceLock::PathFor(name_);
    ASSERT_EQ(symlink(target, path.c_str()), 0);

    SingleInstanceLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(name_, error), Outcome::Failed);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    unlink(target);
}

}  // namespace
