// The player's save folder in the window: SDL's preference folder for the game, and the one move
// of what an earlier version kept one folder deeper (<save folder>/hopebox/).
#pragma once

#include <filesystem>
#include <string>

namespace app {

// The save folder, created when missing: ~/.local/share/hopebox/ on Linux (XDG_DATA_HOME first),
// %APPDATA%\hopebox\ on Windows, ~/Library/Application Support/hopebox/ on macOS. The working
// folder when SDL has none to offer.
std::filesystem::path default_store_folder();

// Earlier versions kept the store, the log and the screenshots in <folder>/hopebox/. Moves each
// of them up into folder unless folder already has one of that name (then the old one stays
// where it is, untouched), and removes the old folder once it is empty. Returns one line for
// the log saying what it did, or an empty text when there was nothing to move.
std::string move_old_store_folder(const std::filesystem::path& folder);

}  // namespace app
