/*
 * Encodes 16-bit mono samples into an Ogg Vorbis stream held in memory. Samples enter the analysis
 * state in chunks and come out as blocks, which become packets and then pages, and the pages are
 * appended to the result. Three header packets go ahead of the audio, and a write of zero samples
 * ends it.
 */
#include "ogg_vorbis.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

#include "synth.hpp"

namespace game::assetgen {

namespace {

constexpr float quality = 0.5f;   // about 60 kbit/s for mono at 22050 Hz: no audible loss
constexpr int stream_serial = 1;  // fixed, so that a rebuild writes the same bytes
constexpr int chunk = 1024;

// The page only points into the stream's own buffers, so it is copied out before the next call on
// that stream.
void append(engine::bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

engine::bytes ogg_vorbis_bytes(const std::vector<std::int16_t>& samples) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sample_rate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refuses mono at the placeholder rate");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, stream_serial);

    engine::bytes out;
    ogg_page page;
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    // The flush after this ends the page early, so that audio starts on a fresh page, as Ogg
    // Vorbis requires.
    ogg_stream_packetin(&stream, &header_code);
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    // Runs after each write to take out the blocks that are ready. Only full pages leave here; the
    // remainder waits for the final flush.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) append(out, page);
            }
        }
    };
    for (std::size_t at = 0; at < samples.size(); at += chunk) {
        // 2500 samples go in as 1024, 1024 and 452.
        int n = static_cast<int>(std::min<std::size_t>(chunk, samples.size() - at));
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; ++i)
            buffer[0][i] = static_cast<float>(samples[at + static_cast<std::size_t>(i)]) / 32768.0f;
        vorbis_analysis_wrote(&dsp, n);
        drain();
    }
    // Zero samples means end of stream: the encoder now releases the blocks it was holding back.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    // Reverse order of setup, since the block and the analysis state refer to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace game::assetgen
