#include "high_score_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const kHighScoreFile = "zorblats0.dat";
bool highScoreUnread = false;

namespace {

using Record = unsigned char[kHighScoreRecordSize];

// A save's temporary file is "<file>.<pid>.tmp", beside the file it replaces.
const char* const kTemporarySuffix = ".tmp";

std::int32_t DecodeFirstField(const Record record)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(record[0]) | static_cast<std::uint32_t>(record[1]) << 8 |
                               static_cast<std::uint32_t>(record[2]) << 16 | static_cast<std::uint32_t>(record[3]) << 24;
    return static_cast<std::int32_t>(bits);
}

void EncodeFirstField(std::int32_t value, Record record)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) record[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Adds to the trouble's line; false, for the caller to return.
__attribute__((format(printf, 2, 3))) bool Say(HighScoreTrouble& trouble, const char* format, ...)
{
    const std::size_t used = std::strlen(trouble.text);
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(trouble.text + used, sizeof trouble.text - used, format, arguments);
    va_end(arguments);
    return false;
}

// The file the name leads to. A save replaces that one, so a symbolic link
// stays a link to the new record.
struct Target {
    char path[PATH_MAX];
    bool exists;
    bool danglingLink;  // written through, which makes its target
    struct stat status;
};

bool FindTarget(Target& target, HighScoreTrouble& trouble)
{
    std::snprintf(target.path, sizeof target.path, "%s", kHighScoreFile);
    target.exists = false;
    target.danglingLink = false;
    if (lstat(kHighScoreFile, &target.status) != 0)
        return errno == ENOENT || Say(trouble, "cannot look at %s: %s", kHighScoreFile, std::strerror(errno));
    if (!S_ISLNK(target.status.st_mode)) {
        target.exists = true;
        return true;
    }
    char resolved[PATH_MAX];
    if (realpath(kHighScoreFile, resolved) == nullptr) {
        target.danglingLink = errno == ENOENT;
        return target.danglingLink || Say(trouble, "cannot follow %s: %s", kHighScoreFile, std::strerror(errno));
    }
    std::memcpy(target.path, resolved, sizeof target.path);
    if (stat(target.path, &target.status) != 0)
        return Say(trouble, "cannot look at %s: %s", target.path, std::strerror(errno));
    target.exists = true;
    return true;
}

// Opens without waiting (a FIFO would block until a writer came) and keeps
// the file only if it is a regular one; -1 with the trouble said, errno kept.
int OpenRegularFile(const char* path, int flags, HighScoreTrouble& trouble)
{
    const int fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        Say(trouble, "cannot %s %s: %s", (flags & O_EXCL) != 0 ? "create" : "open", path, std::strerror(error));
        errno = error;
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        Say(trouble, "%s is not a regular file", path);
        close(fd);
        errno = EINVAL;
        return -1;
    }
    const int fileFlags = fcntl(fd, F_GETFL);
    if (fileFlags < 0 || fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) != 0) {
        Say(trouble, "cannot use %s: %s", path, std::strerror(errno));
        close(fd);
        return -1;
    }
    return fd;
}

// A killed save leaves its temporary file; one whose process is gone is
// removed. A process still running may be saving now, so its file stays.
void ClearLeftovers(const char* targetPath)
{
    char folder[PATH_MAX];
    std::snprintf(folder, sizeof folder, "%s", targetPath);
    char* slash = std::strrchr(folder, '/');
    const char* base = targetPath;
    if (slash == nullptr) {
        std::snprintf(folder, sizeof folder, ".");
    } else {
        base = targetPath + (slash - folder) + 1;
        slash[slash == folder ? 1 : 0] = '\0';
    }
    const std::size_t baseLength = std::strlen(base);
    const std::size_t suffixLength = std::strlen(kTemporarySuffix);

    DIR* entries = opendir(folder);
    if (entries == nullptr) return;
    while (const dirent* entry = readdir(entries)) {
        const char* name = entry->d_name;
        const std::size_t length = std::strlen(name);
        if (length <= baseLength + 1 + suffixLength || std::strncmp(name, base, baseLength) != 0 ||
            name[baseLength] != '.' || std::strcmp(name + length - suffixLength, kTemporarySuffix) != 0)
            continue;
        const std::size_t digits = length - baseLength - 1 - suffixLength;
        if (digits > 9 || std::strspn(name + baseLength + 1, "0123456789") != digits) continue;
        const pid_t saver = static_cast<pid_t>(std::strtol(name + baseLength + 1, nullptr, 10));
        if (saver <= 0 || (saver != getpid() && (kill(saver, 0) == 0 || errno != ESRCH))) continue;
        struct stat status {};
        if (fstatat(dirfd(entries), name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            unlinkat(dirfd(entries), name, 0);
    }
    closedir(entries);
}

bool WriteRecordAtStart(int fd, const Record record)
{
    std::size_t written = 0;
    while (written < kHighScoreRecordSize) {
        const ssize_t n = pwrite(fd, record + written, kHighScoreRecordSize - written, static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The new file takes the old one's owner and mode, or is not used.
bool TakeOwnerAndMode(int fd, const struct stat& old)
{
    struct stat made {};
    if (fstat(fd, &made) != 0) return false;
    const bool sameOwner = made.st_uid == old.st_uid && made.st_gid == old.st_gid;
    if (!sameOwner && fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// The whole record in a new file beside the target, renamed over it: never
// half-written. False, leaving nothing behind, where it cannot be done.
bool ReplaceWhole(const Target& target, const Record record)
{
    char temporary[PATH_MAX];
    const int length = std::snprintf(temporary, sizeof temporary, "%s.%ld%s", target.path,
                                     static_cast<long>(getpid()), kTemporarySuffix);
    if (length < 0 || length >= static_cast<int>(sizeof temporary)) return false;
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteRecordAtStart(fd, record) && (!target.exists || TakeOwnerAndMode(fd, target.status)) &&
              fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary, target.path) == 0;
    if (!ok) unlink(temporary);
    return ok;
}

// The record over the file's first bytes, a longer file cut to one record:
// the name, its links and its owner stay as they are.
bool WriteInPlace(const Target& target, const Record record, HighScoreTrouble& trouble)
{
    int create = 0;
    if (!target.exists) create = target.danglingLink ? O_CREAT : O_CREAT | O_EXCL;
    const int fd = OpenRegularFile(target.path, O_WRONLY | create, trouble);
    if (fd < 0) return false;
    const char* failed = nullptr;
    if (!WriteRecordAtStart(fd, record))
        failed = "cannot write";
    else if (ftruncate(fd, kHighScoreRecordSize) != 0)
        failed = "cannot cut to one record";
    else if (fsync(fd) != 0)
        failed = "cannot flush to disk";
    const int error = errno;
    if (close(fd) != 0 && failed == nullptr)
        return Say(trouble, "cannot close %s: %s", target.path, std::strerror(errno));
    if (failed != nullptr) return Say(trouble, "%s %s: %s", failed, target.path, std::strerror(error));
    return true;
}

}  // namespace

HighScoreRead ReadHighScore(std::int32_t& hiScore, HighScoreTrouble& trouble)
{
    Target target{};
    HighScoreTrouble unused;
    if (FindTarget(target, unused)) ClearLeftovers(target.path);

    highScoreUnread = true;
    trouble = {};
    Say(trouble, "cannot read the high score: ");
    const int fd = OpenRegularFile(kHighScoreFile, O_RDONLY, trouble);
    if (fd < 0 && errno == ENOENT) {
        highScoreUnread = false;
        return HighScoreRead::Missing;
    }
    if (fd < 0) return Say(trouble, "; it will be kept as it is"), HighScoreRead::Unreadable;
    Record record = {};
    std::size_t got = 0;
    while (got < kHighScoreRecordSize) {
        const ssize_t n = read(fd, record + got, kHighScoreRecordSize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Say(trouble, "cannot read %s: %s; it will be kept as it is", kHighScoreFile, std::strerror(errno));
            close(fd);
            return HighScoreRead::Unreadable;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    highScoreUnread = false;
    hiScore = DecodeFirstField(record);
    return HighScoreRead::Read;
}

bool WriteHighScore(std::int32_t hiScore, HighScoreTrouble& trouble)
{
    trouble = {};
    Say(trouble, "cannot save the high score: ");
    if (highScoreUnread) return Say(trouble, "%s could not be read at start, so its record is kept", kHighScoreFile);
    Target target{};
    if (!FindTarget(target, trouble)) return false;
    if (target.exists) {
        if (!S_ISREG(target.status.st_mode)) return Say(trouble, "%s is not a regular file", target.path);
        // Root may write any file, so the mode bits are asked on their own.
        if ((target.status.st_mode & 0222) == 0) return Say(trouble, "%s is marked read-only", target.path);
        if (faccessat(AT_FDCWD, target.path, W_OK, AT_EACCESS) != 0)
            return Say(trouble, "cannot write %s: %s", target.path, std::strerror(errno));
    }
    ClearLeftovers(target.path);

    Record record = {};
    EncodeFirstField(hiScore, record);
    // A hard link's other names would keep the old record if the file were replaced.
    const bool whole = !target.danglingLink && !(target.exists && target.status.st_nlink > 1);
    return (whole && ReplaceWhole(target, record)) || WriteInPlace(target, record, trouble);
}

void TellHighScoreTrouble(const HighScoreTrouble& trouble)
{
    std::fprintf(stderr, "zorblats: %s\n", trouble.text);
    std::fflush(stderr);
}
