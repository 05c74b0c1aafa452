/*
 * Lets vorbisfile read an Ogg stream from a MemoryFile. Three callbacks read, seek and tell
 * against its at cursor. OpenVorbisInMemory hands them to ov_open_callbacks and records in
 * vorbis.open whether the VorbisFile must later be cleared.
 */
#include "kit/sdl/vorbis_memory.h"

#include <cstdio>
#include <cstring>

namespace {

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source)
{
    auto* file = static_cast<MemoryFile*>(source);
    const std::size_t wanted = size * count;
    // Clamped to what remains, so a read at the end returns 0, which vorbisfile takes as the end
    // of the stream.
    const std::size_t given = wanted < file->size - file->at ? wanted : file->size - file->at;
    std::memcpy(out, file->bytes + file->at, given);
    file->at += given;
    return size == 0 ? 0 : given / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file->at)
                                                  : static_cast<ogg_int64_t>(file->size);
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(file->size)) return -1;
    file->at = static_cast<std::size_t>(to);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

}  // namespace

bool OpenVorbisInMemory(MemoryFile& memory, VorbisFile& vorbis)
{
    // No close callback: the bytes belong to the caller.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    vorbis.open = ov_open_callbacks(&memory, &vorbis.file, nullptr, 0, callbacks) == 0;
    return vorbis.open;
}
