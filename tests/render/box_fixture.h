#pragma once
// A chart state with a recording device context and a paint context around it, and helpers that
// put persons and boxes in it by hand, for the font fitting and person-box tests.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/chart_state.h"
#include "model/charset.h"
#include "platform/recording_dc.h"
#include "platform/text_codec.h"
#include "render/image.h"
#include "render/paint_context.h"
#include "render/paint_messages.h"

namespace quorvel::test {

/// A recording context whose texts measure wider than their fonts' average width (as capitals
/// do in a real face), so that fitting has to narrow.
class WideTextDc : public platform::RecordingDc {
  public:
    explicit WideTextDc(int percent) : percent_(percent) {}
    bool text_extent(std::u16string_view text, platform::Size& size) override {
        if (!RecordingDc::text_extent(text, size)) return false;
        size.cx = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{size.cx} * percent_ / 100, INT32_MAX));
        return true;
    }

  private:
    int percent_;
};

struct BoxFixture {
    platform::RecordingHost host;
    model::ChartState state{host};
    render::ChartImages images;
    render::PaintMessages messages;
    WideTextDc dc;
    render::PaintContext ctx{state, dc, images, messages};

    /// A chart 30 layout units across with boxes 50 wide, drawn 204 pixels wide: the box text
    /// width is then 100 pixels (80 with flags).
    /// text_percent: how much wider than the fonts' average width texts measure.
    explicit BoxFixture(int text_percent = 100) : dc(text_percent) {
        state.tree_extent = 30;
        state.larg = 50;
        state.pos_min = 0;
        state.pos_max = 90;
        ctx.W = 204;
        ctx.H = 400;
        ctx.client = {0, 0, 204, 400};
        ctx.update = ctx.client;
    }

    /// Adds a person to the table and its drawing copy; returns its index.
    int person(const std::u16string& surname, const std::u16string& first = u"", const std::u16string& given = u"",
               int sex = model::SEX_MALE) {
        const int n = ++state.person_count;
        state.copy_count = n;
        model::PersonRecord r{};
        r.desc_number = model::Int128(-1);
        model::copy_cut(surname.c_str(), r.surname);
        model::copy_cut(first.c_str(), r.first_name);
        model::copy_cut((given.empty() ? first : given).c_str(), r.given_names);
        r.sex = static_cast<std::uint8_t>(sex);
        r.index = n;
        state.persons[n] = r;
        state.persons_copy[n] = r;
        return n;
    }
    /// The record in both tables (the painter reads the copy, partners and numbers the table).
    template <class F>
    void edit(int n, F change) {
        change(state.persons[n]);
        change(state.persons_copy[n]);
    }
    static void set_text(char16_t* field, std::size_t units, const std::u16string& text) {
        model::copy_cut(text.c_str(), field, units);
    }
    void birth(int n, int year, int month, int day, const std::u16string& place) {
        edit(n, [&](model::PersonRecord& r) {
            r.birth_date = model::EventDate{0, 0, static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                                            static_cast<std::uint8_t>(day)};
            set_text(r.birth_place, model::kPlaceUnits, place);
        });
    }
    void death(int n, int year, int month, int day, const std::u16string& place) {
        edit(n, [&](model::PersonRecord& r) {
            r.death_date = model::EventDate{0, 0, static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                                            static_cast<std::uint8_t>(day)};
            set_text(r.death_place, model::kPlaceUnits, place);
        });
    }
    /// Marries a and b as union slots of both, with a date and place.
    void marry(int a, int b, int year, const std::u16string& place) {
        for (const auto& couple : {std::pair{a, b}, std::pair{b, a}}) {
            edit(couple.first, [&](model::PersonRecord& r) {
                const int k = r.union_count++;
                r.spouse[k] = couple.second;
                r.marriage_date[k] = model::EventDate{0, 0, static_cast<std::uint16_t>(year), 0, 0};
                set_text(r.marriage_place[k], model::kPlaceUnits, place);
            });
        }
    }
    int desc_box(int person, double position = 10, int column = 0) {
        const int i = ++state.desc_count;
        model::TreeBox& b = state.desc_boxes[i];
        b = model::TreeBox{};
        b.person = person;
        b.position = position;
        b.column = column;
        return i;
    }
    int asc_box(int person, long long sosa, double position = 10, int column = 0) {
        const int i = ++state.asc_count;
        model::TreeBox& b = state.asc_boxes[i];
        b = model::TreeBox{};
        b.person = person;
        b.position = position;
        b.column = column;
        b.sosa = model::Int128(sosa);
        return i;
    }

    std::vector<std::string> message_texts() const {
        std::vector<std::string> out;
        for (const auto& m : messages.pending()) out.push_back(platform::utf16_to_utf8(m.text));
        return out;
    }
    /// The calls recorded whose line starts with one of the prefixes.
    std::vector<std::string> calls_of(std::initializer_list<std::string_view> prefixes) const {
        std::vector<std::string> out;
        for (const std::string& line : dc.calls())
            for (std::string_view p : prefixes)
                if (line.rfind(p, 0) == 0) {
                    out.push_back(line);
                    break;
                }
        return out;
    }
};

}  // namespace quorvel::test
