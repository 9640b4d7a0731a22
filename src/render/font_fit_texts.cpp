// The lines of the fixed-size pass, built once per layout and text settings.
#include "render/font_fit_texts.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <new>

#include "model/tree_box.h"
#include "render/box_text.h"

namespace quorvel::render {

bool shows_birth(const model::ChartState& st) { return st.lieu == 1 || st.daten == 1; }
bool shows_death(const model::ChartState& st) { return st.lieu_dece == 1 || st.dated == 1; }
bool shows_marriage(const model::ChartState& st) { return st.lieu_mariage == 1 || st.setmariage == 1; }
bool shows_spouse_birth(const model::ChartState& st) {
    return st.epoux == 1 && (st.daten_epoux != 0 || st.lieun_epoux != 0);
}
bool shows_spouse_death(const model::ChartState& st) {
    return st.epoux == 1 && (st.dated_epoux != 0 || st.lieud_epoux != 0);
}
// Measured on all the lines it writes, so that none runs out of its box.
bool makes_union_font(const model::ChartState& st) {
    return shows_marriage(st) || shows_spouse_birth(st) || shows_spouse_death(st);
}
int both_event_lines(const model::ChartState& st) { return shows_birth(st) && shows_death(st) ? 1 : 0; }
// With only the death lines shown the box painter needs it all the same.
bool makes_event_font(const model::ChartState& st) { return shows_birth(st) || shows_death(st); }

std::uint32_t PassLines::intern(std::u16string_view text) {
    if (!builder) builder = std::make_unique<Builder>();
    Builder& b = *builder;
    const auto found = b.ids.find(text);
    if (found != b.ids.end()) return found->second;
    if (b.room < text.size() + 1) {
        // Blocks from 1,024 units up to 65,536, twice the last each time: a piece of a few
        // distinct texts takes little memory to touch.
        const std::size_t block = std::size_t{1} << std::min<std::size_t>(10 + storage.size(), 16);
        const std::size_t units = std::max(block, text.size() + 1);
        storage.push_back(std::make_unique<char16_t[]>(units));
        b.free = storage.back().get();
        b.room = units;
    }
    std::memcpy(b.free, text.data(), text.size() * sizeof(char16_t));
    b.free[text.size()] = 0;
    const std::u16string_view kept(b.free, text.size());
    b.free += text.size() + 1;
    b.room -= text.size() + 1;
    const auto id = static_cast<std::uint32_t>(texts.size());
    texts.push_back(kept);
    b.ids.emplace(kept, id);
    return id;
}

void PassLines::add(const char16_t* text) {
    const std::u16string_view line(text, text_units(text));
    if (!line.empty()) lines.push_back(intern(line));
}

void PassLines::append(const PassLines& more) {
    constexpr std::uint32_t kNone = UINT32_MAX;
    std::vector<std::uint32_t> ids(more.texts.size(), kNone);
    for (const std::uint32_t line : more.lines) {
        std::uint32_t& id = ids[line];
        if (id == kNone) id = intern(more.texts[line]);
        lines.push_back(id);
    }
}

namespace {

const model::PersonRecord& copy_record(const model::ChartState& st, const model::TreeBox& box) {
    return st.persons_copy[box.person];
}

/// A partner's record in the person table; the blank record 0 for a slot naming no one.
const model::PersonRecord& partner_record(const model::ChartState& st, int person) {
    return st.persons[person > 0 && person <= st.copy_count ? person : 0];
}

struct LineBuffer {
    char16_t text[kBoxTextUnits];
};

LineBuffer name_text(const model::ChartState& st, const model::PersonRecord& p) {
    LineBuffer line;
    name_line(line.text, kBoxTextUnits, st.inverse_nom, st.setprenom, p, st.maj);
    return line;
}

LineBuffer birth_text(const model::ChartState& st, const model::PersonRecord& p) {
    LineBuffer line;
    event_line(line.text, kBoxTextUnits, st.daten, st.lieu, st.format_signe_naissance, st.typeformat, st.langue,
               p.birth_place, p.birth_date, st.maj);
    return line;
}

LineBuffer death_text(const model::ChartState& st, const model::PersonRecord& p) {
    LineBuffer line;
    event_line(line.text, kBoxTextUnits, st.dated, st.lieu_dece, st.format_signe_dece, st.typeformat, st.langue,
               p.death_place, p.death_date, st.maj);
    return line;
}

LineBuffer spouse_birth_text(const model::ChartState& st, const model::PersonRecord& p) {
    LineBuffer line;
    event_line(line.text, kBoxTextUnits, st.daten_epoux, st.lieun_epoux, st.format_signe_naissance, st.typeformat,
               st.langue, p.birth_place, p.birth_date, st.maj);
    return line;
}

LineBuffer spouse_death_text(const model::ChartState& st, const model::PersonRecord& p) {
    LineBuffer line;
    event_line(line.text, kBoxTextUnits, st.dated_epoux, st.lieud_epoux, st.format_signe_dece, st.typeformat,
               st.langue, p.death_place, p.death_date, st.maj);
    return line;
}

LineBuffer marriage_text(const model::ChartState& st, const model::PersonRecord& p, int k) {
    LineBuffer line;
    event_line(line.text, kBoxTextUnits, st.setmariage, st.lieu_mariage, st.format_signe_mariage, st.typeformat,
               st.langue, p.marriage_place[k], p.marriage_date[k], st.maj);
    return line;
}

/// The root box's record: descendant box 1, or ancestor box 1 in a chart without descendants.
const model::PersonRecord& root_record(const model::ChartState& st) {
    return st.desc_count > 0 ? copy_record(st, st.desc_boxes[1]) : copy_record(st, st.asc_boxes[1]);
}

// What the settings show of the lines the pass measures.
struct Shown {
    bool births, deaths, spouses, unions, marriages, spouse_births, spouse_deaths;
};

// The lines of one walk over the boxes, each stream a part of one font's lines.
enum Stream { kNames, kBirths, kDeaths, kSpouses, kUnions, kStreams };
struct Streams {
    std::array<PassLines, kStreams> lines;
    /// The first of the piece's boxes with the longest name label, as longest_name_box compares
    /// them, and its label length (-1: none).
    int longest_box = 0;
    int longest = -1;

    PassLines& operator[](Stream stream) { return lines[stream]; }
    const PassLines& operator[](Stream stream) const { return lines[stream]; }
    /// Adds the name line of box `box` (-k for ancestor box k), whose label is compared unless
    /// it is descendant box 1, the root, compared as ancestor box 1.
    void name(const model::ChartState& st, const model::PersonRecord& p, int box) {
        lines[kNames].add(name_text(st, p).text);
        if (box == 1) return;
        const int length = model::label_length(p, st.setprenom);
        if (length > longest) {
            longest = length;
            longest_box = box;
        }
    }
};

// A descendant box's lines: its name, birth and death; for each of its unions the partner's
// name, and the marriage line and the partner's birth and death lines.
void descendant_lines(const model::ChartState& st, const Shown& shown, int i, Streams& out) {
    const model::PersonRecord& p = copy_record(st, st.desc_boxes[i]);
    out.name(st, p, i);
    if (shown.births) out[kBirths].add(birth_text(st, p).text);
    if (shown.deaths) out[kDeaths].add(death_text(st, p).text);
    if (!shown.spouses && !shown.unions) return;
    for (int k = 0; k < p.union_count && k < model::kMaxUnions; ++k) {
        const model::PersonRecord& partner = partner_record(st, p.spouse[k]);
        if (shown.spouses) out[kSpouses].add(name_text(st, partner).text);
        if (!shown.unions) continue;
        if (shown.marriages) out[kUnions].add(marriage_text(st, p, k).text);
        if (shown.spouse_births) out[kUnions].add(spouse_birth_text(st, partner).text);
        if (shown.spouse_deaths) out[kUnions].add(spouse_death_text(st, partner).text);
    }
}

// An ancestor box's lines: from box 2 on (box 1 is the root, measured as a descendant) its name,
// birth and death; the marriage line of its parents' union when it is shown.
void ancestor_lines(const model::ChartState& st, const Shown& shown, int i, Streams& out) {
    const model::TreeBox& box = st.asc_boxes[i];
    if (i >= 2) {
        const model::PersonRecord& p = copy_record(st, box);
        out.name(st, p, -i);
        if (shown.births) out[kBirths].add(birth_text(st, p).text);
        if (shown.deaths) out[kDeaths].add(death_text(st, p).text);
    }
    if (!shown.unions || !shown.marriages || box.father <= 0 || box.mother <= 0) return;
    const model::PersonRecord& father = st.persons[st.asc_boxes[box.father].person];
    const int mother = st.asc_boxes[box.mother].person;
    for (int k = 0; k < model::kMaxUnions; ++k) {
        if (father.spouse[k] != mother) continue;
        if (father.marriage_date[k].year == 0 && father.marriage_place[k][0] == 0) continue;
        out[kUnions].add(marriage_text(st, father, k).text);
    }
}

// The lines of boxes 1 to count, built by pieces of boxes on every thread (the records are far
// apart in memory: a walk waits on them more than it works), each piece's texts made distinct
// on its own; in the order of the boxes.
template <class BoxLines>
std::vector<Streams> walk_boxes(int count, BoxLines box_lines) {
    constexpr int kPieceBoxes = 4096;
    const int pieces = std::max(1, (count + kPieceBoxes - 1) / kPieceBoxes);
    std::vector<Streams> out(static_cast<std::size_t>(pieces));
    std::atomic<bool> out_of_memory{false};
#pragma omp parallel for schedule(dynamic) if (pieces > 1)
    for (int piece = 0; piece < pieces; ++piece) {
        try {
            Streams& streams = out[static_cast<std::size_t>(piece)];
            const int last = std::min(count, (piece + 1) * kPieceBoxes);
            for (int i = piece * kPieceBoxes + 1; i <= last; ++i) box_lines(i, streams);
            for (PassLines& lines : streams.lines) lines.builder.reset();
        } catch (const std::bad_alloc&) {
            out_of_memory = true;
        }
    }
    if (out_of_memory) throw std::bad_alloc();
    return out;
}

}  // namespace

FixedFitInputs text_inputs(FixedFitInputs inputs) {
    inputs.measure_key = 0;
    inputs.text_width = 0;
    inputs.line_height = 0;
    inputs.lf_nom = inputs.lf_lieu = inputs.lf_epoux = platform::LogFont{};
    return inputs;
}

std::shared_ptr<FixedFitTexts> build_fixed_fit_texts(const model::ChartState& st, const FixedFitInputs& inputs) {
    auto texts = std::make_shared<FixedFitTexts>();
    texts->inputs = text_inputs(inputs);
    const bool events = makes_event_font(st);
    const Shown shown{events && shows_birth(st), events && shows_death(st), st.epoux == 1, makes_union_font(st),
                      shows_marriage(st), shows_spouse_birth(st), shows_spouse_death(st)};
    const std::vector<Streams> desc = walk_boxes(
        st.desc_count, [&](int i, Streams& out) { descendant_lines(st, shown, i, out); });
    const std::vector<Streams> asc = walk_boxes(
        st.asc_count, [&](int i, Streams& out) { ancestor_lines(st, shown, i, out); });
    // Each font's lines in the pass's order: the parts of the descendant boxes, then those of the
    // ancestor boxes; the event font has the births, then the deaths.
    auto part = [](PassLines& lines, const std::vector<Streams>& pieces, Stream stream) {
        std::size_t count = lines.lines.size();
        for (const Streams& piece : pieces) count += piece[stream].lines.size();
        lines.lines.reserve(count);
        for (const Streams& piece : pieces) lines.append(piece[stream]);
        lines.end_part();
    };

    PassLines& names = texts->fonts[kNameFont];
    // The box with the longest name label: the root unless a later box (descendants first) has a
    // longer one.
    int k = 1;
    int longest = model::label_length(copy_record(st, st.asc_boxes[1]), st.setprenom);
    for (const std::vector<Streams>* pieces : {&desc, &asc})
        for (const Streams& piece : *pieces)
            if (piece.longest > longest) {
                longest = piece.longest;
                k = piece.longest_box;
            }
    // k > 0 names a descendant box; 1 is the root, which is ancestor box 1 when no descendant
    // box exists.
    names.first_descendant = k > 0 && k <= st.desc_count;
    const model::TreeBox& box = names.first_descendant ? st.desc_boxes[k] : st.asc_boxes[k > 0 ? k : -k];
    names.first = name_text(st, copy_record(st, box)).text;
    part(names, desc, kNames);
    part(names, asc, kNames);
    if (events) {
        // First fitted on the root's birth line, or its death line when only those are shown.
        PassLines& lines = texts->fonts[kEventFont];
        const model::PersonRecord& root = root_record(st);
        lines.first = (shows_birth(st) ? birth_text(st, root) : death_text(st, root)).text;
        part(lines, desc, kBirths);
        part(lines, asc, kBirths);
        part(lines, desc, kDeaths);
        part(lines, asc, kDeaths);
    }
    if (shown.spouses) {
        PassLines& lines = texts->fonts[kSpouseFont];
        lines.first = u" ";
        part(lines, desc, kSpouses);
    }
    if (shown.unions) {
        PassLines& lines = texts->fonts[kUnionFont];
        lines.first = u" ";
        part(lines, desc, kUnions);
        part(lines, asc, kUnions);
    }
    for (PassLines& lines : texts->fonts) lines.builder.reset();
    return texts;
}

}  // namespace quorvel::render
