// Scores: the game's music and sounds written as note lists (data/scores/*.txt, described in
// data/scores/README.md), read into clips of timed notes for the sound font renderer.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game::assetgen {

// A score that cannot be read: names the file, the line and what is wrong.
class score_error : public std::runtime_error {
public:
    score_error(const std::string& file, int line, const std::string& problem)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + problem) {}
};

// One instrument of a clip: a General MIDI program (or the percussion kit) and how it plays.
struct score_voice {
    std::string name;
    int program = 0;     // General MIDI program, 0-based (0 piano, 13 xylophone)
    bool drums = false;  // the percussion kit: a note number picks the instrument
    int velocity = 80;   // 1..127, for notes without their own
    int reverb = 20;     // reverb send, 0..127
    double gate = 0.95;  // the part of its length a note is held
    double bend = 0;     // semitones each note starts away from its pitch and glides back
};

struct score_note {
    int voice = 0;  // index into score_clip::voices
    int key = 60;   // MIDI note number
    int velocity = 80;
    double beat = 0;   // start, in beats from the clip's start
    double beats = 1;  // length
};

struct score_clip {
    std::string name;
    std::string file;    // where it was written, for messages
    std::string source;  // its lines as written: what the rendered clip depends on
    double tempo = 120;  // beats a minute
    bool loop = false;   // joins its end to its start; lasts exactly its beats
    bool music = false;  // levelled as music, not as an effect
    double seconds = 0;  // when set, the clip is cut (and faded) to this length
    std::vector<score_voice> voices;
    std::vector<score_note> notes;

    double beats = 0;  // its length: the longest voice, rests included

    double seconds_per_beat() const { return 60.0 / tempo; }
};

using score_clips = std::map<std::string, score_clip, std::less<>>;

// The clips of one score file's text; file is used in messages.
std::vector<score_clip> parse_score(std::string_view text, const std::string& file);

// Every *.txt in the folder; a clip written twice is an error. A missing folder holds none.
score_clips read_scores(const std::filesystem::path& dir);

}  // namespace game::assetgen
