// The save text: its exact fields, and the reader's refusal of damaged or foreign texts.
#include <gtest/gtest.h>

#include "game/save_text.hpp"

namespace {

// A record with a value in each field that differs from a fresh one. The flags cover both ends of
// the 200 and a negative number. The bad cases below search for these very values, such as "3,2,"
// and ",-5,", so a change here has to be carried over there.
game::save_record sample() {
    game::save_record r;
    r.pr_f = 3;
    r.sc_f = 2;
    r.scene = "g0207sc_keisanki";
    r.flags[0] = 1;
    r.flags[42] = -5;
    r.flags[199] = 12;
    r.pictures = {{"g0207it_0", 3}, {"g0203ch_kezuri", 9}};
    r.hidden = {"g0207it_card", "g0000et_mess_but"};
    r.items = {"g0212it_fue_ab", "g0000it_keyb"};
    r.cards = 2;
    r.s6_c = {1, 0, 1, 0, 0, 0, 2};
    return r;
}

// Empty lists leave their markers side by side. The card count of a fresh record is -1, and the
// seven stage-6 states close the text.
TEST(save_text, a_fresh_stage_one_save_has_its_fields_in_order) {
    game::save_record r;
    r.sc_f = 1;
    r.scene = "g0101sc_bed";
    std::string text = game::write_save_text(r);
    std::string expected = "0,1,g0101sc_bed,アイテムフラグ";
    for (int i = 0; i < 200; ++i) expected += ",0";
    expected += ",画像差替,アクティブ,アイテムボックス,カード枚数,-1,カード枚数(最終),0,0,0,0,0,0,0";
    EXPECT_EQ(text, expected);
}

TEST(save_text, a_record_reads_back_whole_with_its_signs) {
    std::string why;
    auto text = game::write_save_text(sample());
    EXPECT_NE(text.find(",-5,"), std::string::npos);
    auto back = game::read_save_text(text, why);
    ASSERT_TRUE(back) << why;
    // Writing the record back compares the fields that have no check of their own, such as the
    // hidden objects and the card count.
    EXPECT_EQ(game::write_save_text(*back), text);
    EXPECT_EQ(back->flags[42], -5);
    EXPECT_EQ(back->pictures, sample().pictures);
    EXPECT_EQ(back->items, sample().items);
}

// Each case spoils a good text in one place. The reader must return nothing and also fill in a
// reason.
TEST(save_text, damaged_and_foreign_texts_are_refused_with_a_reason) {
    const std::string good = game::write_save_text(sample());
    // Works on the first match: ",1,0,0" is found right after the flags marker, so shortening it
    // to ",1,0" leaves 199 flags. Cutting the last two characters drops ",2", the seventh stage-6
    // state.
    auto replace = [&](const std::string& from, const std::string& to) {
        auto t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct bad_case {
        const char* what;
        std::string text;
    };
    const std::vector<bad_case> cases = {
        {"empty", ""},
        {"not a save at all", "hello"},
        {"no flags marker", replace(",アイテムフラグ", ",Items")},
        {"no pictures marker", replace(",画像差替", "")},
        {"no hidden marker", replace(",アクティブ", "")},
        {"no items marker", replace(",アイテムボックス", ",box")},
        {"one flag too few", replace(",1,0,0", ",1,0")},
        {"one flag too many", replace(",画像差替", ",0,画像差替")},
        {"text for a flag", replace(",-5,", ",x,")},
        {"text for the progress", replace("3,2,", "three,2,")},
        {"stage outside 0 to 6", replace("3,2,", "3,7,")},
        {"negative stage", replace("3,2,", "3,-1,")},
        {"picture number missing", replace("g0207it_0,3,", "g0207it_0,")},
        {"card count too high", replace(",カード枚数,2,", ",カード枚数,5,")},
        {"six stage-6 states", good.substr(0, good.size() - 2)},
        {"eight stage-6 states", good + ",0"},
        {"an empty name", replace(",g0207it_card,", ",,")},
    };
    for (auto& c : cases) {
        std::string why;
        EXPECT_FALSE(game::read_save_text(c.text, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

}  // namespace
