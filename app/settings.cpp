/*
 * Turns the program's arguments into one settings value through a single table of rules, which
 * pairs a flag's help entry with the function that checks and stores its value. parse_settings
 * walks the arguments from left to right, finds each rule with rule_for and applies it, then
 * checks the combinations once all flags are known. setting_docs and help_text read the same
 * table, so a flag added there is parsed and documented together. A refusal leaves as a
 * usage_error, and the caller then gets no settings at all.
 */
#include "settings.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>

#include "game/stages.hpp"

namespace app {
namespace {

// The refusal message of --progress prints this constant, but the help line in rules spells out 0
// to 12 and has to be changed with it.
constexpr int highest_progress = 12;   // two steps for each of the six stages
constexpr double longest_splash = 60;  // seconds; longer would only look like a hang

// Accepts the text only when from_chars uses all of it: "12" gives 12, while "12px" stops at the p
// and is refused. Empty text, a leading space or plus sign and a value too large for T are refused
// too. The flag serves only the message.
template <class T>
T number(const std::string& flag, const std::string& text) {
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || p != text.data() + text.size())
        throw usage_error(flag + " needs a number, not \"" + text + "\"");
    return v;
}

// Splits at the first x, so 540x960 gives 540 and 960, while 540x960x2 fails because number
// refuses the remainder 960x2. A missing half is empty text and fails there as well.
engine::pixel_size display(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) throw usage_error("--display needs WIDTHxHEIGHT, not \"" + text + "\"");
    engine::pixel_size s{number<int>("--display", text.substr(0, x)), number<int>("--display", text.substr(x + 1))};
    if (s.width <= 0 || s.height <= 0) throw usage_error("--display needs a positive size");
    return s;
}

// The text is read in base ten, so 06 and 6 name the same stage.
int stage(const std::string& text) {
    int st = number<int>("--stage", text);
    if (!game::is_stage(st)) throw usage_error("--stage takes 00 to 06, not \"" + text + "\"");
    return st;
}

int progress(const std::string& text) {
    int p = number<int>("--progress", text);
    if (p < 0 || p > highest_progress)
        throw usage_error("--progress takes 0 to " + std::to_string(highest_progress) + ", not \"" + text + "\"");
    return p;
}

// "PHASE,CARDS": stage 6's phase 0 to 4 and its six cards, each 1 when taken, as "1,010000".
std::array<int, 7> stage6_visit(const std::string& text) {
    auto fail = [&] {
        return usage_error(
            "--stage6-visit takes a phase 0 to 4, a comma and six card marks 0 or 1 (as 2,110000), not \"" + text +
            "\"");
    };
    // The length is tested first, which makes the fixed positions valid: text[0] is the phase,
    // text[1] the comma and text[2] to text[7] the cards.
    if (text.size() != 8 || text[0] < '0' || text[0] > '4' || text[1] != ',') throw fail();
    // The cards fill slots 0 to 5 and the phase goes last, unlike in the text: 2,110000 becomes 1,
    // 1, 0, 0, 0, 0, 2.
    std::array<int, 7> kept{};
    for (std::size_t m = 0; m < 6; ++m) {
        char c = text[2 + m];
        if (c != '0' && c != '1') throw fail();
        kept[m] = c - '0';
    }
    kept[6] = text[0] - '0';
    return kept;
}

double splash(const std::string& text) {
    double s = number<double>("--splash", text);
    // from_chars reads "nan" and "inf" as numbers; neither is a time.
    if (!std::isfinite(s) || s < 0 || s > longest_splash)
        throw usage_error("--splash takes 0 to " + std::to_string(static_cast<int>(longest_splash)) +
                          " seconds, not \"" + text + "\"");
    return s;
}

long explore_budget(const std::string& text) {
    long n = number<long>("--explore-budget", text);
    if (n < 1) throw usage_error("--explore-budget needs at least one state, not \"" + text + "\"");
    return n;
}

// The n <= 0 test alone would let inf through, and nan too, since an ordered comparison with nan
// is false.
double explore_seconds(const std::string& text) {
    double n = number<double>("--explore-seconds", text);
    if (!std::isfinite(n) || n <= 0) throw usage_error("--explore-seconds needs a positive time, not \"" + text + "\"");
    return n;
}

// doc.value steers the parser as well as the help: when it is nullptr, no further argument is
// consumed. apply throws usage_error before it changes a field.
struct setting_rule {
    setting_doc doc;
    std::function<void(settings&, const std::string&)> apply;  // the value is empty for a switch
};

// Built on the first call and kept until the program ends, so rule_for can hand out pointers into
// it. The order of the rows is the order of the help. A rule checks only its own value; what
// depends on a second flag waits for the end of parse_settings, so flags may come in any order.
const std::vector<setting_rule>& rules() {
    static const std::vector<setting_rule> table = {
        {{"--headless", nullptr, "run a play script without a window (with --script)"},
         [](settings& s, const std::string&) { s.headless = true; }},
        {{"--script", "FILE", "the play script that --headless runs"},
         [](settings& s, const std::string& v) { s.script = v; }},
        {{"--explore", nullptr,
          "try every order of taps in the stage of --stage, without a window, and print its dead ends"},
         [](settings& s, const std::string&) { s.explore = true; }},
        {{"--explore-budget", "STATES", "stop --explore once it has found that many states (a quick check)"},
         [](settings& s, const std::string& v) { s.explore_budget = explore_budget(v); }},
        {{"--explore-seconds", "SECONDS", "stop --explore after that long; what it found so far is reported"},
         [](settings& s, const std::string& v) { s.explore_seconds = explore_seconds(v); }},
        {{"--explore-by-forks", nullptr,
          "let --explore try each action in a copy of the process, not in place: slower, to check the faster way"},
         [](settings& s, const std::string&) { s.explore_by_forks = true; }},
        {{"--explore-exact", nullptr,
          "let --explore tell apart every state it folds (a lock set wrong, a scene, a selection): far slower, to "
          "check the folded search"},
         [](settings& s, const std::string&) { s.explore_exact = true; }},
        {{"--data-dir", "DIR",
          "folder of the save, the language and the review flag (default: the save folder "
          "in the window, a fresh scratch folder for each headless run)"},
         [](settings& s, const std::string& v) { s.data_dir = v; }},
        {{"--system-language", "NAME",
          "pretend the system language is NAME (Japanese, English, ChineseTraditional, ...)"},
         [](settings& s, const std::string& v) { s.system_language = v; }},
        {{"--platform", "NAME", "pretend to be android, ios or other"},
         [](settings& s, const std::string& v) {
             // The name is checked before the call, so parse_platform gets only one of these three
             // from here.
             if (v != "android" && v != "ios" && v != "other")
                 throw usage_error("--platform takes android, ios or other, not \"" + v + "\"");
             s.platform = engine::parse_platform(v);
         }},
        {{"--display", "WxH", "the display size in pixels (the window's size; 540x960 in headless runs by default)"},
         [](settings& s, const std::string& v) { s.display = display(v); }},
        {{"--stage", "NN", "start in stage NN (00 to 06) instead of the title, as a stage change to it would"},
         [](settings& s, const std::string& v) { s.stage = stage(v); }},
        {{"--progress", "N", "the progress carried into that stage (0 to 12)"},
         [](settings& s, const std::string& v) { s.progress = progress(v); }},
        {{"--stage6-visit", "PHASE,CARDS",
          "start as a later visit to stage 6 left it: its phase (1 bridges gone, 2 smaller, 3 switch pressed, "
          "4 normal size) and which of its six cards were taken, as 2,110000"},
         [](settings& s, const std::string& v) { s.stage6_visit = stage6_visit(v); }},
        {{"--splash", "SECONDS", "how long the start-up splash screen stands (0 to 60)"},
         [](settings& s, const std::string& v) { s.splash_seconds = splash(v); }},
        {{"--screenshots", "DIR", "folder for F12's screenshots and a play script's relative screenshot names"},
         [](settings& s, const std::string& v) { s.screenshots = v; }},
        {{"--stages", "DIR", "stage files from DIR instead of the game's (tests, trying changes)"},
         [](settings& s, const std::string& v) { s.stages = v; }},
        {{"--log", "FILE",
          "append the game's log to FILE (else the window starts hopebox.log in the save folder afresh)"},
         [](settings& s, const std::string& v) { s.log_file = v; }},
        {{"--log-stderr", nullptr, "also write the log to standard error"},
         [](settings& s, const std::string&) { s.log_stderr = true; }},
        {{"--write-icon", "FILE", "write the game's icon as a PNG file and exit"},
         [](settings& s, const std::string& v) {
             // The icon, help and version rules share this one field, so the last of them on the
             // command line decides.
             s.what = request::write_icon;
             s.icon_file = v;
         }},
        {{"--help", nullptr, "print these settings and exit (also -h)"},
         [](settings& s, const std::string&) { s.what = request::help; }},
        {{"--version", nullptr, "print the version and exit"},
         [](settings& s, const std::string&) { s.what = request::version; }},
    };
    return table;
}

// -h becomes --help before the search and needs no row of its own. Whole texts are compared, so
// --explore does not match --explore-budget and a shortened flag finds nothing. An unknown flag
// gives nullptr, which parse_settings turns into the error.
const setting_rule* rule_for(const std::string& flag) {
    const std::string name = flag == "-h" ? "--help" : flag;
    for (auto& r : rules())
        if (name == r.doc.flag) return &r;
    return nullptr;
}

}  // namespace

const std::vector<setting_doc>& setting_docs() {
    // The lambda runs once. Copying a doc copies three pointers to string literals, which last as
    // long as the program.
    static const std::vector<setting_doc> docs = [] {
        std::vector<setting_doc> d;
        for (auto& r : rules()) d.push_back(r.doc);
        return d;
    }();
    return docs;
}

std::string help_text() {
    std::string text =
        "usage: hopebox [settings]                           the game in a window\n"
        "       hopebox --headless --script FILE [settings]  a play script, without a window\n"
        "       hopebox --explore --stage NN [settings]      every order of taps in one stage\n\n"
        "settings:\n";
    for (auto& d : setting_docs()) {
        // A switch has nullptr as its value, and a std::string must not be built from that, hence
        // the test.
        std::string left = std::string("  ") + d.flag + (d.value ? std::string(" ") + d.value : "");
        // Meanings start after 26 characters. The entry for --explore-budget STATES has 25 with
        // its indent and gets one space; --explore-seconds SECONDS has 27, so its meaning moves to
        // a new line indented by 26.
        if (left.size() < 26) left.resize(26, ' ');
        else left += "\n" + std::string(26, ' ');
        text += left + d.meaning + "\n";
    }
    return text;
}

std::string version_text() { return std::string("hopebox ") + HOPEBOX_VERSION + "\n"; }

// A setting given twice keeps its last value, because its rule overwrites the field. Errors
// surface in argument order, so an unknown flag is reported even when --help follows it.
settings parse_settings(const std::vector<std::string>& args) {
    settings s;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const setting_rule* r = rule_for(a);
        if (!r) throw usage_error("unknown setting " + a);
        std::string value;
        if (r->doc.value) {
            if (i + 1 >= args.size()) throw usage_error(a + " needs " + r->doc.value);
            // Takes the next argument whatever it looks like and steps past it: in --script
            // --headless the file name becomes --headless, and headless stays false.
            value = args[++i];
        }
        r->apply(s, value);
    }
    // Requests that answer and exit skip the combination checks, so --headless --help prints the
    // help although no script is named.
    if (s.what != request::play) return s;
    if (s.headless && s.script.empty()) throw usage_error("--headless needs --script FILE");
    if (!s.script.empty() && !s.headless) throw usage_error("--script runs headless: add --headless");
    if (s.explore && s.headless) throw usage_error("--explore runs without a play script: drop --headless");
    if (s.explore_budget && !s.explore) throw usage_error("--explore-budget belongs to --explore");
    if (s.explore_seconds && !s.explore) throw usage_error("--explore-seconds belongs to --explore");
    // Optional fields are tested for presence, not for their value, so --stage 00 counts as a
    // stage although its number is 0.
    if (s.stage6_visit && !s.stage) throw usage_error("--stage6-visit belongs to --stage");
    if (s.explore_by_forks && !s.explore) throw usage_error("--explore-by-forks belongs to --explore");
    if (s.explore_exact && !s.explore) throw usage_error("--explore-exact belongs to --explore");
    return s;
}

}  // namespace app
