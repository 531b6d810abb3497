// The stage table: every stage in one row, with the data that is its own. Adding a stage is a
// row here, its event file, its start-up and its stage file; nothing else counts the stages.
// Several scenes share a map spot: a close-up stands where its room stands.
#include "stage_table.hpp"

#include <charconv>

namespace game {

namespace {

// The second scene's name carries the digits 06 although it belongs to stage 0, so a scene's stage
// must come from the table it stands in, not from its name.
constexpr scene_entry scenes_stage0[] = {
    {"g0000sc_opening", 0, 0, 1},
    {"g0604it_review", 0, 0, 1},
};

constexpr scene_entry scenes_stage1[] = {
    {"g0101sc_bed", -25, 20, 1},     {"g0102sc_makura", -25, 20, 1}, {"g0103sc_memo", 4, 28, 7},
    {"g0104sc_hopebox", 60, 27, 2},  {"g0105sc_bin", 121, 25, 6},    {"g0106sc_kaban", -125, -40, 5},
    {"g0107sc_kaban", -96, 4, 6},    {"g0108sc_box", -69, -27, 5},   {"g0109sc_box", -70, -15, 2},
    {"g0110sc_hopebox", 110, 43, 4}, {"g0111sc_futon", 68, -71, 3},
};

// The rows are not sorted by name, here or in some other stages, so a search must not rely on
// order.
constexpr scene_entry scenes_stage2[] = {
    {"g0201sc_tukue", -40, -110, 1},  {"g0202sc_tukue", -40, -110, 1},      {"g0203sc_enpitukezuri", -60, -14, 8},
    {"g0212sc_damboll", 130, 56, 6},  {"g0205sc_usagi_memo", 84, -32, 6},   {"g0216sc_stand", 110, 102, 8},
    {"g0208sc_obje", 75, 6, 6},       {"g0206sc_color_memo", 4, -91, 6},    {"g0207sc_keisanki", -35, -28, 7},
    {"g0209sc_tanasita", -11, 21, 6}, {"g0213sc_damboll_naka", 101, 90, 8}, {"g0215sc_gomibako", 128, 109, 2},
    {"g0210sc_tanaue", -123, 23, 4},  {"g0211sc_tutu_naka", -8, 90, 2},     {"g0214sc_hikidasi", 64, 90, 6},
    {"g0217sc_book", 105, -7, 8},
};

// The last row is the only one in all the tables with marker picture 0; the others use 1 to 8.
constexpr scene_entry scenes_stage3[] = {
    {"g0301sc_kitchin", 73, -26, 6},    {"g0302sc_start", 73, -26, 6},    {"g0303sc_bin", 38, -22, 7},
    {"g0305sc_nezumibox", -121, 23, 5}, {"g0306sc_colorbox", 130, 0, 3},  {"g0307sc_nabe", 117, -40, 1},
    {"g0308sc_nabenaibu", 118, -19, 5}, {"g0304sc_hiroba", 56, 0, 3},     {"g0310sc_nagasi", 39, -7, 7},
    {"g0316sc_oven", 125, 9, 5},        {"g0309sc_hikidasi", 50, -93, 1}, {"g0311sc_watari", -75, 24, 6},
    {"g0313sc_taimen2", -75, 24, 2},    {"g0312sc_cheese", -72, 32, 4},   {"g0314sc_hakari", -110, 32, 5},
    {"g0315sc_obje", 0, 0, 0},
};

constexpr scene_entry scenes_stage4[] = {
    {"g0401sc_yuka", -118, -88, 4},     {"g0402sc_start", -118, -88, 4},     {"g0403sc_konsento", -83, -22, 4},
    {"g0405sc_baketu", -98, -125, 4},   {"g0406sc_lumba", -40, -122, 2},     {"g0407sc_colorbox", -5, -109, 8},
    {"g0408sc_kaiga", -36, 33, 6},      {"g0410sc_soujikinaibu", -42, 0, 7}, {"g0409sc_soujiki", -6, -53, 6},
    {"g0411sc_soujikisoto", -42, 0, 1}, {"g0412sc_chiritori", 37, -52, 6},   {"g0413sc_nagagutu", 62, -117, 2},
    {"g0414sc_isuasi", 87, -5, 5},      {"g0415sc_memo", 81, 14, 5},         {"g0416sc_lumbakakudai", -18, -117, 2},
    {"g0417sc_hiroba", 41, -96, 6},     {"g0418sc_lumbaido", 87, -5, 5},
};

// One name here starts with g0318 among the g05 ones. It is the key as written, and the table for
// stage 3 has no such row.
constexpr scene_entry scenes_stage5[] = {
    {"g0501sc_miorosi", -5, -111, 5}, {"g0502sc_start", -5, -111, 5},      {"g0503sc_ori", -68, -149, 5},
    {"g0504sc_harigane", 15, -27, 4}, {"g0510sc_bowlingpin", 10, -112, 4}, {"g0506sc_mokkin", -129, -44, 3},
    {"g0507sc_skechi", -14, -56, 5},  {"g0508sc_usagi", -25, 39, 6},       {"g0509sc_hikouki", 8, 32, 5},
    {"g0511sc_bowling", 132, 55, 7},  {"g0512sc_house", 11, 75, 6},        {"g0505sc_light", 91, -37, 4},
    {"g0513sc_housekey", -58, 90, 4}, {"g0514sc_room2", -21, 102, 5},      {"g0515sc_kitchin", -20, 123, 4},
    {"g0516sc_danro", -3, 113, 4},    {"g0517sc_house_af", -16, 149, 6},   {"g0318sc_kitchin", -16, 149, 6},
    {"g0519sc_kitchin", -16, 149, 6}, {"g0520sc_memori", -16, 149, 6},
};

// Scenes from earlier stages come back here with a spot of their own. g0209sc_tanasita is at (-11,
// 21) with picture 6 in stage 2, but at (0, -57) with picture 1 here, so a lookup by name has to
// stay within one stage's table.
constexpr scene_entry scenes_stage6[] = {
    {"g0601sc_miorosi", 72, -98, 6}, {"g0602sc_start", 72, -98, 6},  {"g0603sc_bin", -70, -53, 6},
    {"g0604sc_obje", -6, -75, 6},    {"g0605sc_naibu", -11, -65, 4}, {"g0606sc_switch", 0, -57, 1},
    {"g0209sc_tanasita", 0, -57, 1}, {"g0607sc_fue", 0, -57, 1},     {"g0310sc_nagasi", 0, -57, 1},
    {"g0608sc_mejya", 0, -57, 1},    {"g0417sc_hiroba", 0, -57, 1},  {"g0412sc_chiritori", 0, -57, 1},
    {"g0609sc_car1", 0, -57, 1},     {"g0610sc_car2", 0, -57, 1},    {"g0512sc_house", 0, -57, 1},
    {"g0514sc_room2", 0, -57, 1},    {"g0611sc_table", 0, -57, 1},
};

// The combination rules hold in every stage; each pair is listed with the stage it is found in.
constexpr const char* combinations_stage1[] = {
    "g0110it_driver_ab,g0111it_driver_bb,g0102it_driver_cb",
};
// The two rules form a chain: the first two pieces give g0209it_fue_halfb, which is an ingredient
// of the second rule. The third piece therefore fits only after the first two have been joined.
constexpr const char* combinations_stage2[] = {
    "g0212it_fue_ab,g0209it_fue_bb,g0209it_fue_halfb",
    "g0209it_fue_halfb,g0214it_fue_cb,g0216it_fue_fullb",
};
// The first rule's result, g0302it_strow2b, is needed by the third; the second rule stands alone.
constexpr const char* combinations_stage3[] = {
    "g0308it_hasamib,g0302it_strowb,g0302it_strow2b",
    "g0309it_mejyab,g0304it_senb,g0310it_mejya2b",
    "g0308it_gomb,g0302it_strow2b,g0303it_blunkob",
};
constexpr const char* combinations_stage4[] = {
    "g0402it_brushab,g0405it_brushbb,g0405it_brushabb",
};
// Two results differ from an ingredient in the number alone: g0504it_batchb becomes
// g0506it_batchb, and g0503it_pachinkob becomes g0512it_pachinkob. Icons must be compared by their
// whole name.
constexpr const char* combinations_stage5[] = {
    "g0502it_nipperb,g0507it_keyb,g0513it_key2b",
    "g0503it_boub,g0504it_batchb,g0506it_batchb",
    "g0503it_pachinkob,g0508it_gumb,g0512it_pachinkob",
};

}  // namespace

// The position of a row is its stage number, so rows must not be reordered. A row too many does
// not compile, but one too few would leave an entry of null pointers at the end. Stages 0, 1 and 6
// have no resume method, so callers must test that pointer. The spans refer to the constant arrays
// above, which live as long as the program, and {} gives an empty list of rules.
const std::array<stage_entry, stage_count> stage_table::entries{{
    {&main_object::ev0, title_event_names, &main_object::new_start_title, nullptr, scenes_stage0, {}},
    {&main_object::ev1, stage1_event_names, &main_object::new_start_stage1, nullptr, scenes_stage1,
     combinations_stage1},
    {&main_object::ev2, stage2_event_names, &main_object::new_start_stage2, &main_object::resume_stage2, scenes_stage2,
     combinations_stage2},
    {&main_object::ev3, stage3_event_names, &main_object::new_start_stage3, &main_object::resume_stage3, scenes_stage3,
     combinations_stage3},
    {&main_object::ev4, stage4_event_names, &main_object::new_start_stage4, &main_object::resume_stage4, scenes_stage4,
     combinations_stage4},
    {&main_object::ev5, stage5_event_names, &main_object::new_start_stage5, &main_object::resume_stage5, scenes_stage5,
     combinations_stage5},
    {&main_object::ev6, stage6_event_names, &main_object::new_start_stage6, nullptr, scenes_stage6, {}},
}};

// A number outside the table makes at() throw std::out_of_range. That covers negatives too, since
// -1 becomes the largest std::size_t.
const stage_entry& stage_at(int stage) { return stage_table::entries.at(static_cast<std::size_t>(stage)); }

std::vector<std::string> event_names(int stage) { return stage_at(stage).event_names(); }

// The upper bound is exclusive: stage_count itself is not a stage. Saved stage numbers and those
// read from digits both pass through here before they are used.
bool is_stage(int stage) { return stage >= 0 && stage < stage_count; }

// One digit is padded to two: 3 gives "scenes03_01", while 12 would give "scenes12_01".
std::string stage_file_name(int stage) {
    const std::string digits = std::to_string(stage);
    return "scenes" + std::string(digits.size() < 2 ? 1 : 0, '0') + digits + "_01";
}

// Takes the two-digit form that stage_file_name writes: "03" gives 3. "3" fails on length, "3a"
// because parsing stops before the end, and "99" because there is no such stage.
std::optional<int> stage_from_digits(const std::string& digits) {
    int stage = -1;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), stage);
    if (digits.size() != 2 || ec != std::errc{} || p != digits.data() + digits.size() || !is_stage(stage))
        return std::nullopt;
    return stage;
}

}  // namespace game
