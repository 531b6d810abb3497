// The new-start path of a start-up: the kept progress and the language decide what each
// stage shows, which items come back and which scene comes first.
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/itembox_object.hpp"
#include "game/main_object.hpp"
#include "game/names.hpp"
#include "numbered.hpp"
#include "stages/stage_table.hpp"

namespace game {

using engine::log_line;

// Stage objects are set up anew from the kept progress in pr_f and s6_c. Items go back into the
// box first, then the stage's method, picked from the stage table, hides or shows its objects and
// shows one scene. vis1 and unvis1 throw missing_object for a name the stage lacks, so a name
// listed in these methods has to stay in its stage.
void main_object::new_start() {
    log_line("新規開始前処理 " + std::to_string(sc_f) + " " + std::to_string(pr_f));
    if (sc_f != 0) {
        // Odd progress puts the key back into the box: with pr_f 3 it is held again, with pr_f 4
        // it is not.
        if (pr_f % 2 == 1) {
            log_line("フラグ" + std::to_string(pr_f));
            item_get_ne("g0000it_key");
        }
        // Slots 0 to 5 of s6_c each mark one card with 1, and slot 6 counts a phase. With {1, 0,
        // 1, 0, 0, 0, 2} and pr_f 10 the box gets two cards; with pr_f 11 it gets none.
        if (s6_c[6] >= 1 && pr_f <= 10)
            for (int m = 0; m <= 5; ++m)
                if (s6_c[static_cast<std::size_t>(m)] == 1) box().card_add();
    } else {
        // The title clears all kept progress: a game survives it only through its save.
        pr_f = pr_fs = sc_f = 0;
        // ld is the save text that resume() reads, so no text of an earlier continue is left
        // behind.
        ld.clear();
        s6_c = {};
    }
    // Has to come before the stage's method: run after it, this would also hide the scene just
    // chosen.
    hide_all_scenes();
    // A number that is no stage skips the table lookup, and then no scene is shown.
    if (is_stage(sc_f)) (this->*stage_at(sc_f).new_start)();
}

// lang_load comes first because the choice of pictures depends on lang, which it takes from the
// store or, with nothing valid there, from the system language.
void main_object::new_start_title() {
    lang_load();
    log_line("プラットフォーム " + engine::platform_name(get_world().dev().platform()));
    // For the title pictures the branches only hide those of the other languages, so the wanted
    // one must already be active when the stage starts.
    if (lang == 1) {
        for (auto* n :
             {"g0000it_title_english", "g0000it_title_chinese", "g0000it_title2_english", "g0000it_title2_chinese"})
            unvis1(n);
        // The review prompt shows once, on the first return to the title after an ending.
        if (rev_load() == "1") {
            // Stored as "2" before the prompt appears, so the next start of the title no longer
            // reads "1" and passes this block by.
            rev_save("2");
            vis1("g0604it_review");
            vis1("g0604it_review_yes");
        }
    } else if (lang == 2) {
        for (auto* n :
             {"g0000it_title_chinese", "g0000it_kelvaro_bunner", "g0000it_title2_japanese", "g0000it_title2_chinese"})
            unvis1(n);
    } else if (lang == 3) {
        for (auto* n :
             {"g0000it_title_english", "g0000it_kelvaro_bunner", "g0000it_title2_english", "g0000it_title2_japanese"})
            unvis1(n);
    }
    // On Android the title2 picture that the language branch left on screen goes as well.
    if (get_world().dev().platform() == engine::platform_kind::android)
        for (auto* n : {"g0000it_title2_english", "g0000it_title2_japanese", "g0000it_title2_chinese"}) unvis1(n);
    show_start_mode();
    spend_play();
    disp_scene("g0000sc_opening");
}

// Works in layers: hide what progress can bring, show what pr_f has reached, then let the phase in
// s6_c[6] take some of it away. Each layer overrides the one before, so their order matters.
void main_object::new_start_stage1() {
    for (int k = 1; k <= 6; ++k) {
        unvis1(numbered("g0104it_key_0", k));
        unvis1(numbered("g0110it_key_0", k));
    }
    for (int m = 1; m <= 5; ++m) {
        unvis1(numbered("g0104it_bridge0", m));
        unvis1(numbered("g0110it_bridge0", m));
        unvis1("g0104it_bridge05_but");
    }
    for (auto* n : {"g0104ch_bag", "g0111ch_bag", "g0102ch_bag", "g0100et_ending_mess", "g0600sc_ending_chara",
                    "g0102ch_tachi_s", "g0110ch_tachi_s", "g0108ch_box_s", "g0104ch_hopebox_s", "g0111ch_futon_s",
                    "g0000et_tutorial1", "g0000et_tutorial2", "g0000et_tutorial3"})
        unvis1(n);
    // Language 1 hides both variants of the memo, 2 keeps the "_e" one and 3 keeps the "_c" one.
    if (lang == 1) {
        unvis1("g0103it_memo_e");
        unvis1("g0103it_memo_c");
    } else if (lang == 2) {
        unvis1("g0103it_memo_c");
    } else if (lang == 3) {
        unvis1("g0103it_memo_e");
    }
    // Each level of placed keys and bridges needs the one before it.
    if (pr_f > 1) {
        // pr_f 2 and 3 stop at this level. With pr_f 6 the first three levels run: keys and
        // bridges 01 to 03 appear and the door is hidden, while 04 and later stay hidden.
        for (auto* n : {"g0104it_key_01", "g0110it_key_01", "g0104it_bridge01", "g0110it_bridge01", "g0102ch_bag",
                        "g0104ch_bag", "g0111ch_bag"})
            vis1(n);
        if (pr_f > 3) {
            for (auto* n : {"g0104it_key_02", "g0110it_key_02", "g0104it_bridge02", "g0110it_bridge02"}) vis1(n);
            unvis1("g0104it_door");
            if (pr_f > 5) {
                for (auto* n : {"g0104it_key_03", "g0110it_key_03", "g0104it_bridge03", "g0110it_bridge03"}) vis1(n);
                if (pr_f > 7) {
                    for (auto* n : {"g0104it_key_04", "g0110it_key_04", "g0104it_bridge04", "g0110it_bridge04"})
                        vis1(n);
                    if (pr_f > 9) {
                        for (auto* n : {"g0104it_key_05", "g0110it_key_05", "g0104it_bridge05", "g0104it_bridge05_but",
                                        "g0110it_bridge05"})
                            vis1(n);
                        // The sixth key stays placed: the lid stays open on the final bottle, as
                        // the key board left it; a lid closed again would leave no way to the end.
                        if (pr_f > 11) {
                            vis1("g0104it_key_06");
                            vis1("g0110it_key_06");
                            for (auto* n : {"g0110it_futa", "g0110et_yajirusi_d", "g0000et_saveicon"}) unvis1(n);
                        }
                    }
                }
            }
        }
    }
    std::string first = "g0101sc_bed";
    // Even pr_f 1 counts as a return to the stage and changes the first scene.
    if (pr_f != 0) {
        // The stage-1 cards were taken on an earlier visit.
        for (auto* n : {"g0102it_card", "g0104it_card", "g0106it_card", "g0109it_card", "g0111it_card", "g0106it_kaban",
                        "g0110it_driver_a", "g0111it_driver_b", "g0108it_box", "g0109it_box", "g0107it_kaban01",
                        "g0107it_kaban02"})
            unvis1(n);
        first = "g0104sc_hopebox";
    }
    disp_scene(first);
    // Phases 1 to 3 remove the first four bridges again although pr_f has just shown them, so this
    // must follow the progress levels. The keys and the fifth bridge keep their state; from phase
    // 4 on the bridges stay as pr_f set them.
    if (s6_c[6] >= 1 && s6_c[6] <= 3) {
        for (int k = 1; k <= 4; ++k) {
            unvis1(numbered("g0104it_bridge0", k));
            unvis1(numbered("g0110it_bridge0", k));
        }
        // In phases 2 and 3 the five "_s" objects hidden at the top take the place of their plain
        // counterparts.
        if (s6_c[6] >= 2) {
            for (auto* n :
                 {"g0102ch_tachi_s", "g0110ch_tachi_s", "g0108ch_box_s", "g0104ch_hopebox_s", "g0111ch_futon_s"})
                vis1(n);
            for (auto* n : {"g0102ch_tachi", "g0110ch_tachi", "g0108ch_box", "g0104ch_hopebox", "g0111ch_futon"})
                unvis1(n);
        }
    }
}

// Cards of stages 2 to 5 disappear once pr_f exceeds twice the stage number minus two: above 2
// here, then above 4, 6 and 8.
void main_object::new_start_stage2() {
    unvis1("g0212ch_danbol1");
    unvis1("g0212ch_danbol2");
    // Covers the nine objects from g0205it_line_1_1 to g0205it_line_3_3. They are switched off
    // directly, so unlike with unvis1 they need no common_object component.
    for (int m = 1; m <= 3; ++m)
        for (int b = 1; b <= 3; ++b)
            require("g0205it_line_" + std::to_string(m) + "_" + std::to_string(b)).set_active(false);
    if (pr_f > 2)
        for (auto* n : {"g0207it_card", "g0208it_card", "g0210it_card", "g0213it_card", "g0214it_card"}) unvis1(n);
    disp_scene("g0201sc_tukue");
}

// With pr_f 4 the five cards can still be found; from 5 on they are gone.
void main_object::new_start_stage3() {
    if (pr_f > 4)
        for (auto* n : {"g0309it_card", "g0313it_card", "g0308it_card", "g0304it_card", "g0314it_card"}) unvis1(n);
    disp_scene("g0301sc_kitchin");
}

// Only language 2 keeps g0415it_houi on screen.
void main_object::new_start_stage4() {
    if (lang == 1 || lang == 3) unvis1("g0415it_houi");
    if (pr_f > 6)
        for (auto* n : {"g0413it_card", "g0407it_card", "g0403it_card", "g0412it_card", "g0414it_card"}) unvis1(n);
    disp_scene("g0401sc_yuka");
}

// The four objects of scene 17 are hidden whatever the progress; the six cards go from pr_f 9 on.
void main_object::new_start_stage5() {
    for (auto* n : {"g0517sc_housekey_af", "g0517ch_switch", "g0517sc_miorosi1", "g0517sc_miorosi2"}) unvis1(n);
    if (pr_f > 8)
        for (auto* n : {"g0506it_card", "g0510it_card", "g0512it_card", "g0517it_card", "g0515it_card", "g0318it_card"})
            unvis1(n);
    disp_scene("g0501sc_miorosi");
}

// The phase blocks are cumulative and run in rising order, so a later one may undo an earlier one.
// Phase 2 leaves bins 1 and 2 hidden, the bridges hidden and the "_s" figures shown; phase 4 hides
// all four bins but brings the bridges and the plain figures back.
void main_object::new_start_stage6() {
    for (auto* n :
         {"g0603sc_start", "g0603sc_hopebox", "g0606sc_bin", "g0603ch_chara_s", "g0604ch_obje_s", "g0602ch_start_s"})
        unvis1(n);
    // The same counter that stage 1 tests, so the bridges are missing in both stages during phases
    // 1 to 3.
    const int phase = s6_c[6];
    if (phase > 0)
        for (auto* n : {"g0603it_bin1", "g0604it_bin1", "g0602it_bridge", "g0605it_bridge"}) unvis1(n);
    if (phase > 1) {
        for (auto* n : {"g0603it_bin2", "g0604it_bin2", "g0603ch_chara", "g0604ch_obje", "g0602ch_start"}) unvis1(n);
        for (auto* n : {"g0603ch_chara_s", "g0604ch_obje_s", "g0602ch_start_s"}) vis1(n);
    }
    if (phase > 2)
        for (auto* n : {"g0603it_bin3", "g0604it_bin3"}) unvis1(n);
    // Must stay after the blocks for phases 1 and 2, whose hiding of bridges and plain figures it
    // reverses.
    if (phase > 3) {
        for (auto* n : {"g0603it_bin4", "g0604it_bin4"}) unvis1(n);
        for (auto* n : {"g0603ch_chara", "g0604ch_obje", "g0602ch_start"}) vis1(n);
        for (auto* n : {"g0603ch_chara_s", "g0604ch_obje_s", "g0602ch_start_s"}) unvis1(n);
        for (auto* n : {"g0602it_bridge", "g0605it_bridge"}) vis1(n);
    }
    // A card marked 1 is already taken, so it must not lie in the stage a second time; new_start()
    // counts the same marks when it refills the box.
    for (int m = 0; m <= 5; ++m)
        if (s6_c[static_cast<std::size_t>(m)] == 1) unvis1(numbered("g0600it_card_", m));
    disp_scene("g0601sc_miorosi");
}

}  // namespace game
