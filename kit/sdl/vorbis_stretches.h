// Decoding an Ogg Vorbis stream held in memory in stretches side by side, a
// worker thread each, all joined before it returns: the two musics are most
// of the start's wait, and each stretch needs a core, not the one before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How many stretches pay off for a stream of so many sample frames at so
// many frames a second on this machine: 1 where a worker would cost more
// than it saves.
unsigned StretchesFor(std::int64_t frames, long rate);

// 16-bit host-order samples of a seekable stream of one link and so many
// sample frames, as a decode from its start to its end gives them, decoded in
// so many stretches (1: on this thread, from the start to the end). False,
// with pcm empty, when a stretch fails, the samples would take more than
// mostBytes, or the stream does not end where its length said: the caller
// then decodes it whole, which tells why.
bool DecodeVorbisInStretches(const std::uint8_t* bytes, std::size_t size, std::int64_t frames, int channels,
                             unsigned stretches, std::size_t mostBytes, std::vector<std::uint8_t>& pcm);
