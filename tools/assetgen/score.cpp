/*
 * Reads score text line by line into clips of voices and timed notes. A "clip" line closes the
 * clip before it and opens a new one, and the lines after it set its options, declare voices or
 * add notes to a voice declared earlier. Each voice has its own position and last note length,
 * which carry over from one of its lines to the next. Any problem throws a score_error with the
 * file and line. Reading a folder merges the clips of its files by name.
 */
#include "score.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "file_text.hpp"
#include "hints.hpp"

namespace game::assetgen {

namespace {

// The words are views into the line, valid only as long as its text is. None is ever empty, which
// parse_score relies on when it looks at a word's last character.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

// A comment runs from a "#" that begins a word ("F#4" is a note) to the end of the line.
std::string_view without_comment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// Turns words into checked values and knows where to report a failure. parse_score advances line
// as it reads; file is a reference and must outlive the reader.
struct reader {
    const std::string& file;
    int line = 0;

    [[noreturn]] void fail(const std::string& problem) const { throw score_error(file, line, problem); }

    double number(std::string_view text, const char* what) const {
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole word has to be used up, so "12x" fails instead of reading as 12.
        if (ec != std::errc{} || end != text.data() + text.size())
            fail(std::string(what) + " \"" + std::string(text) + "\" is not a number");
        return value;
    }

    int whole(std::string_view text, const char* what, int low, int high) const {
        double value = number(text, what);
        // Comparing with the floor rejects fractions, and also "nan", which from_chars accepts and
        // which differs from itself.
        if (value != std::floor(value) || value < low || value > high)
            fail(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high));
        return static_cast<int>(value);
    }

    // "2", "0.5" or "1/3" beats.
    double beats(std::string_view text) const {
        auto slash = text.find('/');
        double value = slash == std::string_view::npos
                           ? number(text, "length")
                           : number(text.substr(0, slash), "length") / number(text.substr(slash + 1), "length");
        // Written as a negation so that NaN from "0/0" fails too; "1/0" is infinite and fails the
        // upper limit.
        if (!(value > 0) || value > 1000) fail("length \"" + std::string(text) + "\" must be above 0 beats");
        return value;
    }

    // "C5", "F#4", "Bb3" or a note number, as a MIDI key.
    int key(std::string_view text) const {
        if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])))
            return whole(text, "note number", 0, 127);
        auto hz = parse_note(text);
        if (!hz) fail("\"" + std::string(text) + "\" is no note");
        // Twelve keys to the octave with 440 Hz at key 69: 523.25 Hz is three semitones higher and
        // gives 72. Rounding absorbs the error of the logarithm.
        int k = static_cast<int>(std::lround(69 + 12 * std::log2(*hz / 440.0)));
        if (k < 0 || k > 127) fail("note \"" + std::string(text) + "\" is out of range");
        return k;
    }
};

// Expects the whole line's words, with the name second. Fields come in any order, missing ones
// keep their defaults, and a repeated one takes its last value.
score_voice parse_voice(const std::vector<std::string_view>& w, const reader& r) {
    if (w.size() < 2) r.fail("a voice needs a name");
    score_voice v;
    v.name = w[1];
    for (std::size_t i = 2; i < w.size(); ++i) {
        auto field = w[i];
        if (field == "drums") {
            v.drums = true;
            continue;
        }
        if (i + 1 >= w.size()) r.fail("voice field \"" + std::string(field) + "\" needs a value");
        // Steps over the value as well, so the loop resumes at the next field name.
        auto value = w[++i];
        if (field == "program") v.program = r.whole(value, "program", 0, 127);
        else if (field == "velocity") v.velocity = r.whole(value, "velocity", 1, 127);
        else if (field == "reverb") v.reverb = r.whole(value, "reverb", 0, 127);
        else if (field == "gate") {
            v.gate = r.number(value, "gate");
            if (!(v.gate > 0 && v.gate <= 1)) r.fail("gate must be above 0 and at most 1");
        } else if (field == "bend") {
            v.bend = r.number(value, "bend");
            if (std::abs(v.bend) > 12) r.fail("bend must be within 12 semitones");
        } else r.fail("unknown voice field \"" + std::string(field) + "\"");
    }
    return v;
}

// "C5", "C5:2", "C4+E4+G4:1/2", "r:1", "38@100"; a token without a length keeps the last one.
void parse_notes(score_clip& clip, int voice, double& cursor, double& length, std::string_view text, const reader& r) {
    for (auto token : words(text)) {
        if (token == "|") continue;
        int velocity = clip.voices[static_cast<std::size_t>(voice)].velocity;
        // Velocity is cut off first, so it has to come last: "C5:2@100" works, "C5@100:2" does
        // not. It holds for this token only, unlike a length.
        if (auto at = token.find('@'); at != std::string_view::npos) {
            velocity = r.whole(token.substr(at + 1), "velocity", 1, 127);
            token = token.substr(0, at);
        }
        if (auto colon = token.find(':'); colon != std::string_view::npos) {
            length = r.beats(token.substr(colon + 1));
            token = token.substr(0, colon);
        }
        // A rest adds no note but still sets the length and moves the cursor.
        if (token != "r") {
            std::size_t from = 0;
            for (;;) {
                auto plus = token.find('+', from);
                // For the last note plus is npos, and the huge count that results is cut by substr
                // to the end of the token.
                clip.notes.push_back({voice, r.key(token.substr(from, plus - from)), velocity, cursor, length});
                if (plus == std::string_view::npos) break;
                from = plus + 1;
            }
        }
        cursor += length;
    }
}

}  // namespace

std::vector<score_clip> parse_score(std::string_view text, const std::string& file) {
    std::vector<score_clip> clips;
    std::map<std::string, std::pair<double, double>> cursors;  // per voice: position, last length
    reader r{file};
    std::istringstream lines{std::string(text)};
    std::string raw;
    // Completes the clip being read: it must have notes, and it lasts until the furthest cursor,
    // rests included. Voices ending at 8 and 6.5 make 8 beats.
    auto finish = [&] {
        if (clips.empty()) return;
        auto& c = clips.back();
        if (c.notes.empty()) throw score_error(file, r.line, "clip \"" + c.name + "\" has no notes");
        for (auto& [name, at] : cursors) c.beats = std::max(c.beats, at.first);
    };
    while (std::getline(lines, raw)) {
        ++r.line;
        std::string_view line = raw;
        line = without_comment(line);
        auto w = words(line);
        if (w.empty()) continue;
        if (w[0] == "clip") {
            // Has to come before the new clip is added and the cursors are cleared, since it reads
            // both.
            finish();
            if (w.size() != 2) r.fail("a clip needs one name");
            clips.emplace_back();
            clips.back().name = w[1];
            clips.back().file = file;
            cursors.clear();
        } else if (clips.empty()) {
            r.fail("\"" + std::string(w[0]) + "\" before the first clip");
        }
        auto& c = clips.back();
        // Keeps the raw line with any trailing comment, so editing that comment changes the
        // source; blank lines and lines holding only a comment never get here.
        c.source += raw + "\n";
        if (w[0] == "clip") continue;
        if (w[0].back() == ':') {
            std::string name(w[0].substr(0, w[0].size() - 1));
            auto v =
                std::find_if(c.voices.begin(), c.voices.end(), [&](const score_voice& x) { return x.name == name; });
            if (v == c.voices.end()) r.fail("no voice \"" + name + "\" in clip \"" + c.name + "\"");
            // A voice's first line starts at beat 0 with a length of one beat.
            auto& [cursor, length] = cursors.try_emplace(name, 0.0, 1.0).first->second;
            // Notes refer to their voice by index, which stays valid because voices are only ever
            // appended.
            parse_notes(c, static_cast<int>(v - c.voices.begin()), cursor, length, line.substr(line.find(':') + 1), r);
        } else if (w[0] == "voice") {
            auto v = parse_voice(w, r);
            if (std::any_of(c.voices.begin(), c.voices.end(), [&](const score_voice& x) { return x.name == v.name; }))
                r.fail("voice \"" + v.name + "\" written twice");
            if (c.voices.size() >= 15) r.fail("a clip has at most 15 voices");
            c.voices.push_back(v);
        } else if (w[0] == "tempo" && w.size() == 2) {
            c.tempo = r.number(w[1], "tempo");
            // The negated form also turns away NaN, which fails every comparison.
            if (!(c.tempo >= 20 && c.tempo <= 400)) r.fail("tempo must be from 20 to 400");
        } else if (w[0] == "seconds" && w.size() == 2) {
            c.seconds = r.number(w[1], "seconds");
            if (!(c.seconds > 0 && c.seconds <= 300)) r.fail("seconds must be above 0 and at most 300");
        } else if (w[0] == "loop" && w.size() == 1) {
            c.loop = true;
        } else if (w[0] == "music" && w.size() == 1) {
            c.music = true;
        } else {
            r.fail("cannot read \"" + std::string(line) + "\"");
        }
    }
    // No "clip" line follows the last clip, so it is completed here.
    finish();
    return clips;
}

score_clips read_scores(const std::filesystem::path& dir) {
    score_clips out;
    if (!std::filesystem::is_directory(dir)) return out;
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the result, and which of two duplicates is
    // reported, the same on every run.
    std::sort(files.begin(), files.end());
    for (auto& path : files) {
        for (auto& clip : parse_score(file_text(path).value_or(""), path.filename().string())) {
            // Names must be unique across the folder. This also catches a repeat within one file,
            // which parse_score lets through.
            if (out.contains(clip.name))
                throw score_error(clip.file, 0, "clip \"" + clip.name + "\" is also written in " + out[clip.name].file);
            out[clip.name] = std::move(clip);
        }
    }
    return out;
}

}  // namespace game::assetgen
