// Names of the system objects that every stage provides and the code looks up.
#pragma once

namespace game::names {

inline constexpr const char* script_object = "g0000et_script_object";
inline constexpr const char* itembox = "g0000et_itembox";
inline constexpr const char* map = "g0000et_map";
inline constexpr const char* map_marker = "g0000et_map_ch";
inline constexpr const char* mess = "g0000et_mess";
inline constexpr const char* no_operate = "g0000et_no_operate";
inline constexpr const char* fade = "g0000et_fade";
inline constexpr const char* mess_but = "g0000et_mess_but";
inline constexpr const char* yes_home = "g0000et_yajirusi_yes_home";
inline constexpr const char* yes_bed = "g0000et_yajirusi_yes_bed";
inline constexpr const char* yes_save = "g0000et_yajirusi_yes_save";
inline constexpr const char* yes_delete = "g0000et_yajirusi_yes_delete";
inline constexpr const char* canvas = "Canvas";

// The folder of picture resources; a picture name is one segment below it.
inline constexpr const char* picture_folder = "pict_binary/";

// Shown while a stage is being left or entered: 16 spaces, the word, six full stops.
inline constexpr const char* loading_text = "                Loading......";

}  // namespace game::names
