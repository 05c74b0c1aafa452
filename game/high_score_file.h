// The high-score file: one 20-byte record whose first four bytes hold the
// high score, a little-endian signed 32-bit integer.
#pragma once

#include <cstdint>

extern const char* const kHighScoreFile;
constexpr int kHighScoreRecordSize = 20;

enum class HighScoreRead { Read, Missing, Unreadable };

// Reads the record's first field. A short file gives what its bytes hold,
// the missing rest read as zeros.
HighScoreRead ReadHighScore(std::int32_t& hiScore);

// Replaces the file with a new record, never leaving it half-written; false
// when it cannot, the file then keeping its former content. A file marked
// read-only is kept as it is.
bool WriteHighScore(std::int32_t hiScore);
