// The high-score file: one 20-byte record whose first four bytes hold the
// high score, a little-endian signed 32-bit integer.
#pragma once

#include <cstdint>

extern const char* const kHighScoreFile;
constexpr int kHighScoreRecordSize = 20;

enum class HighScoreRead { Read, Missing, Unreadable };

// Why the file could not be used: one line for the player, without the
// program's name.
struct HighScoreTrouble {
    char text[512] = "";
};

// True once ReadHighScore met a record it could not read: it may hold a better
// score than the game knows, so WriteHighScore leaves it alone.
extern bool highScoreUnread;

// Called by Load. Reads the record's first field; a short file gives what its
// bytes hold, the missing rest read as zeros. Only a regular file is read, and
// opening it never waits (a FIFO, say). Also clears what a killed save left.
HighScoreRead ReadHighScore(std::int32_t& hiScore, HighScoreTrouble& trouble);

// Called by Load (a missing file, holding 0) and by Save. Replaces the record
// of the file the name leads to, through symbolic links: whole, by a renamed
// temporary file beside it, or where that cannot be done or would part a hard
// link or change the owner, by writing the file in place. False when it
// cannot, the file then keeping its former record; a file marked read-only is
// kept as it is.
bool WriteHighScore(std::int32_t hiScore, HighScoreTrouble& trouble);

// The trouble on stderr, one line.
void TellHighScoreTrouble(const HighScoreTrouble& trouble);
