// Tests of the SDL backends besides drawing: the language read from locales, SDL_mixer voices
// on the dummy audio driver, and the window's event pump on the dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/registry.hpp"
#include "engine/world.hpp"
#include "engine_sdl/headless_renderer.hpp"
#include "engine_sdl/mixer_audio.hpp"
#include "engine_sdl/sdl_window.hpp"
#include "engine_sdl/system_language.hpp"
#include "engine_sdl/window_device.hpp"

namespace {

// --- system language

struct language_case {
    // In order of preference: the last two table rows list more than one locale and expect the
    // name that the first one gives.
    std::vector<engine::locale_entry> locales;
    std::string want;
};

// Chinese is the only language here whose answer needs more than the language code: TW, HK, MO or
// a Hant script tag means Traditional, and CN, SG or no country means Simplified. The script
// outranks the country, so zh_Hant with SG is Traditional although plain zh with SG is Simplified.
// Both separators, "-" and "_", and either letter case must be accepted.
TEST(system_language, names_from_preferred_locales) {
    const language_case cases[] = {
        {{}, "English"},  // LANG=C: SDL reports no locale at all
        {{{"C", ""}}, "English"},
        {{{"ja", "JP"}}, "Japanese"},
        {{{"en", "US"}}, "English"},
        {{{"zh", "TW"}}, "ChineseTraditional"},
        {{{"zh", "HK"}}, "ChineseTraditional"},
        {{{"zh", "MO"}}, "ChineseTraditional"},
        {{{"zh-Hant", ""}}, "ChineseTraditional"},
        {{{"zh_Hant", "SG"}}, "ChineseTraditional"},
        {{{"zh", "CN"}}, "ChineseSimplified"},
        {{{"zh", "SG"}}, "ChineseSimplified"},
        {{{"zh", ""}}, "ChineseSimplified"},
        {{{"ZH", "tw"}}, "ChineseTraditional"},
        {{{"ko", "KR"}}, "Korean"},
        {{{"fr", "CA"}}, "French"},
        {{{"de", ""}}, "German"},
        {{{"es", "MX"}}, "Spanish"},
        {{{"tlh", ""}}, "Unknown"},
        {{{"ja", "JP"}, {"en", ""}}, "Japanese"},  // the user's first choice wins
        {{{"zh", "TW"}, {"zh", "TW"}, {"en", ""}}, "ChineseTraditional"},
    };
    for (const auto& c : cases) {
        // Joined only for the failure message, since the expected name alone would not tell which
        // row failed.
        std::string shown;
        for (auto& l : c.locales) shown += l.language + "_" + l.country + " ";
        EXPECT_EQ(engine::system_language_name(c.locales), c.want) << "locales: " << shown;
    }
}

// --- SDL_mixer on the dummy driver, which consumes sound at the real rate

// A PCM WAV of silence: 16-bit stereo at 44100 Hz.
std::shared_ptr<const engine::bytes> silent_wav(double seconds) {
    // The cast drops any part of a frame. Half a second gives 22050 frames and so 88200 bytes of
    // sound.
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * 44100);
    // A frame is two channels of two bytes each.
    const std::uint32_t data = frames * 4;
    engine::bytes b;
    // Copies exactly four characters and no terminator, so each tag must be four long; that is why
    // "fmt " ends in a space.
    auto put = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    // WAV numbers are little-endian, so the low byte goes first whatever the host's byte order:
    // 44100, or 0xAC44, becomes 44 AC 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    put("RIFF");
    // The RIFF size counts all that follows this field: 4 bytes of "WAVE", 24 of the format chunk
    // with its header, 8 of the data chunk's header, then the samples.
    u32(36 + data);
    put("WAVE");
    put("fmt ");
    // The format chunk's body is 16 bytes: format 1 for PCM, 2 channels, the sample rate, bytes
    // per second, bytes per frame and bits per sample. These must agree with the four bytes a
    // frame used for the data size above.
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    put("data");
    u32(data);
    // Samples of 16 bits are signed, so zero bytes are silence.
    b.resize(b.size() + data, 0);
    // Every call makes a new bytes object, even for equal lengths. The cache test relies on that
    // to tell one clip from another.
    return std::make_shared<const engine::bytes>(std::move(b));
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Seconds since a moment: positions are checked against the time that really passed, since a
// busy machine oversleeps.
double since(std::chrono::steady_clock::time_point t) {
    // The steady clock does not jump when the system time is set, so elapsed times cannot go
    // backwards.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The mixer thread ends a voice when it has consumed the clip; give it time on a busy machine.
template <class F>
bool within_seconds(double limit, F&& done) {
    const auto start = std::chrono::steady_clock::now();
    // The condition is asked before the limit is checked, so one that already holds returns
    // without sleeping. The limit is only looked at between sleeps and may be overrun a little.
    while (!done()) {
        if (since(start) > limit) return false;
        sleep_ms(10);
    }
    return true;
}

class mixer_fixture : public ::testing::Test {
protected:
    // Runs before the first fixture object is built, and so before the audio member could open a
    // device. The last argument replaces a driver already set in the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    engine::mixer_audio audio;
};

TEST_F(mixer_fixture, a_voice_plays_its_clip_once_then_ends) {
    auto clip = silent_wav(0.3);
    const auto start = std::chrono::steady_clock::now();
    const int v = audio.play(clip, 1, false);
    ASSERT_GE(v, 0);
    EXPECT_TRUE(audio.is_playing(v));
    sleep_ms(100);
    const double elapsed = since(start);
    // On a machine that overslept, the 0.3 second clip may be at or past its end, where the
    // position is 0 and no longer follows the clock. The check is then skipped rather than failed.
    if (elapsed < 0.25) {
        EXPECT_NEAR(audio.position(v), elapsed, 0.03);
    }
    EXPECT_TRUE(within_seconds(3, [&] { return !audio.is_playing(v); }));
    EXPECT_EQ(audio.position(v), 0) << "an ended voice is no voice, as in the simulated backend";
}

TEST_F(mixer_fixture, a_loop_keeps_playing_and_wraps_its_position) {
    const int v = audio.play(silent_wav(0.2), 1, true);
    ASSERT_GE(v, 0);
    // Half a second is more than two passes of the 0.2 second clip, so a position that did not
    // wrap would show below as 0.5.
    sleep_ms(500);
    audio.advance(0);
    EXPECT_TRUE(audio.is_playing(v));
    EXPECT_LT(audio.position(v), 0.2);
    audio.stop(v);
    EXPECT_FALSE(audio.is_playing(v));
}

TEST_F(mixer_fixture, set_position_restarts_from_there) {
    auto clip = silent_wav(2.0);
    const int once = audio.play(clip, 1, false);
    const int loop = audio.play(clip, 1, true);
    ASSERT_GE(once, 0);
    ASSERT_GE(loop, 0);
    // Taken before both moves, so the tolerances below also cover the time that the calls
    // themselves take.
    const auto start = std::chrono::steady_clock::now();
    audio.set_position(once, 1.8);
    audio.set_position(loop, 1.9);
    EXPECT_NEAR(audio.position(once), 1.8, 0.02 + since(start));
    EXPECT_NEAR(audio.position(loop), 1.9, 0.02 + since(start));
    // The clip that plays once runs out; the loop wraps to its start and goes on.
    EXPECT_TRUE(within_seconds(3, [&] {
        // The voice has 0.2 seconds left after the move to 1.8 in a clip of 2.0. No time is handed
        // to advance, as the clip runs by the driver's own clock.
        audio.advance(0);
        return !audio.is_playing(once);
    }));
    sleep_ms(300);
    audio.advance(0);
    EXPECT_TRUE(audio.is_playing(loop));
    const double elapsed = since(start);
    // The loop had 0.1 seconds left when moved to 1.9, so after 0.5 seconds it should stand at
    // 0.4. It wraps again at 2.1 seconds, and the bound of 1.5 stays well short of that.
    if (elapsed < 1.5) {
        EXPECT_NEAR(audio.position(loop), elapsed - 0.1, 0.03);
    }
    sleep_ms(100);
    audio.advance(0);
    EXPECT_TRUE(audio.is_playing(loop)) << "after the rest of the clip, the whole clip loops";
}

TEST_F(mixer_fixture, a_reused_channel_does_not_revive_an_ended_voice) {
    const int first = audio.play(silent_wav(0.05), 1, false);
    ASSERT_GE(first, 0);
    // The first voice must have ended before the second starts, or its channel would not be free
    // to be reused.
    ASSERT_TRUE(within_seconds(3, [&] { return !audio.is_playing(first); }));
    const int second = audio.play(silent_wav(1.0), 1, false);  // likely on the same channel
    ASSERT_GE(second, 0);
    EXPECT_FALSE(audio.is_playing(first));
    EXPECT_TRUE(audio.is_playing(second));
    audio.stop(first);  // must not silence the second voice
    EXPECT_TRUE(audio.is_playing(second));
}

TEST_F(mixer_fixture, clips_decode_once_per_bytes_and_go_with_them) {
    auto clip = silent_wav(0.5);
    const int a = audio.play(clip, 0.5f, false);
    const int b = audio.play(clip, 0.5f, false);
    EXPECT_NE(a, b);
    // Two voices at once, each with its own number, share a single decoded clip.
    EXPECT_EQ(audio.cached_clip_count(), 1u);
    audio.stop(a);
    audio.stop(b);
    // The voices are stopped first, so that the test's pointer is not outlived by a playing voice.
    // The count is then read after another clip has been played: it would be 2 if the first were
    // still cached.
    clip.reset();
    audio.play(silent_wav(0.1), 1, false);
    EXPECT_EQ(audio.cached_clip_count(), 1u) << "the first clip's bytes are gone";
}

TEST_F(mixer_fixture, pause_holds_every_position) {
    const int v = audio.play(silent_wav(2.0), 1, false);
    ASSERT_GE(v, 0);
    sleep_ms(100);
    audio.set_paused(true);
    const double held = audio.position(v);
    sleep_ms(300);
    // Exact equality is meant here: a position that still crept on while paused would differ after
    // 300 ms.
    EXPECT_EQ(audio.position(v), held);
    EXPECT_TRUE(audio.is_playing(v)) << "a paused voice is still there";
    const auto resumed = std::chrono::steady_clock::now();
    audio.set_paused(false);
    sleep_ms(100);
    const double elapsed = since(resumed);
    // Playing goes on from the held position, not from where the clock would have brought it: held
    // at 0.1 and resumed for 0.1 gives 0.2, not 0.5. Near the end of the 2 second clip the check
    // is skipped.
    if (held + elapsed < 1.9) {
        EXPECT_NEAR(audio.position(v), held + elapsed, 0.03);
    }
}

TEST_F(mixer_fixture, bytes_that_are_no_sound_play_nothing) {
    // Both undecodable bytes and a null clip give -1, which is why the other tests require a voice
    // number of at least 0 before using it.
    EXPECT_EQ(audio.play(std::make_shared<const engine::bytes>(engine::bytes{'n', 'o', 'p', 'e'}), 1, false), -1);
    EXPECT_EQ(audio.play(nullptr, 1, false), -1);
}

// --- the window on the dummy video driver

class counter : public engine::component {
public:
    explicit counter(engine::settings_reader&) {}
    int taps = 0;
};

class window_fixture : public ::testing::Test {
protected:
    // Must be set before the window member is built, which happens after this and before SetUp.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    void SetUp() override {
        // The component and its operation are registered before the stage is loaded, because
        // loading rejects names that the registry does not know.
        reg.add_component<counter>("counter");
        reg.add_operation<counter>("counter", "count", engine::arg_kind::none,
                                   [](counter& c, const std::string&) { ++c.taps; });
        w.load_stage("render_window");
        // Drops what creating the window may have queued, so that each test pumps only the events
        // it pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Nothing is checked for null here: the stage must hold an object named "button" that carries
    // a counter.
    int taps() { return w.find_any("button")->get<counter>()->taps; }

    // SDL_Event is a union, so only the member that fits the type is filled in. A motion carries
    // the held left button in its state, which makes it a drag rather than a hover.
    static void push_mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
        }
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&e);
    }
    // Finger positions are fractions of the window, not pixels: 0.5 by 0.5 is pixel 270 by 480 in
    // a window of 540 by 960.
    static void push_finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    // The order of these members matters: the device is built on the window, and the world, built
    // from all the others, comes last and so is destroyed first.
    engine::sdl_window win;
    engine::window_device dev{win};
    engine::registry reg;
    engine::resources res;
    engine::simulated_audio audio;
    engine::store kv{std::filesystem::path(::testing::TempDir()) / "window_test_store.json"};
    engine::world w{reg, res, dev, audio, kv, {HOPEBOX_TEST_DATA "/render", HOPEBOX_TEST_DATA "/render"}};
};

TEST_F(window_fixture, device_answers_from_the_window_and_settings) {
    const engine::pixel_size d = dev.display_size();
    EXPECT_EQ(d.width, 540);
    EXPECT_EQ(d.height, 960);
    EXPECT_EQ(dev.current_height(), 960);
    EXPECT_EQ(dev.platform(), engine::platform_kind::other);
    dev.set_platform(engine::platform_kind::ios);
    EXPECT_EQ(dev.platform(), engine::platform_kind::ios);
    dev.set_system_language("ChineseTraditional");
    EXPECT_EQ(dev.system_language(), "ChineseTraditional");
    EXPECT_FALSE(dev.splash_showing());
    dev.set_splash_showing(true);
    EXPECT_TRUE(dev.splash_showing());
}

TEST_F(window_fixture, a_click_taps_once_and_a_finger_alone_does_not) {
    // The button is 100 units wide at the centre: pixels 220..320 by 430..530.
    push_mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    // Let go two pixels across and one down from the press: a slight slip of the hand must still
    // count as a tap.
    push_mouse(SDL_MOUSEBUTTONUP, 272, 481);
    win.pump_events(w, 0);
    w.step(1.0 / 30);
    EXPECT_EQ(taps(), 1);

    // SDL reports every touch as a mouse event as well; the finger events themselves are ignored.
    push_finger(SDL_FINGERDOWN, 0.5f, 0.5f);
    // Both finger events fall on the middle of the button, so a count that stays at 1 shows they
    // were ignored and did not merely miss.
    push_finger(SDL_FINGERUP, 0.5f, 0.5f);
    win.pump_events(w, 0);
    w.step(1.0 / 30);
    EXPECT_EQ(taps(), 1);

    push_mouse(SDL_MOUSEBUTTONDOWN, 100, 100);  // beside the button
    push_mouse(SDL_MOUSEBUTTONUP, 100, 100);
    win.pump_events(w, 0);
    w.step(1.0 / 30);
    EXPECT_EQ(taps(), 1);
}

TEST_F(window_fixture, a_drag_is_no_tap) {
    // The drag starts and ends inside the button, at 240 and 300 of 220 to 320, so it is the 60
    // pixels of movement that rule out the tap, not leaving the button.
    push_mouse(SDL_MOUSEBUTTONDOWN, 240, 480);
    push_mouse(SDL_MOUSEMOTION, 270, 480);
    push_mouse(SDL_MOUSEMOTION, 300, 480);
    push_mouse(SDL_MOUSEBUTTONUP, 300, 480);
    win.pump_events(w, 0);
    w.step(1.0 / 30);
    EXPECT_EQ(taps(), 0);
}

TEST_F(window_fixture, close_requests_quit_and_exposure_asks_for_a_redraw) {
    // Clears the redraw wanted since the load, so that the one seen below can only come from the
    // exposure.
    w.mark_drawn();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(win.handle());
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    win.pump_events(w, 0);
    EXPECT_TRUE(w.needs_redraw());
    EXPECT_FALSE(win.quit_requested());
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    win.pump_events(w, 50);
    EXPECT_TRUE(win.quit_requested());
}

TEST_F(window_fixture, the_window_draws_what_the_headless_renderer_draws) {
    win.draw(w);
    std::vector<std::uint32_t> shown(540 * 960);
    // The pitch is in bytes: 540 pixels of four bytes each.
    ASSERT_EQ(SDL_RenderReadPixels(win.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), 540 * 4), 0)
        << SDL_GetError();
    engine::headless_renderer headless({540, 960});
    headless.draw(w);
    // The middle of the button, the background, and a point five pixels inside the button's
    // corner, which would show a shifted or wrongly sized button. Setting the top byte on both
    // sides leaves alpha out of the comparison.
    for (auto [x, y] : {std::pair{270, 480}, std::pair{10, 10}, std::pair{225, 435}})
        EXPECT_EQ(shown[static_cast<std::size_t>(y) * 540 + static_cast<std::size_t>(x)] | 0xff000000u,
                  headless.pixel(x, y) | 0xff000000u)
            << "(" << x << ", " << y << ")";
}

}  // namespace
