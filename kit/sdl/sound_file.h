// Reading a sound file whole, from a player's folder that may hold anything
// under a sound's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Far above any sound a game plays: ten minutes of CD-quality WAV is 101 MiB.
constexpr std::size_t kLargestSoundFileBytes = std::size_t{128} << 20;

// Reads a plain file of at most kLargestSoundFileBytes. A pipe, a device or a
// folder is refused without waiting on it. False with why set.
bool ReadSoundFile(const char* fileName, std::vector<std::uint8_t>& bytes, std::string& why);
