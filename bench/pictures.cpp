// Pictures: a stage's start-up against decoding each picture file it shows once, and the
// decoder the game uses (QOI, which the build writes) against libpng (through SDL_image, as
// the game decoded before) and libspng, on the drawn pictures of the stage that holds most.
#include <png.h>
#include <spng.h>

#include <cstdio>
#include <map>

#include "bench_game.hpp"
#include "engine/image.hpp"
#include "engine/world.hpp"
#include "sections.hpp"
#include "spread.hpp"

namespace bench {

namespace {

engine::bytes png_of(const engine::image& img) {
    png_image desc{};
    desc.version = PNG_IMAGE_VERSION;
    desc.width = static_cast<png_uint_32>(img.width);
    desc.height = static_cast<png_uint_32>(img.height);
    desc.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words, little-endian
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&desc, nullptr, &size, 0, img.pixels.data(), 0, nullptr);
    engine::bytes out(size);
    if (!png_image_write_to_memory(&desc, out.data(), &size, 0, img.pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

// libspng to RGBA, then into the game's 0xAARRGGBB words, as the game would have to.
std::vector<std::uint32_t> decode_with_spng(const engine::bytes& png) {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    std::size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    std::vector<std::uint8_t> rgba(size);
    spng_decode_image(ctx, rgba.data(), size, SPNG_FMT_RGBA8, 0);
    spng_ctx_free(ctx);
    std::vector<std::uint32_t> argb(size / 4);
    for (std::size_t i = 0; i < argb.size(); ++i)
        argb[i] = (std::uint32_t{rgba[i * 4 + 3]} << 24) | (std::uint32_t{rgba[i * 4]} << 16) |
                  (std::uint32_t{rgba[i * 4 + 1]} << 8) | rgba[i * 4 + 2];
    return argb;
}

void start_up_against_decoding() {
    std::printf("Stage start-up / decoding each picture file it shows once (min / median / max of %d runs):\n", runs);
    for (int stage = 0; stage <= 6; ++stage) {
        std::vector<double> ratios;
        std::size_t count = 0;
        for (int run = 0; run < runs; ++run) {
            bench_game g(stage);  // a fresh game: nothing decoded yet
            const double start_up = seconds_of([&] { g.start(); });
            const auto names = start_up_pictures(g.world());
            count = names.size();
            auto& res = g.world().res();
            // Held until all are decoded, as a stage holds them: memory that is freed at once
            // would come back without its page faults.
            std::vector<std::shared_ptr<const engine::image>> held;
            const double decoding = seconds_of([&] {
                for (auto& n : names)
                    if (auto data = res.load(n)) held.push_back(engine::decode_image(*data));
            });
            ratios.push_back(start_up / decoding);
        }
        std::printf("  stage %d (%zu pictures): %s\n", stage, count, show(spread_of(ratios)).c_str());
    }
}

void decoders() {
    int largest = 0;
    std::size_t most = 0;
    for (int stage = 0; stage <= 6; ++stage) {
        bench_game g(stage);
        g.start();
        const std::size_t bytes = start_up_picture_bytes(g.world());
        std::printf("  stage %d shows %.1f MB of decoded pictures at its start\n", stage, bytes / 1048576.0);
        if (bytes > most) most = bytes, largest = stage;
    }
    bench_game g(largest);
    g.start();
    std::vector<engine::bytes> qoi, png;
    std::size_t qoi_size = 0, png_size = 0;
    for (auto& n : start_up_pictures(g.world())) {
        auto data = g.world().res().load(n);
        if (!data || !engine::is_qoi(*data)) continue;
        qoi.push_back(*data);
        png.push_back(png_of(*engine::decode_image(*data)));
        qoi_size += qoi.back().size();
        png_size += png.back().size();
    }
    std::vector<double> libpng, spng;
    for (int run = 0; run < runs; ++run) {
        std::vector<std::shared_ptr<const engine::image>> held;
        const double q = seconds_of([&] {
            for (auto& b : qoi) held.push_back(engine::decode_image(b));
        });
        held.clear();
        libpng.push_back(seconds_of([&] {
                             for (auto& b : png) held.push_back(engine::decode_image(b));
                         }) /
                         q);
        held.clear();
        std::vector<std::vector<std::uint32_t>> held_pixels;
        spng.push_back(seconds_of([&] {
                           for (auto& b : png) held_pixels.push_back(decode_with_spng(b));
                       }) /
                       q);
    }
    std::printf(
        "Decoders on stage %d's %zu generated pictures (QOI files %.1f MB, the same as PNG %.1f MB), time /"
        " QOI's (min / median / max of %d runs):\n",
        largest, qoi.size(), qoi_size / 1048576.0, png_size / 1048576.0, runs);
    std::printf("  libpng (SDL_image): %s\n  libspng: %s\n", show(spread_of(libpng)).c_str(),
                show(spread_of(spng)).c_str());
}

}  // namespace

void pictures_section() {
    start_up_against_decoding();
    decoders();
}

}  // namespace bench
