// make_long_ogg SECONDS FILE: writes an Ogg Vorbis file of silence that lasts
// so long, at a low rate and quality: an hour takes 250 kB and two seconds.
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Sample rate in Hz, and so the frames per second of output: three seconds ask for 3 × 8000 =
// 24000 frames.
constexpr long kRate = 8000;
// Most frames handed to the encoder in one pass of the loop below.
constexpr int kBlock = 1024;

// True only when both the page's header and its body were written in full.
bool WritePage(std::FILE* out, const ogg_page& page)
{
    return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out) ==
               static_cast<std::size_t>(page.body_len);
}

}  // namespace

int main(int argc, char** argv)
{
    // std::atol gives 0 for text that is not a number, so this one test turns away non-numbers as
    // well as zero and negative lengths.
    if (argc != 3 || std::atol(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: make_long_ogg SECONDS FILE\n");
        return 2;
    }
    const long frames = std::atol(argv[1]) * kRate;
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }

    vorbis_info info;
    vorbis_info_init(&info);
    // One channel at quality -0.1, the lowest quality libvorbis's VBR mode takes, which keeps the
    // file small.
    if (vorbis_encode_init_vbr(&info, 1, kRate, -0.1f) != 0) {
        std::fprintf(stderr, "make_long_ogg: the encoder refuses %ld Hz\n", kRate);
        return 1;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    // An Ogg Vorbis stream must begin with these three header packets, before any audio packet.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Once a write fails this stays false, and the && then skips every later write.
    bool written = true;
    while (ogg_stream_flush(&stream, &page) != 0) written = written && WritePage(out, page);

    long done = 0;
    bool ended = false;
    while (!ended) {
        // The smaller of the frames still owed and kBlock: two seconds are 16000 frames, so 15
        // passes of 1024 (15360), then one of 640, then 0 on every pass after that.
        const long now = frames - done < kBlock ? frames - done : kBlock;
        if (now > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, kBlock);
            // Only the first `now` samples of the one channel are set; the encoder reads no more
            // than vorbis_analysis_wrote reports.
            for (long i = 0; i < now; ++i) buffer[0][i] = 0.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(now));
            done += now;
        } else {
            // Zero frames tells the encoder the input has ended, so it flushes what it holds and
            // marks its last page end-of-stream.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // Unlike the flush above, pageout hands back only pages the library judges full,
                // so audio packets share pages.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    written = written && WritePage(out, page);
                    // The loop runs until the end-of-stream page has come out and been written.
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Checking fclose catches write errors that surface only when the buffer is flushed.
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "make_long_ogg: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
