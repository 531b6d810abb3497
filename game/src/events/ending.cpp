// The ending: story lines and credits as a fixed list of steps, one step a frame through a
// small command language ("FI", "FO", "VI,object", "TW", "CS", or a line and its seconds).
#include <algorithm>
#include <charconv>
#include <vector>

#include "comma_fields.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"

namespace game {

namespace {

constexpr const char* ending_screen = "g0100et_ending_mess";
// Must equal the number of entries steps_for returns. Were it larger, at() in ending_co would
// throw; were it smaller, the closing CS would not run.
constexpr int step_count = 17;

// The credits beyond the studio's own: the pictures are the studio's own drawings, rendered by
// librsvg when the game is built; the music is played from the studio's scores on FluidSynth
// with the Fluid R3 GM instruments. A credit holds no comma: the step's own comma ends it.
constexpr const char* modelling_support = "drawings by hopebox studio";
constexpr const char* first_music = "hopebox scores on FluidSynth";
constexpr const char* second_music = "Fluid R3 GM sound font by Frank Wen";

const char* const ending_lines[] = {
    "元の大きさに戻り\nこの不思議な状況から脱出した。",
    "Came back to the original size.\nEscaped from this situation.",
    "回到了原來的大小。\n從這樣的狀況逃脫了。",
};

// Rows follow lang 1 to 3. The ASCII comma parts a line from its seconds, so the text itself may
// hold only full-width ones.
const char* const story[3][4] = {
    {"ビンの中のクスリを飲んだ！,3", "とてもまぶしい光に包まれる。,3",
     "絵の具が溶けるように\n周囲の風景はぼやけ、下に落ちて行く。,5",
     "崖のようだったベッドは、\nしだいに足が床に届くようになった。,5"},
    {"Drink over the liquid in the bottle.,3", "Dazzling light surrounds the body.,3",
     "The scenery is falling down just like\nthe melting colors painted on walls.,5",
     "The bed was as high as cliff but gradually\nmy feet can stand on the ground.,5"},
    {"喝掉了瓶子裡的藥水,3", "炫目的光芒環繞著身體。,3",
     "周圍的風景就像塗在牆壁上的\n   顏料融化一般漸漸地向下滑落。,5", "之前像山崖一樣高的床慢慢的腳可以勾到地面了,5"},
};

// A lang outside 1 to 3 takes the first row, whereas the VI step then writes an empty text.
std::vector<std::string> steps_for(int lang) {
    const auto& lines = story[lang >= 1 && lang <= 3 ? lang - 1 : 0];
    return {"FI",
            "FI",
            "VI,g0600sc_ending_chara",
            lines[0],
            lines[1],
            lines[2],
            lines[3],
            "FO",
            "TW",
            "FI",
            "Programming: Kelvaro,3",
            "3D Modeling: Kelvaro,3",
            std::string("3D ModelingSupport: ") + modelling_support + ",3",
            std::string("Music: ") + first_music + ",3",
            std::string("Music: ") + second_music + ",3",
            "Produced by Kelvaro,8",
            "CS"};
}

}  // namespace

void main_object::ending() { start_routine(ending_co()); }

// Only leaves a mark; the next ending_task call takes it up and clears it.
void main_object::canc_end() { on_c = 1; }

// pr_f serves as the step index here, so the stage's progress in it is overwritten. The loop ends
// once the last step has raised it to 17.
engine::routine main_object::ending_co() {
    engine::log_line("進行フラグpr_f " + std::to_string(pr_f));
    pr_f = 0;
    ending_steps = steps_for(lang);
    vis1(ending_screen);
    while (pr_f != step_count) {
        ending_task(ending_steps.at(static_cast<std::size_t>(pr_f)));
        co_await engine::next_frame();
    }
}

// Runs one frame of the current step. t is the time since the last advance; the opening FI ignores
// it, so an old en_s_time does no harm before advance first sets it.
void main_object::ending_task(const std::string& com_mess1) {
    const auto now = static_cast<float>(stage_time());
    const float t = now - en_s_time;
    auto advance = [&] {
        ++pr_f;
        en_s_time = now;
    };
    auto parts = comma_fields(com_mess1);
    const std::string& word = parts[0];
    auto& screen = require(ending_screen);
    engine::object* line = screen.first_text_object();

    if (on_c == 1) {
        on_c = 0;
        // A tap on these steps is used up without effect. TW is not among them, so a tap cuts its
        // 8 seconds short.
        if (word == "FI" || word == "FO" || word == "VI" || word == "CS") {
            engine::log_line("画面タップキャンセルしない ");
        } else {
            // The next line fades in from the alpha it finds, so a skipped line must be left
            // transparent.
            if (line) line->set_text_color({0, 0, 0, 0});
            advance();
            return;
        }
    }

    if (word == "FI" || word == "FO") {
        if (!screen.image()) throw engine::missing_object(std::string(ending_screen) + " has no image");
        // A full fade takes about 25 frames, some 0.8 s at 30 frames a second. The second FI finds
        // alpha already at 1 and ends in its first frame.
        float a = screen.image()->tint.a + (word == "FI" ? 0.04f : -0.04f);
        screen.set_tint({1, 1, 1, a});
        if ((word == "FI" && a >= 1) || (word == "FO" && a <= 0)) advance();
    } else if (word == "VI") {
        vis1(parts.at(1));
        if (auto* holder = require(parts.at(1)).first_text_object())
            holder->set_text(lang >= 1 && lang <= 3 ? ending_lines[lang - 1] : "");
        ++pr_f;
    } else if (word == "TW") {
        if (t >= 8) advance();
    } else if (word == "CS") {
        // Counting up first ends the loop in ending_co; otherwise CS would request the title again
        // in the next frame.
        ++pr_f;
        if (rev_load() == "0") rev_save("1");
        change_stage("00");
    } else {
        double seconds = 0;
        // With no number to read, seconds stays 0 and the line is over after 3 seconds.
        if (parts.size() > 1) std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), seconds);
        const auto n = static_cast<float>(seconds);
        if (!line) throw engine::missing_object(std::string(ending_screen) + " has no text");
        line->set_text(word);
        float a = line->text()->tint.a;
        // With n = 3 the line fades in until 1.5 s, holds until 4.5, fades out until 6 and then
        // gives way. At 30 frames a second the fade in adds 45 steps of 0.02, so alpha reaches
        // about 0.9.
        if (t <= 1.5f) a = std::min(a + 0.02f, 1.0f);
        else if (t <= n + 1.5f) {
        } else if (t <= n + 3) a = std::max(a - 0.02f, 0.0f);
        else a = 0;
        line->set_text_color({0, 0, 0, a});
        if (t > n + 3) advance();
    }
}

}  // namespace game
