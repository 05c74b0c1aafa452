#include "high_score_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const kHighScoreFile = "zorblats0.dat";

namespace {

using Record = unsigned char[kHighScoreRecordSize];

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

bool WriteAll(int fd, const Record record)
{
    std::size_t written = 0;
    while (written < kHighScoreRecordSize) {
        const ssize_t n = write(fd, record + written, kHighScoreRecordSize - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

HighScoreRead ReadHighScore(std::int32_t& hiScore)
{
    std::FILE* file = std::fopen(kHighScoreFile, "rb");
    if (file == nullptr) return errno == ENOENT ? HighScoreRead::Missing : HighScoreRead::Unreadable;
    Record record = {};
    std::fread(record, 1, kHighScoreRecordSize, file);
    const bool failed = std::ferror(file) != 0;  // a folder by that name, say
    std::fclose(file);
    if (failed) return HighScoreRead::Unreadable;
    hiScore = DecodeFirstField(record);
    return HighScoreRead::Read;
}

bool WriteHighScore(std::int32_t hiScore)
{
    // A rename would replace even a write-protected file, so ask first; the
    // mode bits count too, since the owner may be root, whom access() lets write.
    struct stat current {};
    const bool exists = stat(kHighScoreFile, &current) == 0;
    if (exists && (access(kHighScoreFile, W_OK) != 0 || (current.st_mode & 0222) == 0)) return false;

    char temporary[64];
    std::snprintf(temporary, sizeof temporary, "%s.%ld.tmp", kHighScoreFile, static_cast<long>(getpid()));
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;

    Record record = {};
    EncodeFirstField(hiScore, record);
    bool ok = WriteAll(fd, record) && (!exists || fchmod(fd, current.st_mode & 07777) == 0) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary, kHighScoreFile) == 0;
    if (!ok) unlink(temporary);
    return ok;
}
