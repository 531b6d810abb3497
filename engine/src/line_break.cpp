#include "engine/line_break.hpp"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::size_t code_point_length(unsigned char lead) {
    if (lead >= 0xf0) return 4;
    if (lead >= 0xe0) return 3;
    if (lead >= 0xc0) return 2;
    return 1;
}

bool is_space(std::string_view c) { return c == " " || c == "\u3000"; }

bool is_ascii_word_char(std::string_view c) {
    return c.size() == 1 && static_cast<unsigned char>(c[0]) > 0x20 && static_cast<unsigned char>(c[0]) < 0x7f;
}

// Marks that must not begin a line: they belong to what comes before them.
bool closes(std::string_view c) {
    static constexpr std::string_view marks[] = {
        "、", "。", "，", "．", "！", "？", "：", "；", "）", "」", "』", "】", "〕", "〉", "》", "”",  "’",  "ー",
        "…",  "‥",  "々", "〜", "～", "・", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ァ", "ィ",
        "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ", "!",  "?",  ".",  ",",  ":",  ";",  ")",  "]"};
    return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}

// Marks that must not end a line: they belong to what follows them.
bool opens(std::string_view c) {
    static constexpr std::string_view marks[] = {"（", "「", "『", "【", "〔", "〈", "《", "“", "‘", "(", "["};
    return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}

// The pieces a line is built of: a space, a word of ASCII letters, or one other character,
// with closing marks joined to the piece before and opening marks to the piece after.
struct piece {
    std::string text;
    bool space = false;
    int characters = 0;  // letters that count towards a line's content (marks do not)
};

std::vector<piece> pieces_of(std::string_view line) {
    std::vector<std::string_view> chars;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = std::min(code_point_length(static_cast<unsigned char>(line[i])), line.size() - i);
        chars.push_back(line.substr(i, n));
        i += n;
    }
    std::vector<piece> out;
    bool pending_open = false;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        std::string_view c = chars[i];
        if (is_space(c)) {
            out.push_back({std::string(c), true, 0});
            pending_open = false;
            continue;
        }
        const bool mark = closes(c) || opens(c);
        const bool joins_word =
            is_ascii_word_char(c) && !mark && !out.empty() && !out.back().space &&
            is_ascii_word_char(std::string_view(out.back().text).substr(out.back().text.size() - 1));
        if (!out.empty() && !out.back().space && (closes(c) || pending_open || joins_word)) {
            out.back().text += c;
            if (!mark) ++out.back().characters;
        } else {
            out.push_back({std::string(c), false, mark ? 0 : 1});
        }
        pending_open = opens(c);
    }
    return out;
}

// One paragraph (no line breaks in it) wrapped into lines.
std::vector<std::string> wrap(std::string_view para, float width, const text_measure& measure) {
    const std::vector<piece> ps = pieces_of(para);
    std::size_t lead = 0;
    while (lead < ps.size() && ps[lead].space) ++lead;
    std::string head;  // the paragraph's own leading spaces
    for (std::size_t i = 0; i < lead; ++i) head += ps[i].text;
    // A one-space indent is the texts' own style, kept on every line; wider ones centre a line
    // by hand and are not repeated.
    const std::string indent = lead == 1 ? head : "";

    // A line is the pieces [from, to) without the spaces at its ends, after its indent.
    struct range {
        std::size_t from, to;
    };
    auto text_of = [&](std::size_t line, range r) {
        while (r.from < r.to && ps[r.from].space) ++r.from;
        while (r.to > r.from && ps[r.to - 1].space) --r.to;
        std::string s = line == 0 ? head : indent;
        for (std::size_t i = r.from; i < r.to; ++i) s += ps[i].text;
        return s;
    };
    auto greedy = [&](float w) {
        std::vector<range> lines{{lead, lead}};
        for (std::size_t i = lead; i < ps.size(); ++i) {
            range& r = lines.back();
            const bool empty = text_of(lines.size() - 1, r).size() <= (lines.size() == 1 ? head : indent).size();
            if (empty || ps[i].space || measure(text_of(lines.size() - 1, {r.from, i + 1})) <= w) {
                r.to = i + 1;
                continue;
            }
            lines.push_back({i, i + 1});
        }
        return lines;
    };
    std::vector<range> lines = greedy(width);
    // Lines of even length: the narrowest width that needs no more lines than the full one.
    // A short last line under a long one reads as a leftover.
    if (lines.size() > 1) {
        float lo = 0, hi = width;
        for (int step = 0; step < 12 && hi - lo > 1; ++step) {
            const float mid = (lo + hi) / 2;
            (greedy(mid).size() <= lines.size() ? hi : lo) = mid;
        }
        lines = greedy(hi);
    }

    // A last line of one character still (a long word above it) takes a piece along.
    auto content = [&](range r) {
        int n = 0;
        for (std::size_t i = r.from; i < r.to; ++i) n += ps[i].characters;
        return n;
    };
    if (lines.size() >= 2 && content(lines.back()) <= 1) {
        range& above = lines[lines.size() - 2];
        std::size_t last = above.to;
        while (last > above.from && ps[last - 1].space) --last;
        // Only when the line above keeps more than one character itself.
        if (last > above.from && content({above.from, last - 1}) >= 2) {
            above.to = last - 1;
            lines.back().from = last - 1;
        }
    }

    std::vector<std::string> out;
    for (std::size_t k = 0; k < lines.size(); ++k) out.push_back(text_of(k, lines[k]));
    return out;
}

}  // namespace

std::string break_lines(std::string_view text, float width, const text_measure& measure) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view para =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const auto lines =
            width > 0 && !para.empty() ? wrap(para, width, measure) : std::vector<std::string>{std::string(para)};
        for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace engine
