// Decoding a sound file, held whole in memory, by its content.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A sound in the mixer's own format, ready to play.
class DecodedSound {
public:
    Mix_Chunk* Chunk() const { return chunk_.get(); }

private:
    friend bool DecodeSound(const std::vector<std::uint8_t>& bytes, DecodedSound& out, std::string& why);
    struct FreeChunk {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    // Declared first so it outlives a chunk that only points into it.
    std::vector<std::uint8_t> samples_;
    std::unique_ptr<Mix_Chunk, FreeChunk> chunk_;
};

// Far above any sound a game plays; a longer one is refused before it is
// decoded wherever its headers tell its length, else once decoding reaches it.
constexpr std::int64_t kLongestSoundSeconds = 600;

// Ogg Vorbis through libvorbisfile, everything else (WAV, MP3, ...) through
// SDL_mixer. The mixer must be open. False with why set when the bytes are
// no sound this can play, a cut-short Ogg stream or one longer than
// kLongestSoundSeconds included.
bool DecodeSound(const std::vector<std::uint8_t>& bytes, DecodedSound& out, std::string& why);

// Whether an Ogg file holds whole pages up to a last page that ends its
// stream; vorbisfile quietly plays what it has of a cut-short one.
bool OggStreamIsWhole(const std::uint8_t* bytes, std::size_t size);
