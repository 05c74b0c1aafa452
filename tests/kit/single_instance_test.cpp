/*
 * Exercises SingleInstanceLock across processes. While a holder lives, another process gets
 * HeldElsewhere. It gets the lock again once the holder releases, dies, or leaves only forked
 * children behind. It meets the same lock whatever XDG_RUNTIME_DIR says, and it refuses a symlink
 * planted at the lock path. As root, it also shows that only a /tmp folder the user made serves.
 * Child processes come from RunInChild, whose exit code carries the Outcome and whose stderr
 * carries any error text.
 */
#include "child_process.h"
#include "kit/sdl/single_instance.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Outcome = SingleInstanceLock::Outcome;

// What another process of this user gets, as a second copy would: a process
// holding the lock never conflicts with itself.
Outcome OutcomeElsewhere(const std::string& name)
{
    // The Outcome travels back as the child's exit code and is cast back below. A Failed attempt
    // also writes its error to stderr, which the expectation then reports.
    const ChildOutcome child = RunInChild([&] {
        SingleInstanceLock lock;
        std::string error;
        const Outcome outcome = lock.Acquire(name, error);
        if (outcome == Outcome::Failed) std::fprintf(stderr, "%s", error.c_str());
        return static_cast<int>(outcome);
    });
    EXPECT_TRUE(child.stderrText.empty()) << child.stderrText;
    return static_cast<Outcome>(child.exitCode);
}

class SingleInstanceTest : public ::testing::Test {
protected:
    // Removes the lock file after each test, so a later test with the same pid-based name starts
    // without it.
    void TearDown() override { unlink(SingleInstanceLock::PathFor(name_).c_str()); }

    Outcome Try(SingleInstanceLock& lock)
    {
        std::string error;
        const Outcome outcome = lock.Acquire(name_, error);
        // A Failed outcome flags the test with the error text but still returns, so the caller's
        // comparison reports which outcome came back.
        if (outcome == Outcome::Failed) ADD_FAILURE() << error;
        return outcome;
    }

    // The pid keeps test runs going on at the same time from sharing a lock.
    const std::string name_ = "zorblats-lock-test-" + std::to_string(getpid());
};

TEST_F(SingleInstanceTest, ASecondCopyWaitsForTheFirstToLetGo)
{
    SingleInstanceLock first;
    ASSERT_EQ(Try(first), Outcome::Acquired);
    EXPECT_EQ(OutcomeElsewhere(name_), Outcome::HeldElsewhere);
    // After Release the name must be free to another process while first still exists, so letting
    // go does not wait for destruction.
    first.Release();
    EXPECT_EQ(OutcomeElsewhere(name_), Outcome::Acquired);
}

// A crashed copy, and a copy whose forked child (an error box) outlives it,
// both leave the next start free.
TEST_F(SingleInstanceTest, OnlyTheLivingHolderHoldsIt)
{
    // Two rounds on the same name. In the first, the holder waits until the test closes toChild.
    // In the second, it forks a child that waits while the holder itself exits at once.
    for (const bool leavesAChild : {false, true}) {
        SCOPED_TRACE(leavesAChild ? "a forked child outlives the holder" : "the holder dies");
        int toParent[2];
        int toChild[2];
        // toParent carries the holder's one-byte report that it took the lock. toChild is never
        // written: closing its write end is what lets the waiting reads return.
        ASSERT_EQ(pipe(toParent), 0);
        ASSERT_EQ(pipe(toChild), 0);
        const pid_t holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            // Each side closes the ends it does not use. Then, once the parent closes toChild[1],
            // no writer is left and the reads on toChild return at end of file.
            close(toParent[0]);
            close(toChild[1]);
            SingleInstanceLock held;
            std::string error;
            const char locked = held.Acquire(name_, error) == Outcome::Acquired ? 'y' : 'n';
            // The forked child inherits the holder's open descriptors and outlives it. The test
            // still expects the lock to be free once the holder is gone.
            if (leavesAChild && fork() == 0) {
                char never;
                (void)!read(toChild[0], &never, 1);  // lives on until the test lets go
                _exit(0);
            }
            (void)!write(toParent[1], &locked, 1);
            if (!leavesAChild) {
                char never;
                (void)!read(toChild[0], &never, 1);
            }
            _exit(0);  // without releasing, as a crash would
        }
        close(toParent[1]);
        close(toChild[0]);
        char locked = 'n';
        // Blocks until the holder reports. A 'y' means the lock was taken before another process
        // is checked against it.
        ASSERT_EQ(read(toParent[0], &locked, 1), 1);
        ASSERT_EQ(locked, 'y');
        if (leavesAChild) {
            // The holder has exited without releasing, and only its forked child lives on, yet the
            // next start must still acquire.
            waitpid(holder, nullptr, 0);
            EXPECT_EQ(OutcomeElsewhere(name_), Outcome::Acquired);
            close(toChild[1]);  // the child it left may now end
        } else {
            // The holder still lives, blocked on toChild, so another process must see the lock
            // held.
            EXPECT_EQ(OutcomeElsewhere(name_), Outcome::HeldElsewhere);
            close(toChild[1]);  // the holder may now end
            waitpid(holder, nullptr, 0);
        }
        // Reaps, without blocking, any of this process's children that have already exited, before
        // the next round.
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        close(toParent[0]);
        SingleInstanceLock mine;
        // This process acquires too, showing that nothing of the round's holder is left in the
        // way.
        EXPECT_EQ(Try(mine), Outcome::Acquired);
    }
}

// A copy started from a desktop session and one from a bare shell must meet.
TEST_F(SingleInstanceTest, TheRuntimeFolderOfTheSessionMakesNoDifference)
{
    // Copies the old value before setenv, since the pointer getenv returned need not survive a
    // change to the environment.
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string before = saved != nullptr ? saved : "";
    char folder[] = "/tmp/zorblats-runtime-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so folder then names the new empty directory.
    ASSERT_NE(mkdtemp(folder), nullptr);

    setenv("XDG_RUNTIME_DIR", folder, 1);
    SingleInstanceLock fromSession;
    EXPECT_EQ(Try(fromSession), Outcome::Acquired);
    // The child started below inherits an environment without XDG_RUNTIME_DIR and must still find
    // the lock taken under the temporary folder.
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(OutcomeElsewhere(name_), Outcome::HeldElsewhere);

    // Restores the variable only if it had one; otherwise it stays unset from above.
    if (saved != nullptr) setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
    rmdir(folder);
}

TEST_F(SingleInstanceTest, ALinkPlantedAtTheLockIsNotFollowed)
{
    char target[] = "/tmp/zorblats-target-XXXXXX";
    const int fd = mkstemp(target);
    ASSERT_GE(fd, 0);
    close(fd);
    SingleInstanceLock first;  // makes the folder
    ASSERT_EQ(Try(first), Outcome::Acquired);
    first.Release();
    const std::string path = SingleInstanceLock::PathFor(name_);
    // The lock file is replaced by a symlink to a file the test owns. This way only a refusal to
    // follow links can make the next Acquire fail.
    unlink(path.c_str());
    ASSERT_EQ(symlink(target, path.c_str()), 0);

    SingleInstanceLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(name_, error), Outcome::Failed);
    // The error must name the lock path, so the refused file can be told.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    unlink(target);
}

// Where the system made no runtime folder, the lock's folder in /tmp is one
// the user made: another user who plants something by its name cannot make
// the game use it. Played out by a user with no session, so root is needed.
TEST(SingleInstanceFolder, OnlyAFolderTheUserMadeServes)
{
    // Switching to another user with setresuid needs root.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    // Picks a uid in 40000..59999 from the pid. The next assertion requires FolderFor to give its
    // /tmp form for that uid.
    const uid_t player = 40000 + static_cast<uid_t>(getpid() % 20000);
    const std::string folder = SingleInstanceLock::FolderFor(player);
    ASSERT_EQ(folder, "/tmp/zorblats-" + std::to_string(player)) << "a runtime folder for an unused user";

    struct Case {
        const char* what;
        void (*plant)(const std::string& folder);
        bool serves;
    };
    // Each plant runs as root, so anything it leaves belongs to root, not to player. Only the
    // first case leaves the child to make the folder itself.
    const Case cases[] = {
        {"nothing there yet", [](const std::string&) {}, true},
        {"a folder another user made, with a lock anyone may open",
         [](const std::string& f) {
             mkdir(f.c_str(), 0755);
             const std::string lock = f + "/ZORBLATS.lock";
             close(open(lock.c_str(), O_CREAT | O_WRONLY, 0666));
             chmod(lock.c_str(), 0666);
         },
         false},
        {"a link to a folder", [](const std::string& f) { (void)!symlink("/tmp", f.c_str()); }, false},
        {"a plain file", [](const std::string& f) { close(open(f.c_str(), O_CREAT | O_WRONLY, 0600)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case planted, so each case starts from nothing.
        fs::remove_all(folder);
        c.plant(folder);
        const ChildOutcome child = RunInChild([&] {
            // The group is changed before the user, since setresgid is refused once the uid is no
            // longer root. A failed switch shows up as the unexpected exit code 99.
            if (setresgid(player, player, player) != 0 || setresuid(player, player, player) != 0) return 99;
            SingleInstanceLock lock;
            std::string error;
            const Outcome outcome = lock.Acquire("ZORBLATS", error);
            // The error is written on every outcome, so a refused case can be checked for the
            // folder's name.
            std::fprintf(stderr, "%s", error.c_str());
            return static_cast<int>(outcome);
        });
        EXPECT_EQ(child.exitCode, static_cast<int>(c.serves ? Outcome::Acquired : Outcome::Failed)) << child.stderrText;
        // A folder that serves must belong to the player and be closed to everyone else, with mode
        // 0700.
        if (c.serves) {
            struct stat status {};
            ASSERT_EQ(lstat(folder.c_str(), &status), 0);
            EXPECT_EQ(status.st_uid, player);
            EXPECT_EQ(status.st_mode & 0777, 0700u);
        } else {
            EXPECT_NE(child.stderrText.find(folder), std::string::npos) << child.stderrText;
        }
    }
    fs::remove_all(folder);
}

}  // namespace
