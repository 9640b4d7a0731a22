// A large file is read by every thread, each its pieces of records: whatever the pieces, the
// table must be the one a single reader leaves, byte for byte.
#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "model/gedcom_passes.h"
#include "model/gedcom_reader.h"
#include "platform/host.h"
#include "platform/text_codec.h"
#include "test_paths.h"

using namespace quorvel;
using namespace quorvel::model;

namespace {

struct Outcome {
    int result = 0;
    int person_count = 0;
    int person_capacity = 0;
    int code_page = 0;
    int language = 0;
    std::size_t pieces = 0;  // of the families pass, 0 when it read serially
    std::string table;  // records 0..person_capacity
    std::vector<std::u16string> messages;
    std::vector<std::u16string> status_texts;
};

Outcome read_with_pieces(const std::string& path, std::size_t piece_bytes, int biologique) {
    const std::size_t saved = gedcom::piece_bytes();
    gedcom::set_piece_bytes(piece_bytes);
    platform::RecordingHost host;
    ChartState state(host);
    state.biologique = biologique;
    Outcome out;
    out.result = lireged(state, path);
    out.pieces = gedcom::family_pieces();
    gedcom::set_piece_bytes(saved);
    out.person_count = state.person_count;
    out.person_capacity = state.person_capacity;
    out.code_page = state.code_page;
    out.language = state.gedcom_language;
    if (state.persons != nullptr)
        out.table.assign(reinterpret_cast<const char*>(state.persons),
                         (static_cast<std::size_t>(state.person_capacity) + 1) * sizeof(PersonRecord));
    for (const auto& call : host.messages) out.messages.push_back(call.text);
    out.status_texts = host.status_texts;
    return out;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How many pieces of `piece` bytes a file of byte text is read in: one for each stretch of that
// size in which a record's line starts (a level-0 line whose identifier begins with "@"), the
// first always; none when the file is too small to be cut (fewer than 16 pieces).
std::size_t windows_with_a_record(const std::string& file, std::size_t piece) {
    // The reader's text: CR LF and a lone CR end lines as LF does.
    std::string text;
    text.reserve(file.size());
    for (std::size_t at = 0; at < file.size(); ++at) {
        if (file[at] != '\r')
            text += file[at];
        else if (at + 1 == file.size() || file[at + 1] != '\n')
            text += '\n';
    }
    if (piece == 0 || text.size() < 16 * piece) return 0;
    std::vector<bool> holds((text.size() + piece - 1) / piece, false);
    holds[0] = true;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Level 0 (digits all zeros after any leading non-digits), blanks, then "@".
        std::size_t i = start;
        while (i < end && (text[i] < '0' || text[i] > '9')) ++i;
        bool zero = i < end;
        for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i) zero = zero && text[i] == '0';
        const std::size_t blanks = i;
        while (i < end && static_cast<unsigned char>(text[i]) <= ' ') ++i;
        if (zero && i > blanks && i < end && text[i] == '@') holds[start / piece] = true;
        start = end + 1;
    }
    return static_cast<std::size_t>(std::count(holds.begin(), holds.end(), true));
}

std::string write_temp(const std::string& text) {
    char path[] = "/tmp/quorvel_pieces_XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    return path;
}

// Families, individuals and other records mixed as real files mix them, with what makes the
// reading depend on order: record 0 written by other records and by individuals without
// identifier, a BAPM after a BIRT, a birth with a place only, a burial before or after the death,
// pending marriage dates and places, marriage contracts first in their family, five unions,
// children listed before their parents, family lines outside families, families without identifier, @VOID@ references, numbers with gaps that grow the table, a
// partner without a record. `spread` 1 numbers the persons by their identifiers, 5 (identifiers
// five apart) in reading order.
std::string mixed_file(int persons, const std::string& extra_head, const std::string& late_record, int spread = 1) {
    std::ostringstream t;
    t << "0 HEAD\n1 CHAR UTF-8\n1 LANG French\n" << extra_head << "0 @U1@ SUBM\n1 NAME Someone\n1 LANG French\n";
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int family = 0;
    for (int i = 1; i <= persons; ++i) {
        // A gap: the largest number above the count.
        const auto ref = [persons, spread](int n) { return spread == 1 ? n + (n > persons / 2 ? persons / 4 : 0) : spread * n; };
        const int id = ref(i);
        t << "0 @I" << id << "@ INDI\n1 NAME Jean" << i % 13 << " /Nom" << i % 17 << "/\n";
        t << "1 SEX " << (i % 2 ? "M" : "F") << "\n";
        if (next(3) == 0) t << "1 BIRT\n2 DATE " << 1 + next(28) << " MAR " << 1700 + next(200) << "\n2 PLAC Lyon, Rhone, France\n";
        if (next(4) == 0) t << "1 BAPM\n2 DATE 1801\n2 PLAC Paris, France\n";
        if (next(6) == 0) t << "1 BIRT\n2 PLAC Nice, France\n1 BURI\n2 DATE 1850\n2 PLAC Nice, France\n";
        if (next(5) == 0) t << "1 CHR\n2 DATE ABT 1750\n";
        if (next(4) == 0) t << "1 DEAT\n2 DATE BET 1800 AND 1810\n2 PLAC Roma, Italia\n";
        if (next(6) == 0) t << "1 BURI\n2 PLAC Madrid, Espana\n";
        if (next(5) == 0) t << "1 OCCU x\n1 BURI\n2 DATE 1811\n1 DEAT\n1 SEX F\n1 CHR\n2 DATE 1702\n";
        if (next(7) == 0) t << "1 NATI Italienne\n";
        if (next(11) == 0) t << "1 FAMC @VOID@\n";
        if (next(3) == 0) t << "1 FAMC @F" << 1 + next(persons / 2) << "@\n" << (next(2) ? "2 PEDI adopted\n" : "");
        if (i % 9 == 0) t << "0 @S" << i << "@ SOUR\n1 TITL t\n1 SEX F\n1 NATI Espagnole\n";
        if (i % 11 == 0) t << "0 @R" << i << "@ REPO\n1 NAME r\n1 FAMC @F3@\n2 PEDI birth\n";
        if (i % 13 == 0) t << "0 INDI\n1 NAME Anon /Nobody/\n1 SEX F\n1 NATI Espagnole\n1 DEAT\n2 DATE 1900\n1 FAMC @F2@\n";
        if (i % 17 == 0)
            t << "0 FAM\n1 CHIL @I" << ref(1 + static_cast<int>(next(persons))) << "@\n1 HUSB @I" << ref(i) << "@\n1 WIFE @VOID@\n1 MARR\n2 DATE 1801\n";
        if (i % 3 == 0) {
            ++family;
            const int husband = 1 + static_cast<int>(next(static_cast<std::uint32_t>(persons)));
            const int wife = 1 + static_cast<int>(next(static_cast<std::uint32_t>(persons)));
            t << "0 @F" << family << "@ FAM\n";
            if (family % 7 == 0) t << "1 MARC\n2 DATE ABT 1789\n2 PLAC Nice, France\n";
            if (next(3) == 0) t << "1 MARR\n2 DATE 12 JUN 1790\n2 PLAC Nice, France\n";
            if (next(4) == 0) t << "1 CHIL @I" << ref(1 + static_cast<int>(next(persons))) << "@\n";
            t << "1 HUSB @I" << ref(husband) << "@\n1 WIFE @I" << ref(wife) << "@\n";
            if (next(2) == 0) t << "1 MARR\n2 DATE ABT 1791\n2 PLAC Genova, Italia\n1 MARC\n2 DATE 1792\n";
            for (int c = static_cast<int>(next(4)); c > 0; --c) t << "1 CHIL @I" << ref(1 + static_cast<int>(next(persons))) << "@\n";
            if (next(9) == 0) t << "0 @N" << family << "@ NOTE x\n1 CHIL @I" << ref(i) << "@\n1 MARR\n2 DATE 1800\n1 HUSB @I" << ref(i) << "@\n";
        }
        if (i == persons / 2)
            t << "0 @F0" << i << "@ FAM\n1 WIFE @I" << ref(3) << "@\n1 HUSB @I" << ref(persons / 2) + 1
              << "@\n1 CHIL @I" << ref(4) << "@\n";
        if (i % 50 == 0) {  // one couple married five times
            for (int k = 0; k < 5; ++k) t << "0 @G" << i << "_" << k << "@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 PLAC Lille\n";
        }
    }
    t << late_record << "0 TRLR\n";
    return t.str();
}

struct Case {
    const char* name;
    std::string path;
    bool remove = false;
    std::size_t status_texts = 0;  // at least this many (the progress of both passes), when given
    bool by_text = false;          // references resolved by their whole text: read serially
};

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The mixed file with another header line in place of its CHAR line, and names and places in
// that character set.
std::string in_charset(std::string text, const std::string& head, const std::string& name, const std::string& place) {
    replace_all(text, "1 CHAR UTF-8\n", head);
    replace_all(text, "Jean", name);
    replace_all(text, "Lyon", place);
    return text;
}

void expect_same_tables(const Outcome& pieces, const Outcome& serial) {
    EXPECT_EQ(pieces.result, serial.result);
    EXPECT_EQ(pieces.person_count, serial.person_count);
    EXPECT_EQ(pieces.person_capacity, serial.person_capacity);
    EXPECT_EQ(pieces.code_page, serial.code_page);
    EXPECT_EQ(pieces.language, serial.language);
    EXPECT_EQ(pieces.messages, serial.messages);
    EXPECT_EQ(pieces.status_texts, serial.status_texts);
    ASSERT_EQ(pieces.table.size(), serial.table.size());
    for (int i = 0; i <= serial.person_capacity; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * sizeof(PersonRecord);
        ASSERT_EQ(std::memcmp(pieces.table.data() + at, serial.table.data() + at, sizeof(PersonRecord)), 0)
            << "record " << i;
    }
}

}  // namespace

TEST(GedcomPieces, EveryPieceSizeLeavesTheTableOfOneReader) {
    ASSERT_GT(omp_get_max_threads(), 1) << "the pieces are read in parallel only with several threads";
    std::vector<Case> cases;
    for (const char* file : {"kennedy.ged", "bourbon.ged", "bach.ged", "TGC551LF.ged"})
        cases.push_back({file, test::gedcom_dir() + "/" + file});
    cases.push_back({"birth and death events", test::data_dir() + "/birth_death_events.ged"});
    cases.push_back({"tags after events", test::data_dir() + "/event_tags.ged"});
    cases.push_back({"mixed", write_temp(mixed_file(6000, "", "")), true});
    cases.push_back({"reading order", write_temp(mixed_file(6000, "", "", 5)), true});
    // More than 50,000 lines in each pass: the progress texts are shown. A note of 300 kB: a line
    // longer than many pieces.
    cases.push_back({"progress and a long line",
                     write_temp(mixed_file(9000, "0 @N0@ NOTE " + std::string(300000, 'x') + "\n", "")), true, 3});
    cases.push_back({"reading order, two identifiers, one number",
                     write_temp(mixed_file(6000, "", "0 @P15@ INDI\n1 NAME Other /Again/\n", 5)), true, 0, true});
    // Read again serially: one number on two individuals, a code page or language that
    // changes on the way, a late subject record that writes record 0.
    cases.push_back({"individual written twice", write_temp(mixed_file(6000, "", "0 @I17@ INDI\n1 SEX F\n1 BIRT\n2 DATE 1900\n")), true});
    cases.push_back({"two identifiers, one number",
                     write_temp(mixed_file(6000, "", "0 @P17@ INDI\n1 NAME Other /Again/\n")), true, 0, true});
    cases.push_back({"late CHAR", write_temp(mixed_file(6000, "", "0 @U2@ SUBM\n1 CHAR ANSEL\n")), true});
    cases.push_back({"late LANG", write_temp(mixed_file(6000, "", "0 @U2@ SUBM\n1 LANG English\n")), true});
    cases.push_back({"same LANG again", write_temp(mixed_file(6000, "", "0 @U2@ SUBM\n1 LANG French\n1 SEX M\n")), true});
    for (const Case& c : cases) {
        for (const int biologique : {0, 1}) {
            const Outcome serial = read_with_pieces(c.path, 0, biologique);
            ASSERT_GT(serial.person_count, 0) << c.name;
            ASSERT_GE(serial.status_texts.size(), c.status_texts) << c.name;
            for (const std::size_t piece : {std::size_t{64}, std::size_t{333}, std::size_t{4096}}) {
                SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece) + " bytes, biologique " +
                             std::to_string(biologique));
                const Outcome pieces = read_with_pieces(c.path, piece, biologique);
                EXPECT_EQ(pieces.pieces, c.by_text ? 0 : windows_with_a_record(file_text(c.path), piece));
                expect_same_tables(pieces, serial);
            }
        }
        if (c.remove) std::remove(c.path.c_str());
    }
}

// Each stretch in which a record starts begins a piece, also after records longer than a
// stretch (the torture test's long notes): the counts are those of the files' own lines.
TEST(GedcomPieces, EachStretchWithARecordStartBeginsAPiece) {
    ASSERT_GT(omp_get_max_threads(), 1) << "the pieces are read in parallel only with several threads";
    const struct {
        const char* file;
        std::size_t piece;
        std::size_t pieces;
    } cases[] = {{"kennedy.ged", 64, 362}, {"kennedy.ged", 1024, 93}, {"TGC551LF.ged", 64, 64}};
    for (const auto& c : cases) {
        const std::string path = test::gedcom_dir() + "/" + c.file;
        SCOPED_TRACE(std::string(c.file) + ", pieces of " + std::to_string(c.piece) + " bytes");
        EXPECT_EQ(windows_with_a_record(file_text(path), c.piece), c.pieces);
        const Outcome pieces = read_with_pieces(path, c.piece, 1);
        EXPECT_EQ(pieces.pieces, c.pieces);
        expect_same_tables(pieces, read_with_pieces(path, 0, 1));
    }
}

// Every character set reads in pieces as alone: the set is decided before the pieces start.
TEST(GedcomPieces, EveryCharacterSetLeavesTheTableOfOneReader) {
    ASSERT_GT(omp_get_max_threads(), 1) << "the pieces are read in parallel only with several threads";
    const std::string text = mixed_file(6000, "", "");
    const std::string utf8_name = "C\xC3\xA9line \xC5\x81ukasz", utf8_place = "Chamb\xC3\xA9ry";
    std::string utf16 = "\xFF\xFE";
    for (const char16_t unit : platform::utf8_to_utf16(in_charset(text, "", utf8_name, utf8_place))) {
        utf16.push_back(static_cast<char>(unit & 0xFF));
        utf16.push_back(static_cast<char>(unit >> 8));
    }
    const struct {
        const char* name;
        std::string text;
        int code_page;
    } cases[] = {
        {"ANSEL", in_charset(text, "1 CHAR ANSEL\n", "\xA1ukasz W\xE2o", "\xA2rsta"), 0},
        {"IBM PC", in_charset(text, "1 CHAR IBMPC\n", "Jo\xC6o", "S\xC6o Paulo"), 2},
        {"Windows-1250", in_charset(text, "1 CHAR WINDOWS-1250\n", "Wa\xB3\xEAsa", "\xA3\xF3""d\x9F"), 1250},
        {"UTF-8 without CHAR", in_charset(text, "", utf8_name, utf8_place), 65001},
        {"GEDCOM 7", in_charset(text, "1 GEDC\n2 VERS 7.0\n", utf8_name, utf8_place), 65001},
        {"UTF-8 mark", "\xEF\xBB\xBF" + in_charset(text, "1 CHAR ANSI\n", utf8_name, utf8_place), 65001},
        {"UTF-16", utf16, 65001},
    };
    for (const auto& c : cases) {
        const std::string path = write_temp(c.text);
        const Outcome serial = read_with_pieces(path, 0, 0);
        EXPECT_EQ(serial.code_page, c.code_page) << c.name;
        ASSERT_GT(serial.person_count, 0) << c.name;
        for (const std::size_t piece : {std::size_t{64}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece) + " bytes");
            const Outcome pieces = read_with_pieces(path, piece, 0);
            // UTF-16 is read as its UTF-8 text, whose stretches differ from the file's.
            if (c.text != utf16) {
                EXPECT_EQ(pieces.pieces, windows_with_a_record(c.text, piece));
            }
            EXPECT_GT(pieces.pieces, piece == 64 ? 1000u : 1u);
            expect_same_tables(pieces, serial);
        }
        std::remove(path.c_str());
    }
}

// A large file whose tags are aligned with runs of spaces, or whose lines are indented by their
// level with tabs, reads in pieces as its single-spaced twin: the pieces start at the same
// records. Values keep their own blanks in every form.
TEST(GedcomPieces, AlignedAndIndentedLinesReadAsSingleSpaced) {
    ASSERT_GT(omp_get_max_threads(), 1) << "the pieces are read in parallel only with several threads";
    const std::string text = mixed_file(6000, "0 @N0@ NOTE x\n1 CONC   with blanks\n", "");
    const auto reshaped = [&text](bool tabs) {
        std::string out;
        std::size_t start = 0;
        for (std::size_t lf = text.find('\n'); lf != std::string::npos; start = lf + 1, lf = text.find('\n', start)) {
            const std::string line = text.substr(start, lf - start);
            const std::size_t space = line.find(' ');
            const int level = std::stoi(line.substr(0, space));
            std::string rest = line.substr(space + 1);
            // An identifier and its tag: another run of blanks between them.
            if (rest[0] == '@') rest.replace(rest.find(' '), 1, tabs ? "\t" : "   ");
            if (tabs)
                out += std::string(static_cast<std::size_t>(level), '\t') + std::to_string(level) + "\t" + rest + "\n";
            else
                out += std::to_string(level) + std::string(static_cast<std::size_t>(2 + 2 * level), ' ') + rest + "\n";
        }
        return out;
    };
    const std::string plain_path = write_temp(text);
    const Outcome plain = read_with_pieces(plain_path, 0, 1);
    ASSERT_GT(plain.person_count, 5000);
    for (const bool tabs : {false, true}) {
        const std::string path = write_temp(reshaped(tabs));
        for (const std::size_t piece : {std::size_t{0}, std::size_t{64}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(tabs ? "tabs" : "spaces") + ", pieces of " + std::to_string(piece) + " bytes");
            const Outcome pieces = read_with_pieces(path, piece, 1);
            EXPECT_EQ(pieces.pieces, windows_with_a_record(reshaped(tabs), piece));
            expect_same_tables(pieces, plain);
        }
        std::remove(path.c_str());
    }
    std::remove(plain_path.c_str());
}

namespace {

// The text with the lines of each family that `picked` chooses moved to the top of the family
// (`to_top`) or to its end, the other lines in their order.
std::string with_family_lines_moved(const std::string& text, bool (*picked)(const std::string&), bool to_top) {
    std::string out, moved, rest;
    bool in_family = false;
    const auto flush = [&] {
        out += to_top ? moved + rest : rest + moved;
        moved.clear();
        rest.clear();
    };
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; start = lf + 1, lf = text.find('\n', start)) {
        const std::string line = text.substr(start, lf + 1 - start);
        if (line[0] == '0') {
            flush();
            out += line;
            in_family = line.find(" FAM\n") != std::string::npos || line == "0 FAM\n";
        } else if (in_family && picked(line)) {
            moved += line;
        } else {
            rest += line;
        }
    }
    flush();
    return out;
}

// The mixed file with its families' lines moved so reads, serially and in pieces, in direct and
// reading-order numbering, with either FAMC reading, as the file written partners first.
void expect_moved_lines_read_as_plain(bool (*picked)(const std::string&), bool to_top) {
    for (const int spread : {1, 5}) {
        const std::string text = mixed_file(6000, "", "", spread);
        const std::string moved = with_family_lines_moved(text, picked, to_top);
        ASSERT_NE(moved, text);
        ASSERT_EQ(moved.size(), text.size());
        const std::string plain_path = write_temp(text);
        const std::string moved_path = write_temp(moved);
        for (const int biologique : {0, 1}) {
            const Outcome plain = read_with_pieces(plain_path, 0, biologique);
            ASSERT_GT(plain.person_count, 5000);
            for (const std::size_t piece : {std::size_t{0}, std::size_t{64}, std::size_t{4096}}) {
                SCOPED_TRACE("spread " + std::to_string(spread) + ", biologique " + std::to_string(biologique) +
                             ", pieces of " + std::to_string(piece) + " bytes");
                const Outcome pieces = read_with_pieces(moved_path, piece, biologique);
                EXPECT_EQ(pieces.pieces, windows_with_a_record(moved, piece));
                expect_same_tables(pieces, plain);
            }
        }
        std::remove(plain_path.c_str());
        std::remove(moved_path.c_str());
    }
}

}  // namespace

// A family's children listed before its partners get both parents as when they come after
// them: every family's CHIL lines moved to its top.
TEST(GedcomPieces, ChildrenBeforeThePartnersGetTheirParents) {
    ASSERT_GT(omp_get_max_threads(), 1) << "the pieces are read in parallel only with several threads";
    expect_moved_lines_read_as_plain([](const std::string& line) { return line.rfind("1 CHIL ", 0) == 0; }, true);
}

// A family's marriages (dates, places and their flags) and children given before its partners
// read as when they come after them: every family's HUSB and WIFE lines moved to its end.
TEST(GedcomPieces, MarriagesBeforeThePartnersReadAsAfterThem) {
    ASSERT_GT(omp_get_max_threads(), 1) << "the pieces are read in parallel only with several threads";
    expect_moved_lines_read_as_plain(
        [](const std::string& line) { return line.rfind("1 HUSB ", 0) == 0 || line.rfind("1 WIFE ", 0) == 0; },
        false);
}

// A child and a husband named again and again in one family whose wife comes last: each child
// waits once for each role, so each line costs a bounded number of writes (a piece records
// them all), and the pieces leave the table of one reader.
TEST(GedcomPieces, RepeatedPartnerLinesCostBoundedWritesEach) {
    ASSERT_GT(omp_get_max_threads(), 1) << "the pieces are read in parallel only with several threads";
    constexpr std::size_t kPairs = 3000;
    std::string text = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n0 @I4@ INDI\n0 @F1@ FAM\n";
    for (std::size_t k = 0; k < kPairs; ++k) text += "1 CHIL @I1@\n1 HUSB @I2@\n";
    text += "1 WIFE @I3@\n1 CHIL @I4@\n0 TRLR\n";
    const std::string path = write_temp(text);
    const Outcome alone = read_with_pieces(path, 0, 0);
    EXPECT_EQ(gedcom::most_family_writes(), 0u);
    const Outcome pieces = read_with_pieces(path, 64, 0);
    EXPECT_EQ(pieces.pieces, windows_with_a_record(text, 64));
    std::remove(path.c_str());
    EXPECT_GT(gedcom::most_family_writes(), 0u);
    EXPECT_LE(gedcom::most_family_writes(), 3 * kPairs + 8);
    expect_same_tables(pieces, alone);
    ASSERT_EQ(alone.result, 4);
    const auto* persons = reinterpret_cast<const PersonRecord*>(alone.table.data());
    for (const int child : {1, 4}) {
        EXPECT_EQ(persons[child].father, 2) << child;
        EXPECT_EQ(persons[child].mother, 3) << child;
    }
}

// Every parent's child list is in person order, 35 stored at most and every child counted,
// whichever thread lists it: a person that is both father and mother is listed twice, links out
// of the table are left out.
TEST(GedcomPieces, ChildListsAreInPersonOrderOnEveryThread) {
    constexpr int kCount = 50000;
    std::vector<PersonRecord> table(kCount + 1);
    std::uint32_t seed = 7;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % n);
    };
    for (int i = 1; i <= kCount; ++i) {
        // Few parents, so that many have more than 35 children; some links out of the table.
        table[i].father = next(10) == 0 ? kCount + 1 + next(5) : 1 + next(900);
        table[i].mother = next(20) == 0 ? table[i].father : (next(10) == 0 ? -next(3) : 1 + next(kCount));
        table[i].child_count = 99;  // left by an earlier read: reset
    }
    std::vector<std::vector<int>> expected(kCount + 1);
    for (int i = 1; i <= kCount; ++i)
        for (const int parent : {table[i].father, table[i].mother})
            if (parent > 0 && parent <= kCount) expected[parent].push_back(i);

    platform::RecordingHost host;
    ChartState state(host);
    PersonRecord* saved = state.persons;
    state.persons = table.data();
    state.person_count = kCount;
    gedcom::link_children(state);
    state.persons = saved;
    for (int p = 1; p <= kCount; ++p) {
        const PersonRecord& r = table[p];
        ASSERT_EQ(r.index, p);
        ASSERT_EQ(r.child_count, static_cast<int>(expected[p].size())) << "person " << p;
        const std::size_t stored = std::min<std::size_t>(expected[p].size(), kMaxChildren);
        for (std::size_t k = 0; k < stored; ++k) ASSERT_EQ(r.child[k], expected[p][k]) << "person " << p;
    }
}
