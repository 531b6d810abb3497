// Saving and continuing: the save text of a running stage, the round trip through the title,
// saves that cannot be continued (told, then a new game) or only in part, and the language and
// review settings.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>
#include <random>

#include "fixture.hpp"
#include "game/common_object.hpp"
#include "game/flags/stage2.hpp"
#include "game/flags/stage4.hpp"
#include "game/itembox_object.hpp"
#include "game/save_text.hpp"
#include "game/stages.hpp"

namespace {

using test::game_fixture;

// With nothing stored this gives an empty text, so a comparison fails in the ordinary way instead
// of throwing.
std::string saved(game_fixture& f) { return f.kv().get("save_data").value_or(""); }

// Continues from the title as the start button does, and lets the stage settle.
void continue_from_title(game_fixture& f) {
    // The same fixture goes on, so its store still holds the save when the title loads.
    f.load("scenes00_01", 0);
    f.run(0.5);
    f.controller().data_load();
    f.step();  // the saved stage loads at the end of this frame
    f.run(0.6);
}

TEST(save, a_fresh_stage_one_on_its_first_scene) {
    game_fixture f;
    f.load("scenes01_01", 1);
    f.run(0.6);
    f.controller().data_save();
    // The text opens with the progress, the stage number and the current scene, followed by the
    // marker before the flags.
    std::string expected = "0,1,g0101sc_bed,アイテムフラグ";
    for (int i = 0; i < 200; ++i) expected += ",0";
    // The next marker closes the expected part, so exactly 200 flags must stand before it; one
    // more or one less breaks the comparison.
    expected += ",画像差替,";
    EXPECT_EQ(saved(f).substr(0, expected.size()), expected);
    EXPECT_TRUE(f.logged("保存 " + saved(f)));
}

struct played_state {
    int stage;
    const char* scene;
    std::vector<const char*> hidden;
    std::vector<const char*> items;  // item names: their icons join the box
    // Counted as c_num counts: the number of cards less one, so 0 means one card.
    int cards;
};

TEST(save, continuing_restores_the_stage_exactly) {
    const std::vector<played_state> states = {
        {1, "g0109sc_box", {"g0102it_card", "g0106it_card", "g0110it_driver_a"}, {"g0000it_key"}, 1},
        {2, "g0207sc_keisanki", {"g0207it_card"}, {}, 0},
        {3, "g0316sc_oven", {"g0309it_card", "g0313it_card", "g0308it_card"}, {"g0000it_key"}, 2},
    };
    for (auto& s : states) {
        game_fixture f;
        // Stages 1, 2 and 3 start from progress 0, 2 and 4.
        f.kept().pr_fs = s.stage == 1 ? 0 : 2 * s.stage - 2;
        f.load(game::stage_file_name(s.stage), s.stage);
        f.run(0.6);
        auto& m = f.controller();
        m.ev_f[3] = 2;
        // The last of the 200 flags, with a negative value, shows that the save reaches the end of
        // the flags and keeps the sign.
        m.ev_f[199] = -4;
        for (auto* h : s.hidden) m.unvis1(h);
        for (auto* i : s.items) m.item_get_ne(i);
        // An empty box has a c_num of -1, so the loop runs once more than the number says: for 2
        // it adds three cards, taking c_num through 0 and 1 to 2.
        for (int c = 0; c <= s.cards; ++c) f.obj("g0000et_itembox").get<game::itembox_object>()->card_add();
        m.chpic("g0000et_map_ch", 9);
        f.kept().s6_c = {1, 0, 0, 1, 0, 0, 0};
        m.disp_scene(s.scene);
        f.run(0.3);
        m.data_save();
        // Copied now, because the second save replaces the stored text.
        const std::string first = saved(f);

        continue_from_title(f);
        ASSERT_EQ(f.w().stage_name(), game::stage_file_name(s.stage));
        auto& back = f.controller();
        EXPECT_EQ(back.disp_s_name, s.scene);
        EXPECT_EQ(back.ev_f[199], -4);
        // The table has item names, while the box holds icons, whose names end in an added "b":
        // g0000it_key is found as g0000it_keyb.
        for (auto* i : s.items) EXPECT_NE(back.item_exit(std::string(i) + "b"), -1) << i;
        EXPECT_EQ(f.obj("g0000et_itembox").get<game::itembox_object>()->c_num, s.cards);
        EXPECT_TRUE(f.kept().ld.empty());
        back.data_save();
        // Saving again must give the same text. This covers what is not checked singly, such as
        // the hidden objects, the changed picture and flag 3.
        EXPECT_EQ(saved(f), first) << "stage " << s.stage;
    }
}

struct damage_case {
    const char* what;
    std::string text;
};

// The save of a fresh stage 1 with the given text replaced.
struct fresh_save {
    std::string good;
    // A real stage run supplies the text, so the damaged cases follow the save format without a
    // copy of it here.
    fresh_save() {
        game_fixture probe;
        probe.load("scenes01_01", 1);
        probe.run(0.6);
        probe.controller().data_save();
        good = saved(probe);
    }
    // Replaces the first occurrence only. If the text to replace is not found,
    // std::string::replace throws out_of_range, so a changed save format stops the test instead of
    // leaving a case undamaged.
    std::string with(const std::string& from, const std::string& to) const {
        auto t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    }
};

struct language_of_notice {
    const char* system;
    const char* notice;
};

TEST(save, a_save_that_cannot_be_continued_is_told_then_a_new_game_begins_and_it_stays_stored) {
    const fresh_save save;
    std::string fifteen_keys;
    // The leading comma in each name lets the whole run be put directly behind a marker.
    for (int i = 0; i < 15; ++i) fifteen_keys += ",g0000it_keyb";
    // A case changes one place of a good save, so the rest gives no reason to refuse it. For
    // example, "a flag short" drops the first zero and leaves 199 flags where 200 belong.
    const std::vector<damage_case> cases = {
        // Refused by the reader on the title.
        {"no marker", save.with(",画像差替", ",pictures")},
        {"a flag short", save.with(",アイテムフラグ,0", ",アイテムフラグ")},
        {"text for a number", save.with("0,1,", "x,1,")},
        {"stage outside 0 to 6", save.with("0,1,", "0,8,")},
        // Refused by the saved stage, before anything of it changes.
        {"a scene the stage does not have", save.with("g0101sc_bed", "g0101sc_attic")},
        {"an object that is no scene", save.with("g0101sc_bed", "g0102it_card")},
        {"an item held twice", save.with(",アイテムボックス", ",アイテムボックス,g0000it_keyb,g0000it_keyb")},
        {"more items than the box's slots", save.with(",アイテムボックス", ",アイテムボックス" + fifteen_keys)},
        {"a scene for an item", save.with(",アイテムボックス", ",アイテムボックス,g0101sc_bed")},
        {"a hidden object for an item", save.with(",アイテムボックス", ",アイテムボックス,g0102it_card")},
        {"an item of no stage", save.with(",アイテムボックス", ",アイテムボックス,g0909it_nothingb")},
    };
    const language_of_notice languages[] = {
        {"Japanese", " 保存されたゲームは\n 続きから遊べません。\n 新しいゲームを始めます。"},
        {"English", " The saved game cannot\n be continued.\n A new game begins."},
        {"ChineseTraditional", " 儲存的遊戲無法繼續，\n 將開始新的遊戲。"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto& c = cases[i];
        // The languages take turns over the eleven cases, so the first two notices are seen four
        // times and the third three times, without running every pairing.
        auto& language = languages[i % 3];
        game_fixture f;
        // Language and save go in before the title loads, since its start-up detects the language
        // and data_load reads the stored text.
        f.dev().language = language.system;
        f.kv().set("save_data", c.text);
        f.load("scenes00_01", 0);
        f.run(0.5);
        f.controller().data_load();
        // Back on the title (at once, or through the saved stage), with the window open.
        for (int k = 0; k < 60 && !(f.w().stage_name() == "scenes00_01" && f.obj("g0000et_mess").active_self() &&
                                    f.message() == language.notice);
             ++k)
            f.step();
        f.settle();
        // Also stops a case whose wait above ran out after 60 frames without reaching the title.
        ASSERT_EQ(f.w().stage_name(), "scenes00_01") << c.what;
        EXPECT_EQ(f.message(), language.notice) << c.what << " in " << language.system;
        EXPECT_TRUE(f.logged("save_data cannot be continued")) << c.what;
        // Tapping the notice away is what begins the new game; the step after it lets the stage
        // change take place.
        f.tap("g0000et_mess");
        f.step();
        f.run(0.6);
        EXPECT_EQ(f.w().stage_name(), "scenes01_01") << c.what;
        // Scene, progress and box must be those of a new game, so nothing of the refused save has
        // leaked into it.
        EXPECT_EQ(f.controller().disp_s_name, "g0101sc_bed") << c.what;
        EXPECT_EQ(f.controller().pr_f, 0) << c.what;
        EXPECT_TRUE(f.box().i_name.empty()) << c.what;
        // Beginning the new game must not overwrite or delete the refused text.
        EXPECT_EQ(saved(f), c.text) << c.what;
        EXPECT_TRUE(f.kept().ld.empty()) << c.what;
    }
}

TEST(save, names_the_stage_no_longer_has_are_left_out_and_the_rest_continues) {
    const fresh_save save;
    game_fixture f;
    // Puts unknown names on both sides of the marker: one with a number before it, and one after
    // it in the list of hidden objects, ahead of a card the stage does have.
    f.kv().set("save_data", save.with(",アクティブ", ",g0101it_gone,3,アクティブ,g0101it_ghost,g0102it_card"));
    continue_from_title(f);
    ASSERT_EQ(f.w().stage_name(), "scenes01_01");
    EXPECT_EQ(f.controller().disp_s_name, "g0101sc_bed");
    // The card comes after the unknown name in the list, so hiding it shows that reading went on
    // past the gap.
    EXPECT_FALSE(f.obj("g0102it_card").active_self());
    EXPECT_TRUE(f.logged("save_data: this stage has no g0101it_gone; left out"));
    EXPECT_TRUE(f.logged("save_data: this stage has no g0101it_ghost; left out"));
    EXPECT_FALSE(f.logged("cannot be continued"));
}

// What a stage shows by texts and tints follows its flags, which the save holds; the texts and
// tints themselves it does not hold.
struct display_case {
    int stage;
    // Brings the running stage into the state to be saved.
    std::function<void(game_fixture&)> play;
    // Runs on the continued stage, after the saved one has been left through the title.
    std::function<void(game_fixture&)> check;
};

TEST(save, continuing_shows_what_the_flags_and_items_say) {
    auto text = [](game_fixture& f, const char* name) { return f.obj(name).first_text_object()->text()->text; };
    const std::vector<display_case> cases = {
        {2,
         [](game_fixture& f) {
             f.controller().ev_f[game::stage2::calculator] = 1230;  // the calculator shows 123
             f.controller().ev_f[game::stage2::left_dot] = 2;       // the second dot chosen
         },
         [&](game_fixture& f) {
             EXPECT_EQ(text(f, "g0207_keisanki_txt"), "123");
             // The chosen dot's image is opaque and the other one checked is fully transparent;
             // alpha is not in the save, so it must be set again from the flag.
             EXPECT_EQ(f.obj("g0205ch_enpitu2").image()->tint.a, 1);
             EXPECT_EQ(f.obj("g0205ch_enpitu5").image()->tint.a, 0);
         }},
        {3,
         [](game_fixture& f) {
             f.controller().item_get_ne("g0314it_omori_3");
             f.controller().chpic("g0314ch_chara", 1);  // on the scale
         },
         [&](game_fixture& f) { EXPECT_EQ(text(f, "g0314it_futa"), "10"); }},
        {4,
         [](game_fixture& f) {
             auto& m = f.controller();
             m.ev_f[game::stage4::fruit_lock] = 1;  // the fruit lock open, its card not taken
             // The digits start one place after robot_code. Setting the first two to 1 and 2 and
             // leaving the others at 0 gives the text 1200.
             m.ev_f[game::stage4::robot_code + 1] = 1;
             m.ev_f[game::stage4::robot_code + 2] = 2;
         },
         [&](game_fixture& f) {
             EXPECT_EQ(text(f, "g0416it_futa1"), "1200");
             EXPECT_EQ(f.obj("g0404it_card").image()->tint.r, 1);
             // An x of -400 is where objects are put away, so any other x means the card has been
             // brought out.
             EXPECT_NE(f.obj("g0404it_card").world_position().x, -400);
         }},
        {4,
         [](game_fixture& f) {
             auto& m = f.controller();
             // The same open lock as in the case before, but here the card is already gone, so the
             // flag alone must not bring it back.
             m.ev_f[game::stage4::fruit_lock] = 1;
             m.disp_scene("g0403sc_konsento");
             m.del_i("g0404it_card");  // taken, as its tap takes it
             f.box().card_add();
             m.disp_scene("g0401sc_yuka");              // saved away from it, its scene hidden
             m.ev_f[game::stage4::robot_code + 1] = 4;  // the code right
             m.ev_f[game::stage4::robot_code + 2] = 7;
             m.ev_f[game::stage4::robot_code + 3] = 9;
             m.ev_f[game::stage4::robot_code + 4] = 3;
         },
         [&](game_fixture& f) {
             // With the right code 4, 7, 9, 3 the display shows this word in place of the digits.
             EXPECT_EQ(text(f, "g0416it_futa1"), "PUSH");
             // This is the put-away position: the taken card stays there although its lock flag is
             // still 1.
             EXPECT_EQ(f.obj("g0404it_card").world_position(), (engine::vec3{-400, 600, 0}));
         }},
    };
    for (auto& c : cases) {
        game_fixture f;
        f.kept().pr_fs = 2 * c.stage - 2;
        f.load(game::stage_file_name(c.stage), c.stage);
        f.run(0.6);
        c.play(f);
        f.controller().data_save();
        continue_from_title(f);
        ASSERT_EQ(f.w().stage_name(), game::stage_file_name(c.stage));
        // The checks sit in the table, so a failure's line alone would not tell which stage was
        // running.
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        c.check(f);
    }
}

TEST(save, one_saved_during_a_card_trade_by_an_earlier_game_ends_the_trade) {
    const fresh_save save;
    game_fixture f;
    // A count of 4 means five lit cards, which is the state while the trade for the key is still
    // running.
    auto text = save.with(",カード枚数,-1,", ",カード枚数,4,");
    // Overwrites the first two characters, the "0," of a fresh save's progress, so the text now
    // begins with progress 1.
    text.replace(0, 2, "1,");  // the progress the fifth card raised
    f.kv().set("save_data", text);
    continue_from_title(f);
    ASSERT_EQ(f.w().stage_name(), "scenes01_01");
    EXPECT_EQ(f.controller().pr_f, 1);
    // Longer than the 1.75 seconds that a whole trade takes from the fifth card to the key, so a
    // trade started anew would also have ended.
    f.run(2);
    EXPECT_EQ(f.controller().pr_f, 1);  // raised when the fifth card was found
    EXPECT_EQ(f.box().c_num, -1);
    EXPECT_TRUE(f.held("g0000it_keyb"));
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(f.obj("g0000et_card_" + std::to_string(k)).active_self()) << k;
}

TEST(save, a_process_killed_after_a_confirmed_save_leaves_a_whole_save) {
    test::temp_folder dir;
    // Seeded differently on every run, so the kills fall at different moments each time.
    std::mt19937 rng(std::random_device{}());
    for (int round = 0; round < 8; ++round) {
        // The child reports through this pipe that a first save is on disk; without it the kill
        // could come before there was anything to read.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        // The child stays in the endless loop below until it is killed, so it never returns into
        // the test runner.
        pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            // Killed, the child never removes its own scratch folder: it makes it in the shared
            // one, which goes when the test ends.
            setenv("TMPDIR", dir.path().c_str(), 1);
            game_fixture f;
            // The child's own store lives in the shared folder, as a second run of the game would.
            engine::store kv(dir.path() / "store.json");
            f.load("scenes01_01", 1);
            f.run(0.6);
            for (int i = 0;; ++i) {
                // A changing flag makes each save differ from the one before, so the file is
                // rewritten with new content.
                f.controller().ev_f[0] = i;
                f.controller().data_save();
                kv.set("save_data", f.kv().get("save_data").value());
                kv.flush();
                // Sent only after the first flush, so from here on the parent may expect a whole
                // save. The cast and the negation merely discard the result of write.
                if (i == 0) (void)!write(ready[1], "x", 1);
            }
        }
        // With the parent's writing end closed, a child that dies early makes the read return 0,
        // and the assertion fails instead of waiting for ever.
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        // Waits up to 30 milliseconds, so that the kill can fall at any point of a later save.
        usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
        // SIGKILL cannot be caught, so the child gets no chance to finish a write or clean up.
        kill(child, SIGKILL);
        // Waits until the child is really gone, so nothing writes to the file while it is read,
        // and no zombie process is left.
        waitpid(child, nullptr, 0);
        engine::store after(dir.path() / "store.json");
        std::string why;
        ASSERT_TRUE(after.has("save_data"));
        // Which of the saves survived does not matter; whichever it is must be readable as a
        // whole.
        EXPECT_TRUE(game::read_save_text(*after.get("save_data"), why)) << why;
    }
}

struct language_case {
    const char* system;
    int lang;
};

TEST(language, detected_once_from_the_system_language_and_stored) {
    // All three Chinese names lead to 3 and Japanese to 1, while English and any other language
    // here, even an unknown one, lead to 2.
    for (auto c : {language_case{"ChineseTraditional", 3}, language_case{"ChineseSimplified", 3},
                   language_case{"Chinese", 3}, language_case{"Japanese", 1}, language_case{"English", 2},
                   language_case{"Korean", 2}, language_case{"French", 2}, language_case{"Unknown", 2}}) {
        game_fixture f;
        f.dev().language = c.system;
        f.load("scenes00_01", 0);
        EXPECT_EQ(f.kept().lang, c.lang) << c.system;
        // The number is stored as text on the first title, which is what a later start finds.
        EXPECT_EQ(f.kv().get("lang_data"), std::to_string(c.lang)) << c.system;
        EXPECT_EQ(f.obj("lang_Text").first_text_object()->text()->text, std::string(" 言語種別　") + c.system);
        EXPECT_TRUE(f.logged(std::string("言語 ") + c.system));
    }
}

TEST(language, a_stored_language_wins_unless_it_is_none_of_the_three) {
    struct stored_case {
        const char* stored;
        int lang;
        bool detected;
    };
    // With a Japanese system detection gives 1, so 2 and 3 can only come from the store. A number
    // out of range, a letter and an empty text are all replaced by detection.
    for (auto c : {stored_case{"2", 2, false}, stored_case{"3", 3, false}, stored_case{"7", 1, true},
                   stored_case{"x", 1, true}, stored_case{"", 1, true}}) {
        game_fixture f;
        f.dev().language = "Japanese";
        f.kv().set("lang_data", c.stored);
        f.load("scenes00_01", 0);
        EXPECT_EQ(f.kept().lang, c.lang) << c.stored;
        // The log line is written by the detection, so its absence shows that a valid stored value
        // skips it.
        EXPECT_EQ(f.logged("言語 Japanese"), c.detected) << c.stored;
    }
}

TEST(review, the_prompt_shows_once_in_japanese_after_an_ending) {
    game_fixture f;
    f.dev().language = "Japanese";
    // The value 1 makes the prompt due; showing it raises the value to 2.
    f.kv().set("rev_data", "1");
    f.load("scenes00_01", 0);
    EXPECT_TRUE(f.obj("g0604it_review").active_self());
    EXPECT_TRUE(f.obj("g0604it_review_yes").active_self());
    EXPECT_EQ(f.kv().get("rev_data"), "2");
    // The same store is used again, so the title now finds 2 and keeps the prompt hidden.
    f.load("scenes00_01", 0);
    EXPECT_FALSE(f.obj("g0604it_review").active_self());

    game_fixture english;
    english.dev().language = "English";
    english.kv().set("rev_data", "1");
    english.load("scenes00_01", 0);
    EXPECT_FALSE(english.obj("g0604it_review").active_self());
    EXPECT_EQ(english.kv().get("rev_data"), "1");  // neither read nor changed
}

TEST(settings, data_del_removes_all_three_values_without_flushing) {
    game_fixture f;
    f.load("scenes00_01", 0);
    for (auto* k : {"save_data", "lang_data", "rev_data"}) f.kv().set(k, "1");
    // Flushed first, so that anything unflushed at the end can only come from the deletion.
    f.kv().flush();
    f.controller().data_del();
    for (auto* k : {"save_data", "lang_data", "rev_data"}) EXPECT_FALSE(f.kv().has(k));
    // The removal is still waiting to be written: data_del leaves the flush to a later call.
    EXPECT_TRUE(f.kv().unflushed());
    EXPECT_TRUE(f.logged("データ削除した "));
}

}  // namespace
