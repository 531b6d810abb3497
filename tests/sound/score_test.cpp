// Scores: a note list is read as written and a fault names its file and line; a looped clip
// lasts exactly its beats and ends where it starts; a second build renders nothing again.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "clip_maker.hpp"
#include "level.hpp"
#include "score.hpp"
#include "score_render.hpp"
#include "synth.hpp"

namespace game::assetgen {
namespace {

namespace fs = std::filesystem;

TEST(score, notes_chords_rests_and_lengths_are_read_as_written) {
    auto clips = parse_score(R"(# a comment
clip a
tempo 90
loop
voice lead program 73 velocity 70 bend -2   # a trailing comment
voice kit drums
lead: F#4:1/2 Bb3 | C4+E4:2@100 r:1 60
kit: 38:3
clip b
voice v program 0
v: C5
)",
                             "test.txt");
    // Fatal, unlike the EXPECTs below, because both clips are indexed afterwards; the same goes
    // for the voice and note counts.
    ASSERT_EQ(clips.size(), 2u);
    auto& a = clips[0];
    EXPECT_EQ(a.tempo, 90);
    EXPECT_TRUE(a.loop);
    ASSERT_EQ(a.voices.size(), 2u);
    EXPECT_EQ(a.voices[0].program, 73);
    EXPECT_EQ(a.voices[0].bend, -2);
    EXPECT_TRUE(a.voices[1].drums);
    // Notes come in voice order, then as written, with a chord's keys sharing one beat. In the
    // lead, F#4 (66) takes half a beat, Bb3 (58) keeps that length, the bar line takes no time,
    // the chord fills beats 1 to 3 and the rest beat 3, so key 60 falls on beat 4. The @100 holds
    // for its chord alone: key 60 is back at the voice's 70. The kit names no velocity and gets
    // 80.
    struct expected_note {
        int voice, key, velocity;
        double beat, beats;
    } const want[] = {{0, 66, 70, 0, 0.5}, {0, 58, 70, 0.5, 0.5}, {0, 60, 100, 1, 2},
                      {0, 64, 100, 1, 2},  {0, 60, 70, 4, 1},     {1, 38, 80, 0, 3}};
    ASSERT_EQ(a.notes.size(), std::size(want));
    for (std::size_t i = 0; i < a.notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.notes[i].voice, want[i].voice);
        EXPECT_EQ(a.notes[i].key, want[i].key);
        EXPECT_EQ(a.notes[i].velocity, want[i].velocity);
        EXPECT_DOUBLE_EQ(a.notes[i].beat, want[i].beat);
        EXPECT_DOUBLE_EQ(a.notes[i].beats, want[i].beats);
    }
    // Lead: 0.5 + 0.5 + 2 + 1 + 1 = 5 beats, against 3 for the kit.
    EXPECT_DOUBLE_EQ(a.beats, 5);  // the longer voice, its rest included
    EXPECT_EQ(clips[1].name, "b");
    // Clip b sets no tempo, so it gets the default 120; the 90 of clip a must not carry over.
    EXPECT_EQ(clips[1].tempo, 120);
}

TEST(score, a_fault_names_the_file_and_line) {
    struct case_t {
        const char* text;
        // Needs only to occur somewhere in the error text, so a case pins the line number and the
        // start of the reason, not the full wording.
        const char* message;
    } const cases[] = {
        {"tempo 90\n", "test.txt:1:"},
        {"clip a\nvoice v program 200\nv: C4\n", "test.txt:2: program"},
        {"clip a\nvoice v program 0\nv: H4\n", "test.txt:3: \"H4\" is no note"},
        {"clip a\nvoice v program 0\nw: C4\n", "test.txt:3: no voice \"w\""},
        {"clip a\nvoice v program 0\nv: C4:0\n", "test.txt:3: length"},
        {"clip a\nvoice v program 0 loud 3\nv: C4\n", "test.txt:2: unknown voice field"},
        {"clip a\nvoice v program 0\n", "has no notes"},
        {"clip a\ntempo fast\n", "test.txt:2: tempo"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse_score(c.text, "test.txt");
            // Reached only when the faulty text parses; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const score_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// at(0) throws if the text yields no clip, where [0] would be undefined.
score_clip one_clip(const std::string& text) { return parse_score(text, "test.txt").at(0); }

TEST(score, a_looped_clip_lasts_its_beats_and_its_ringing_comes_round) {
    // The first beat is a rest and the last note is struck at the very end: a loop that dropped
    // the ringing past its end would start in silence.
    score_renderer renderer(HOPEBOX_SOUND_FONT);
    // Both renders share these notes, so the loop line is their only difference. Four beats at
    // tempo 120 last 2 s, the looped length expected below.
    const std::string notes = "tempo 120\nvoice p program 0 reverb 60\np: r:1 E5 G5 C6\n";
    auto samples = renderer.render(one_clip("clip l\nloop\n" + notes));
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(2 * sample_rate));
    auto once = renderer.render(one_clip("clip l\n" + notes));
    EXPECT_GT(once.size(), samples.size()) << "the notes ring past the end";
    // The first 20 ms, well inside the opening rest of half a second.
    auto head = [](const std::vector<float>& s) { return std::vector<float>(s.begin(), s.begin() + sample_rate / 50); };
    EXPECT_LT(loudness_db(head(once)), -90) << "played once, the clip starts with its rest";
    EXPECT_GT(loudness_db(head(samples)), -80) << "looped, the end's ringing sounds over the rest";
    EXPECT_LT(std::abs(samples.back() - samples.front()), 0.01f);
}

TEST(score, a_clip_is_rendered_once_and_again_only_when_its_score_changes) {
    // A random folder name keeps clips cached by an earlier run from being found, which would make
    // the first count 0.
    auto cache = fs::temp_directory_path() / ("hopebox-sound-cache-" + std::to_string(std::random_device{}()));
    auto scores = [](const std::string& note) {
        score_clips s;
        auto clip = one_clip("clip c\nvoice v program 8\nv: " + note + "\n");
        s[clip.name] = clip;
        return s;
    };
    clip_maker first(scores("C6"), {}, HOPEBOX_SOUND_FONT, cache, false);
    auto made = first.make("c");
    EXPECT_EQ(first.rendered(), 1);
    // A new maker with its own count: only the cache folder links it to the first, so 0 rendered
    // means the clip was found there.
    clip_maker again(scores("C6"), {}, HOPEBOX_SOUND_FONT, cache, false);
    EXPECT_EQ(again.make("c"), made);
    EXPECT_EQ(again.rendered(), 0);
    clip_maker changed(scores("D6"), {}, HOPEBOX_SOUND_FONT, cache, false);
    // The result must differ as well, or the C6 clip could be taken for the D6 one.
    EXPECT_NE(changed.make("c"), made);
    EXPECT_EQ(changed.rendered(), 1);
    fs::remove_all(cache);
}

}  // namespace
}  // namespace game::assetgen
