// An Ogg Vorbis stream that vorbisfile reads straight from memory.
#pragma once

#define OV_EXCLUDE_STATIC_CALLBACKS  // unused, and they would warn
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

struct MemoryFile {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at;
};

// A stream open on memory, closed when it goes; the memory must outlive it.
struct VorbisFile {
    OggVorbis_File file{};
    bool open = false;
    VorbisFile() = default;
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;
    ~VorbisFile()
    {
        if (open) ov_clear(&file);
    }
};

// False when vorbisfile cannot read the bytes as a Vorbis stream.
bool OpenVorbisInMemory(MemoryFile& memory, VorbisFile& vorbis);
