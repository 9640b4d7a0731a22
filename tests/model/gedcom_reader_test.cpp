#include "model/gedcom_reader.h"
#include "platform/large_memory.h"
#include "platform/system_reason.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/country_flags.h"
#include "model/dates.h"
#include "model/places.h"
#include "platform/host.h"
#include "platform/language.h"
#include "platform/text_codec.h"
#include "test_paths.h"

using namespace quorvel;
using namespace quorvel::model;

namespace {

// A GEDCOM text written to a temporary file and read with lireged.
struct Read {
    platform::RecordingHost host;
    ChartState state{host};
    int result = 0;
    std::string path;  ///< the file it was read from (removed after the read)

    const PersonRecord& operator[](int i) const { return state.persons[i]; }
};

std::string write_temp(std::string_view text) {
    char path[] = "/tmp/quorvel_reader_XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    return path;
}

std::unique_ptr<Read> read_gedcom(std::string_view text, int biologique = 0) {
    auto r = std::make_unique<Read>();
    r->state.biologique = biologique;
    r->path = write_temp(text);
    r->result = lireged(r->state, r->path);
    std::remove(r->path.c_str());
    return r;
}

std::unique_ptr<Read> read_gedcom_file(const std::string& path) {
    auto r = std::make_unique<Read>();
    r->path = path;
    r->result = lireged(r->state, path);
    return r;
}

std::string individuals(std::initializer_list<int> numbers, std::string_view prefix = "I") {
    std::string text = "0 HEAD\n";
    for (int n : numbers) text += "0 @" + std::string(prefix) + std::to_string(n) + "@ INDI\n";
    return text + "0 TRLR\n";
}

}  // namespace

TEST(GedcomReader, NumberingFollowsHowDenseTheIdentifiersAre) {
    std::string dense = "0 HEAD\n";
    for (int n = 1; n <= 500; ++n) dense += "0 @I" + std::to_string(n) + "@ INDI\n";
    auto a = read_gedcom(dense);
    EXPECT_EQ(a->result, 500);
    EXPECT_EQ((*a)[500].gedcom_id, 500);

    // 3 individuals, largest 5000: 2500 > 3, so they are numbered in reading order.
    auto b = read_gedcom(individuals({1, 5000, 3000}));
    ASSERT_EQ(b->result, 3);
    EXPECT_EQ((*b)[1].gedcom_id, 1);
    EXPECT_EQ((*b)[2].gedcom_id, 5000);
    EXPECT_EQ((*b)[3].gedcom_id, 3000);
    EXPECT_EQ((*b)[3].index, 3);

    // Gaps under direct numbering stay empty records.
    auto c = read_gedcom(individuals({1, 5}));
    ASSERT_EQ(c->result, 5);
    EXPECT_EQ((*c)[5].gedcom_id, 5);
    EXPECT_EQ((*c)[3].gedcom_id, 0);
    EXPECT_EQ((*c)[3].index, 3);  // every record up to person_count stands for itself

    // Letters before the number are skipped the same way by the count and by pass 1.
    auto d = read_gedcom(individuals({3, 1}, "IND"));
    ASSERT_EQ(d->result, 3);
    EXPECT_EQ((*d)[3].gedcom_id, 3);
}

TEST(GedcomReader, CountIndividualsReadsOnlyLevelZeroIndiRecords) {
    GedcomBuffer buffer;
    const std::string path = write_temp(
        "0 HEAD\n1 @I90@ INDI\n0 @I7@ INDI\n0 @F9@ FAM\n0 @PERSON12@ INDIVIDUAL\n0 @X@ INDI\n0 I8 INDI\n");
    ASSERT_EQ(read_whole_file(buffer, path), 1);
    std::remove(path.c_str());
    int largest = -1;
    EXPECT_EQ(count_individuals(buffer, largest), 3);  // I7, PERSON12 and the unnumbered @X@
    EXPECT_EQ(largest, 12);
}

// A file read whole that holds no individual says so once and names the file; one in wide
// characters that are not read (UTF-32) also says how to save it. The result stays 0 persons.
TEST(GedcomReader, FilesWithoutIndividualsSaySoOnce) {
    using namespace std::string_literals;
    const std::string text = "0 HEAD\n1 CHAR UNICODE\n0 @I1@ INDI\n1 NAME Jean /Dupont/\n0 TRLR\n";
    auto utf32 = [&](bool big_endian, bool mark) {
        std::string out = mark ? (big_endian ? "\0\0\xFE\xFF"s : "\xFF\xFE\0\0"s) : "";
        for (char c : text) out += big_endian ? "\0\0\0"s + c : c + "\0\0\0"s;
        return out;
    };
    const std::string none = "Aucune personne n'a \u00E9t\u00E9 trouv\u00E9e dans le fichier ";
    const struct {
        const char* what;
        std::string text;
        bool utf16;
    } cases[] = {
        {"empty", "", false},
        {"families only", "0 HEAD\n1 CHAR UTF-8\n0 @F1@ FAM\n1 HUSB @I1@\n0 TRLR\n", false},
        {"NUL bytes", std::string(4096, '\0'), false},
        {"garbage", "\x89PNG\r\n\x1A\n\xFF\xD8\xFF\xE0 junk"s, false},
        {"UTF-32 LE with mark", utf32(false, true), true},
        {"UTF-32 BE with mark", utf32(true, true), true},
        {"UTF-32 LE without mark", utf32(false, false), true},
        {"UTF-32 BE without mark", utf32(true, false), true},
    };
    for (const auto& c : cases) {
        auto r = read_gedcom(c.text);
        EXPECT_EQ(r->result, 0) << c.what;
        ASSERT_EQ(r->host.messages.size(), 1u) << c.what;
        const std::u16string expected =
            platform::utf8_to_utf16(none + r->path +
                                    (c.utf16 ? " : il est enregistr\u00E9 en UTF-16. Enregistrez-le en UTF-8 ou en ANSI."
                                             : ""));
        EXPECT_EQ(r->host.messages[0].text, expected) << c.what;
        EXPECT_EQ(r->host.messages[0].caption, u"quorvel");
        EXPECT_EQ(r->host.messages[0].type, platform::MB_EXCLAMATION);
        EXPECT_EQ(r->host.status_texts.back(), u"Pour l'aide, appuyer sur F1");
    }

    platform::LANGUE = platform::LANG_ENGLISH;
    auto english = read_gedcom(utf32(false, true));
    platform::LANGUE = platform::LANG_ITALIAN;
    auto italian = read_gedcom("");
    platform::LANGUE = platform::LANG_FRENCH;
    ASSERT_EQ(english->host.messages.size(), 1u);
    EXPECT_EQ(english->host.messages[0].text,
              platform::utf8_to_utf16("No individual was found in the file " + english->path +
                                      ": it is saved as UTF-16. Save it as UTF-8 or ANSI."));
    ASSERT_EQ(italian->host.messages.size(), 1u);
    EXPECT_EQ(italian->host.messages[0].text, platform::utf8_to_utf16("Nessuna persona trovata nel file " + italian->path));
}

// A missing file, a folder, a FIFO (which would block an open forever) and a file that may not be
// read are refused with the read-failure message, which names the file and the system's reason,
// leaving the table as it was.
TEST(GedcomReader, FilesThatCannotBeReadAreNamedWithTheReason) {
    char folder[] = "/tmp/quorvel_reader_dir_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/pipe.ged";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string locked = std::string(folder) + "/locked.ged";
    std::fclose(std::fopen(locked.c_str(), "w"));
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"/nonexistent/quorvel.ged", quorvel::platform::system_reason(ENOENT)},
        {folder, quorvel::platform::system_reason(EISDIR)},
        {fifo, quorvel::platform::reason_text(quorvel::platform::Reason::not_a_regular_file)},
        {"/dev/null", quorvel::platform::reason_text(quorvel::platform::Reason::not_a_regular_file)},
        {locked, quorvel::platform::system_reason(EACCES)},
    };
    for (const Case& c : cases) {
        // The superuser reads any file.
        if (c.path == locked && geteuid() == 0) continue;
        Read r;
        r.state.persons[1].gedcom_id = 77;
        r.state.person_count = 1;
        EXPECT_EQ(lireged(r.state, c.path), kFileNotRead) << c.path;
        ASSERT_EQ(r.host.messages.size(), 1u) << c.path;
        EXPECT_EQ(r.host.messages[0].text,
                  platform::utf8_to_utf16("lireged : openCL : 137\n" + c.path + "\n" + c.reason));
        EXPECT_EQ(r.host.messages[0].caption, u"quorvel");
        EXPECT_EQ(r.host.messages[0].type, platform::MB_STOP);
        EXPECT_EQ(r.state.persons[1].gedcom_id, 77);  // untouched
        EXPECT_EQ(r.state.person_count, 1);
    }
    std::remove(fifo.c_str());
    std::remove(locked.c_str());
    rmdir(folder);
}

TEST(GedcomReader, HeaderAndIndividualTags) {
    struct Case {
        const char* name;
        const char* text;
        int code_page;
        int language;  // -1: not checked
        int sex;       // of person 1
        int famc;
        int has_famc;
    };
    const Case cases[] = {
        {"ansel", "1 CHAR ANSEL\n0 @I1@ INDI\n", 0, -1, 0, 0, 0},
        {"ascii is read as ibm pc", "1 CHAR ASCII\n0 @I1@ INDI\n", 2, -1, 0, 0, 0},
        {"ibm pc", "1 CHAR IBMPC\n0 @I1@ INDI\n", 2, -1, 0, 0, 0},
        {"utf-8", "1 CHAR UTF-8\n0 @I1@ INDI\n", 65001, -1, 0, 0, 0},
        {"other charset", "1 CHAR UNICODE\n0 @I1@ INDI\n", 1, -1, 0, 0, 0},
        {"french", "1 LANG French\n0 @I1@ INDI\n", 1, 0, 0, 0, 0},
        {"dutch", "1 LANG Dutch\n0 @I1@ INDI\n", 1, 6, 0, 0, 0},
        {"portuguese", "1 LANG Portuguese\n0 @I1@ INDI\n", 1, 5, 0, 0, 0},
        {"male", "0 @I1@ INDI\n1 SEX M\n", 1, -1, 1, 0, 0},
        {"female", "0 @I1@ INDI\n1 SEX F\n", 1, -1, 2, 0, 0},
        {"unknown sex", "0 @I1@ INDI\n1 SEX U\n", 1, -1, 2, 0, 0},
        {"empty sex", "0 @I1@ INDI\n1 SEX\n", 1, -1, 2, 0, 0},
        {"male in lower case", "0 @I1@ INDI\n1 SEX m\n", 1, -1, 1, 0, 0},
        {"male in full", "0 @I1@ INDI\n1 SEX male\n", 1, -1, 1, 0, 0},
        {"female in lower case", "0 @I1@ INDI\n1 SEX f\n", 1, -1, 2, 0, 0},
        {"level 0 without text ends the person", "0 @I1@ INDI\n0 NOTE\n1 SEX M\n", 1, -1, 0, 0, 0},
        {"other record leaves the person", "0 @I1@ INDI\n0 @N1@ NOTE x\n1 SEX M\n", 1, -1, 0, 0, 0},
        {"last famc counts", "0 @I1@ INDI\n1 FAMC @F2@\n1 FAMC @F3@\n", 1, -1, 0, 3, 1},
        {"pedigree freezes famc", "0 @I1@ INDI\n1 FAMC @F2@\n2 PEDI adopted\n1 FAMC @F3@\n", 1, -1, 0, -2, 1},
        {"unreadable famc", "0 @I1@ INDI\n1 FAMC @F@\n", 1, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto r = read_gedcom(std::string("0 HEAD\n") + c.text + "0 TRLR\n");
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r->result, 1);
        EXPECT_EQ(r->state.code_page, c.code_page);
        if (c.language >= 0) {
            EXPECT_EQ(r->state.gedcom_language, c.language);
        }
        EXPECT_EQ((*r)[1].sex, c.sex);
        EXPECT_EQ((*r)[1].famc, c.famc);
        EXPECT_EQ((*r)[1].has_famc, c.has_famc);
    }
}

TEST(GedcomReader, UnknownLanguageKeepsThePreviousFilesLanguage) {
    platform::RecordingHost host;
    ChartState state(host);
    state.gedcom_language = 4;
    const std::string path = write_temp("0 HEAD\n1 LANG Anglo-Saxon\n0 @I1@ INDI\n");
    EXPECT_EQ(lireged(state, path), 1);
    std::remove(path.c_str());
    EXPECT_EQ(state.gedcom_language, 4);
}

TEST(GedcomReader, FamilyLinesInAnyOrder) {
    // WIFE before HUSB, children before and between them, a refused child among them: every
    // accepted child gets both parents, in both reading modes.
    for (const int biologique : {0, 1}) {
        SCOPED_TRACE(biologique);
        auto r = read_gedcom(
            "0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n0 @I4@ INDI\n0 @I5@ INDI\n1 FAMC @F2@\n0 @I6@ INDI\n"
            "0 @F1@ FAM\n1 CHIL @I4@\n1 CHIL @I6@\n1 CHIL @I5@\n1 WIFE @I2@\n1 CHIL @I3@\n1 HUSB @I1@\n",
            biologique);
        ASSERT_EQ(r->result, 6);
        EXPECT_EQ((*r)[1].union_count, 1);
        EXPECT_EQ((*r)[1].spouse[0], 2);
        EXPECT_EQ((*r)[2].spouse[0], 1);
        for (const int child : {3, 4, 6}) {
            EXPECT_EQ((*r)[child].father, 1) << child;
            EXPECT_EQ((*r)[child].mother, 2) << child;
        }
        // Person 5 belongs to another family when only the first FAMC counts.
        EXPECT_EQ((*r)[5].father, biologique == 1 ? 0 : 1);
        EXPECT_EQ((*r)[5].mother, biologique == 1 ? 0 : 2);
        const int children = biologique == 1 ? 3 : 4;
        for (const int parent : {1, 2}) {
            ASSERT_EQ((*r)[parent].child_count, children) << parent;
            EXPECT_EQ((*r)[parent].child[0], 3);
            EXPECT_EQ((*r)[parent].child[1], 4);
            EXPECT_EQ((*r)[parent].child[children - 1], 6);
        }
    }
}

// In reading order the persons that family lines make up carry no number: a reference numbered
// 0 finds none of them, before or after the partner lines, in its family or a later one.
TEST(GedcomReader, AReferenceNumberedZeroNamesNoOne) {
    const std::string people = "0 @I5@ INDI\n0 @I3000@ INDI\n0 @I5000@ INDI\n";
    for (const char* families : {
             "0 @F1@ FAM\n1 HUSB @I77@\n1 WIFE @I5@\n1 CHIL @I0@\n",
             "0 @F1@ FAM\n1 CHIL @I0@\n1 HUSB @I77@\n1 WIFE @I5@\n",
             "0 @F1@ FAM\n1 HUSB @I77@\n1 WIFE @I5@\n0 @F2@ FAM\n1 HUSB @I3000@\n1 WIFE @I0@\n1 CHIL @I0@\n",
         }) {
        SCOPED_TRACE(families);
        auto r = read_gedcom(people + families);
        ASSERT_GE(r->result, 4);
        EXPECT_EQ((*r)[4].gedcom_id, 0);  // the stand-in for I77
        EXPECT_EQ((*r)[5].gedcom_id, 0);  // and for a wife named I0, when there is one
        for (int i = 1; i <= r->result; ++i) {
            EXPECT_EQ((*r)[i].child_count, 0) << i;
            EXPECT_EQ((*r)[i].father, 0) << i;
            EXPECT_EQ((*r)[i].mother, 0) << i;
        }
    }
}

TEST(GedcomReader, PartnerLinesThatAreIgnored) {
    // null and empty partners, a number past the largest individual, a reference without digits.
    auto r = read_gedcom(
        "0 @I1@ INDI\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB null\n1 HUSB\n1 HUSB @I999999999@\n1 HUSB @X@\n"
        "1 WIFE @I2@\n1 CHIL @I888888888@\n");
    EXPECT_EQ(r->result, 2);
    EXPECT_EQ(r->state.person_capacity, 1024);
    EXPECT_TRUE(r->host.messages.empty());
    EXPECT_EQ((*r)[2].union_count, 0);
}

TEST(GedcomReader, AFifthUnionLinksOnlyTheOtherSide) {
    std::string text;
    for (int n = 1; n <= 6; ++n) text += "0 @I" + std::to_string(n) + "@ INDI\n";
    for (int f = 2; f <= 6; ++f) text += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I1@\n1 WIFE @I" + std::to_string(f) + "@\n";
    auto r = read_gedcom(text);
    EXPECT_EQ((*r)[1].union_count, 4);
    EXPECT_EQ((*r)[1].spouse[3], 5);
    EXPECT_EQ((*r)[6].union_count, 1);
    EXPECT_EQ((*r)[6].spouse[0], 1);
}

TEST(GedcomReader, BiologicalParentsComeFromTheFirstFamc) {
    const std::string text =
        "0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n0 @I4@ INDI\n0 @I5@ INDI\n1 FAMC @F1@\n1 FAMC @F2@\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I5@\n"
        "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 CHIL @I5@\n";
    auto bio = read_gedcom(text, 1);
    EXPECT_EQ((*bio)[5].famc, 1);
    EXPECT_EQ((*bio)[5].father, 1);
    EXPECT_EQ((*bio)[5].mother, 2);
    EXPECT_EQ((*bio)[3].child_count, 0);

    auto any = read_gedcom(text, 0);  // every family may claim the child; the last one wins
    EXPECT_EQ((*any)[5].famc, 2);
    EXPECT_EQ((*any)[5].father, 3);
    EXPECT_EQ((*any)[1].child_count, 0);
    EXPECT_EQ((*any)[3].child_count, 1);
}

TEST(GedcomReader, ReadingOrderResolvesReferencesByIdentifier) {
    // Sparse identifiers: reading order. A partner not among the individuals becomes a new,
    // empty person; an unknown child is refused.
    auto r = read_gedcom(
        "0 @I5000@ INDI\n0 @I3000@ INDI\n0 @I1@ INDI\n"
        "0 @F1@ FAM\n1 HUSB @I3000@\n1 WIFE @I77@\n1 CHIL @I1@\n1 CHIL @I42@\n"
        "0 @F2@ FAM\n1 HUSB @I5000@\n1 WIFE @I3000@\n");
    ASSERT_EQ(r->result, 4);
    EXPECT_EQ((*r)[4].gedcom_id, 0);
    EXPECT_EQ((*r)[4].spouse[0], 2);
    EXPECT_EQ((*r)[2].spouse[0], 4);
    EXPECT_EQ((*r)[2].spouse[1], 1);
    EXPECT_EQ((*r)[3].father, 2);
    EXPECT_EQ((*r)[3].mother, 4);
    EXPECT_EQ((*r)[4].index, 4);

    // A number carried twice resolves to the later (higher) index, in any order of numbers.
    for (const char* people : {"0 @I3000@ INDI\n0 @I5000@ INDI\n0 @I3000@ INDI\n",
                               "0 @I5000@ INDI\n0 @I3000@ INDI\n0 @I3000@ INDI\n"}) {
        auto d = read_gedcom(std::string(people) + "0 @F1@ FAM\n1 HUSB @I3000@\n1 WIFE @I5000@\n");
        EXPECT_EQ((*d)[3].union_count, 1) << people;
        EXPECT_EQ((*d)[1].union_count + (*d)[2].union_count, 1) << people;
    }
}

TEST(GedcomReader, ChildListsKeepThirtyFiveAndCountAll) {
    std::string text;
    for (int n = 1; n <= 38; ++n) text += "0 @I" + std::to_string(n) + "@ INDI\n";
    text += "0 @F1@ FAM\n1 HUSB @I1@\n";
    for (int n = 38; n >= 2; --n) text += "1 CHIL @I" + std::to_string(n) + "@\n";
    auto r = read_gedcom(text);
    EXPECT_EQ((*r)[1].child_count, 37);
    EXPECT_EQ((*r)[1].child[0], 2);  // in the order of the person numbers
    EXPECT_EQ((*r)[1].child[34], 36);
}

TEST(GedcomReader, TextModeLineEnds) {
    // CR LF and lone CR end lines; Ctrl+Z ends the data; a NUL ends a line.
    using namespace std::literals;
    auto t = read_gedcom("0 @I1@ INDI\r\n1 SEX M\r0 @I2@ INDI\r\n1 SEX F\r\n0 @I3@ INDI\0" "1 SEX M\n\x1A" "0 @I4@ INDI\n"sv);
    EXPECT_EQ(t->result, 3);
    EXPECT_EQ((*t)[1].sex, 1);
    EXPECT_EQ((*t)[2].sex, 2);
    EXPECT_EQ((*t)[3].sex, 1);
}

TEST(GedcomReader, TheTailOfALongLineIsNeverALine) {
    const std::string note = "1 NOTE " + std::string(600, 'x') + " 1 SEX M";
    auto r = read_gedcom("0 @I1@ INDI\n" + note + "\n0 @I2@ INDI\n1 SEX M\n");
    EXPECT_EQ(r->result, 2);
    EXPECT_EQ((*r)[1].sex, 0);
    EXPECT_EQ((*r)[2].sex, 1);

    // The cut falls after 511 bytes: the INDI at the end of a 511-byte line is whole, one byte
    // more cuts it to IND.
    for (const auto& [zeros, persons] : {std::pair{500, 1}, std::pair{501, 0}}) {
        const std::string line = "0 @I" + std::string(zeros, '0') + "1@ INDI";
        ASSERT_EQ(line.size(), 511u + (zeros - 500));
        EXPECT_EQ(read_gedcom(line + "\n")->result, persons) << line.size();
    }
}

TEST(GedcomReader, GrowsTheTableByTheFixedStep) {
    std::string text;
    for (int n = 1; n <= 1024; ++n) text += "0 @I" + std::to_string(n) + "@ INDI\n";
    auto r = read_gedcom(text);
    EXPECT_EQ(r->result, 1024);
    EXPECT_EQ(r->state.person_capacity, 2047);
    EXPECT_EQ((*r)[1024].gedcom_id, 1024);
    EXPECT_EQ(r->state.persons[2048].desc_number.high, -1);  // cleared up to i + 1024

    // More individuals than the capacity: sized from the count before pass 1.
    text += "0 @I1025@ INDI\n0 @I1026@ INDI\n";
    auto s = read_gedcom(text);
    EXPECT_EQ(s->result, 1026);
    EXPECT_EQ(s->state.person_capacity, 2049);  // 1026 grown again at index 1026
}

// A table that cannot be made for the file: nobody of it was read, and the message says so,
// not the size of the table the program started with.
TEST(GedcomReader, ATableThatCannotBeMadeReadsNobody) {
    std::string text;
    for (int n = 1; n <= 3000; ++n) text += "0 @I" + std::to_string(n) + "@ INDI\n";
    platform::set_large_block_limit(2000 * sizeof(PersonRecord));
    auto r = read_gedcom(text);
    platform::set_large_block_limit(0);
    EXPECT_EQ(r->result, -1);
    EXPECT_EQ(r->state.person_count, 0);
    ASSERT_EQ(r->host.messages.size(), 1u);
    EXPECT_EQ(r->host.messages[0].text, u"Fichier GEDCOM limit\u00E9 \u00E0 0 personnes par la m\u00E9moire\n");
    EXPECT_EQ(r->host.messages[0].type, platform::MB_STOP);
}

TEST(GedcomReader, SnapshotAndStatusTexts) {
    std::string text = "0 HEAD\n0 @I1@ INDI\n";
    for (int k = 0; k < 100000; ++k) text += "1 NOTE x\n";
    platform::LANGUE = platform::LANG_ENGLISH;
    auto r = read_gedcom(text);
    platform::LANGUE = platform::LANG_FRENCH;
    ASSERT_EQ(r->result, 1);
    ASSERT_NE(r->state.cache_file, nullptr);
    EXPECT_EQ(read_snapshot_count(r->state.cache_file), 1);
    const std::u16string expected[] = {u"Read lines Name : 50000\n", u"Read lines Name : 100000\n",
                                       u"Read lines Wedding : 50000\n", u"Read lines Wedding : 100000\n",
                                       u"For help, press F1"};
    ASSERT_EQ(r->host.status_texts.size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) EXPECT_EQ(r->host.status_texts[k], expected[k]);
}

// A birth (death) is told by one event, its date and place together: BIRT (DEAT) with a date,
// else the first CHR or BAPM (BURI) with a date, else BIRT's (DEAT's) place alone, else the first
// christening's (burial's) place; whatever the order of the lines, and whichever of the records
// of one identifier they stand in.
TEST(GedcomReader, OneEventTellsTheBirthAndOneTheDeath) {
    struct Case {
        const char* lines;
        int birth;
        int death;
        const char16_t* birth_place;
        const char16_t* death_place;
    };
    const Case cases[] = {
        // Both dated: BIRT, without the christening's place.
        {"1 BIRT\n2 DATE 1900\n1 CHR\n2 DATE 1901\n2 PLAC Lyon\n", 1900, 0, u"", u""},
        {"1 CHR\n2 DATE 1901\n2 PLAC Lyon\n1 BIRT\n2 DATE 1900\n", 1900, 0, u"", u""},
        {"1 BIRT\n2 DATE 1900\n1 BIRT\n2 DATE 1904\n2 PLAC Nice\n", 1900, 0, u"", u""},
        // A birth with a place only gives way to a dated christening, which brings its own place.
        {"1 BIRT\n2 PLAC Paris\n1 NOTE x\n1 BAPM\n2 DATE 1902\n2 PLAC Lyon\n", 1902, 0, u"Lyon", u""},
        {"1 BIRT\n2 PLAC Paris\n1 CHR\n2 DATE 1901\n", 1901, 0, u"", u""},
        {"1 BIRT\n2 PLAC Paris\n1 CHR\n2 PLAC Lyon\n", 0, 0, u"Paris", u""},
        {"1 CHR\n2 PLAC Lyon\n1 BIRT\n2 PLAC Paris\n", 0, 0, u"Paris", u""},
        {"1 CHR\n2 PLAC Lyon\n1 BAPM\n2 DATE 1902\n", 1902, 0, u"", u""},
        {"1 BIRT Y\n2 DATE someday\n1 BAPM\n2 DATE 1902\n", 1902, 0, u"", u""},
        {"1 CHR\n2 DATE 1901\n1 OCCU x\n1 BAPM\n2 DATE 1902\n2 PLAC Lyon\n", 1901, 0, u"", u""},
        {"1 BAPM\n2 DATE 1902\n2 PLAC Lyon\n", 1902, 0, u"Lyon", u""},
        {"1 BIRT\n2 DATE 1900\n2 NOTE x\n2 DATE 1903\n", 1903, 0, u"", u""},  // within one event, the last
        {"1 BIRTH\n2 PLAC Nice\n2 DATE 1904\n", 1904, 0, u"Nice", u""},
        // A burial written before the death gives neither its date nor its place to it.
        {"1 BURI\n2 DATE 4 SEP 1900\n2 PLAC Cemetery\n1 DEAT\n2 DATE 1 SEP 1900\n", 0, 1900, u"", u""},
        {"1 DEAT\n2 DATE 1950\n1 OCCU King\n1 BURI\n2 DATE 1951\n2 PLAC Saint-Denis\n", 0, 1950, u"", u""},
        {"1 DEAT\n2 PLAC Paris\n1 BURI\n2 DATE 1951\n2 PLAC Saint-Denis\n", 0, 1951, u"", u"Saint-Denis"},
        {"1 DEAT Y\n1 SEX M\n1 BURI\n2 DATE 1951\n2 PLAC Saint-Denis\n", 0, 1951, u"", u"Saint-Denis"},
        {"1 BURI\n2 DATE 1951\n", 0, 1951, u"", u""},
        {"1 DEAT\n1 FAMS @F1@\n2 DATE 1960\n", 0, 1960, u"", u""},  // family links keep the event
        {"1 RESI\n2 DATE 1970\n2 PLAC Paris\n", 0, 0, u"", u""},
        // The same person's lines over two records of its identifier.
        {"1 BIRT\n2 DATE 1900\n0 @I1@ INDI\n1 CHR\n2 DATE 1901\n2 PLAC Lyon\n", 1900, 0, u"", u""},
        {"1 CHR\n2 DATE 1901\n2 PLAC Lyon\n0 @F1@ FAM\n0 @I1@ INDI\n1 BIRT\n2 PLAC Paris\n", 1901, 0, u"Lyon", u""},
        {"1 BURI\n2 DATE 1951\n2 PLAC Nice\n0 @I1@ INDI\n1 DEAT\n2 DATE 1950\n", 0, 1950, u"", u""},
        // Every level-0 line ends the person, a header or a record without text as well.
        {"1 BIRT\n0 HEAD\n2 DATE 1905\n", 0, 0, u"", u""},
        {"1 BIRT\n0 @N1@ NOTE\n2 DATE 1906\n", 0, 0, u"", u""},
    };
    for (const Case& c : cases) {
        auto r = read_gedcom(std::string("0 @I1@ INDI\n") + c.lines);
        SCOPED_TRACE(c.lines);
        EXPECT_EQ((*r)[1].birth_date.year, c.birth);
        EXPECT_EQ((*r)[1].death_date.year, c.death);
        EXPECT_EQ(std::u16string((*r)[1].birth_place), c.birth_place);
        EXPECT_EQ(std::u16string((*r)[1].death_place), c.death_place);
    }
}

namespace {

// The country, region and department flags that split_place gives for a place.
std::vector<int> flags_of_place(ChartState& state, const char* place) {
    std::string text(place);
    char16_t town[kPlaceUnits] = {};
    std::int16_t f[3] = {};
    split_place(state, text.data(), town, f[0], f[1], f[2]);
    return std::vector<int>{f[0], f[1], f[2]};
}

}  // namespace

// Only the family links FAMC and FAMS leave an event open: any other tag, an F-tag such as FACT
// or FCOM included, ends it, so its DATE and PLAC lines tell nothing of the birth or death. CHR
// is the tag CHR alone: an adult christening (CHRA) is no stand-in for the birth.
TEST(GedcomReader, TagsAfterAnEventDoNotRunIntoIt) {
    struct Case {
        const char* lines;
        int birth;
        int birth_month;
        int death;
        const char16_t* birth_place;
        const char16_t* death_place;
    };
    const Case cases[] = {
        {"1 BAPM\n2 DATE 3 MAR 1890\n2 PLAC Paris\n1 FCOM\n2 DATE 1 MAY 1901\n2 PLAC Lyon\n", 1890, 3, 0, u"Paris", u""},
        {"1 BIRT\n1 FACT Farmer\n2 DATE 1920\n2 PLAC Lyon\n", 0, 0, 0, u"", u""},
        {"1 DEAT\n2 DATE 1950\n2 PLAC Nice\n1 FACT x\n2 DATE 1960\n2 PLAC Roma\n", 0, 0, 1950, u"", u"Nice"},
        {"1 DEAT\n1 FACT x\n1 BURI\n2 DATE 1951\n", 0, 0, 1951, u"", u""},
        {"1 BIRT\n1 FAMC @F1@\n2 DATE 1900\n", 1900, 0, 0, u"", u""},
        {"1 DEAT\n1 FAMS @F1@\n2 PLAC Nice\n", 0, 0, 0, u"", u"Nice"},
        {"1 CHRA\n2 DATE 1921\n2 PLAC Lyon\n", 0, 0, 0, u"", u""},
        {"1 CHRA\n2 DATE 1921\n1 BAPM\n2 DATE 1902\n2 PLAC Genova\n", 1902, 0, 0, u"Genova", u""},
        {"1 CHR\n2 DATE 1901\n", 1901, 0, 0, u"", u""},
    };
    for (const Case& c : cases) {
        auto r = read_gedcom(std::string("0 @I1@ INDI\n") + c.lines);
        SCOPED_TRACE(c.lines);
        EXPECT_EQ((*r)[1].birth_date.year, c.birth);
        EXPECT_EQ((*r)[1].birth_date.month, c.birth_month);
        EXPECT_EQ((*r)[1].death_date.year, c.death);
        EXPECT_EQ(std::u16string((*r)[1].birth_place), c.birth_place);
        EXPECT_EQ(std::u16string((*r)[1].death_place), c.death_place);
    }
    // The same in a whole file, with the flags of the places the events give.
    auto f = read_gedcom_file(test::data_dir() + "/event_tags.ged");
    ASSERT_EQ(f->result, 3);
    const auto department = [&](const char* place) { return flags_of_place(f->state, place)[2]; };
    EXPECT_EQ((*f)[1].birth_date.year, 1890);
    EXPECT_EQ(std::u16string((*f)[1].birth_place), u"Paris");
    EXPECT_EQ((*f)[1].death_date.year, 1960);
    EXPECT_EQ(std::u16string((*f)[1].death_place), u"Nice");
    EXPECT_EQ((*f)[1].flag_department, department("Paris, 75000, Seine, Île-de-France, France"));
    EXPECT_EQ((*f)[2].birth_date.year, 1885);
    EXPECT_EQ(std::u16string((*f)[2].birth_place), u"Rouen");
    EXPECT_EQ((*f)[2].death_date.year, 1949);
    EXPECT_EQ((*f)[2].flag_department, department("Rouen, 76000, Seine-Maritime, Haute-Normandie, France"));
    EXPECT_EQ((*f)[3].birth_date.year, 1915);
    EXPECT_EQ(std::u16string((*f)[3].birth_place), u"Paris");
}

// The flags follow the places of the events that tell the birth and death, written as those
// lines would be in file order: a birth place's replace all three, a death place's fill those
// still 0, a nationality replaces the country.
TEST(GedcomReader, FlagsFollowTheEventsThatTellBirthAndDeath) {
    auto r = read_gedcom_file(test::data_dir() + "/birth_death_events.ged");
    ASSERT_EQ(r->result, 6);
    const auto flags_of = [&](const char* place) { return flags_of_place(r->state, place); };
    const auto flags = [&](int i) {
        return std::vector<int>{(*r)[i].flag_country, (*r)[i].flag_region, (*r)[i].flag_department};
    };
    const std::vector<int> none{0, 0, 0};
    const char* const evreux = "Évreux, 27000, Eure, Haute-Normandie, France";
    struct Case {
        int person;
        const char16_t* birth;
        const char16_t* birth_place;
        const char16_t* death;
        const char16_t* death_place;
        std::vector<int> flags;
    };
    // Belgian by a NATI line before the events, dead at Lyon: the death place fills the rest.
    const std::vector<int> lyon = flags_of("Lyon, 69001, Rhône, Rhône-Alpes, France");
    const std::vector<int> belgian_in_lyon{country_flag("Belge", r->state.gedcom_language, r->state.code_page),
                                           lyon[1], lyon[2]};
    const Case cases[] = {
        {1, u"16/01/1606", u"Brington", u"", u"", flags_of("Brington, , Northamptonshire, , Angleterre")},
        {2, u"", u"", u"01/09/1900", u"", none},
        {3, u"", u"", u"03/03/1950", u"Quimper", flags_of("Quimper, 29000, Finistère, Bretagne, France")},
        {4, u"02/02/1802", u"Rennes", u"", u"", flags_of("Rennes, 35000, Ille-et-Vilaine, Bretagne, France")},
        {5, u"06/09/1888", u"", u"18/11/1969", u"Lyon", belgian_in_lyon},
        {6, u"1901", u"Évreux", u"1980", u"", flags_of(evreux)},
    };
    EXPECT_NE(belgian_in_lyon[0], 0);
    EXPECT_NE(lyon[1], 0);
    EXPECT_NE(flags_of(evreux), none);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.person);
        const PersonRecord& p = (*r)[c.person];
        EXPECT_EQ(date_text(p.birth_date, DATE_FORMAT_DMY_SLASH, DATE_FRENCH), c.birth);
        EXPECT_EQ(std::u16string(p.birth_place), c.birth_place);
        EXPECT_EQ(date_text(p.death_date, DATE_FORMAT_DMY_SLASH, DATE_FRENCH), c.death);
        EXPECT_EQ(std::u16string(p.death_place), c.death_place);
        EXPECT_EQ(flags(c.person), c.flags);
    }
}

// A record without identifier (GEDCOM 7 allows one that nothing names) ends the record before it.
// An individual without identifier could stand only alone, out of every chart: it is left out.
// A family without identifier links its partners and children as any family does. The lines of
// other records never act on the family before them.
TEST(GedcomReader, RecordsWithoutIdentifierEndTheRecordBefore) {
    const std::string people =
        "0 HEAD\n0 @I1@ INDI\n1 NAME John /Doe/\n1 SEX M\n0 INDI\n1 NAME Jane /Roe/\n1 SEX F\n1 DEAT\n2 DATE 1950\n"
        "0 @I2@ INDI\n0 @I3@ INDI\n0 @I4@ INDI\n";
    struct Case {
        const char* families;
        int father3, mother3;   // of I3
        int spouse1, spouse3;   // first spouse of I1 and of I3
    };
    const Case cases[] = {
        {"0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 FAM\n1 HUSB @I3@\n1 WIFE @I4@\n", 1, 2, 2, 4},
        {"0 FAM\n1 CHIL @I3@\n1 HUSB @I1@\n1 WIFE @I2@\n", 1, 2, 2, 0},
        {"0 @F1@ FAM\n1 HUSB @I1@\n0 FAM\n1 WIFE @I2@\n1 CHIL @I3@\n", 0, 2, 0, 0},
        {"0 @F1@ FAM\n1 HUSB @I1@\n0 @N1@ NOTE x\n1 WIFE @I2@\n1 CHIL @I3@\n", 0, 0, 0, 0},
        {"0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I3@\n0 TRLR\n1 WIFE @I2@\n", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.families);
        for (const int biologique : {0, 1}) {
            auto r = read_gedcom(people + c.families, biologique);
            ASSERT_EQ(r->result, 4);
            EXPECT_EQ(std::u16string((*r)[1].surname), u"Doe");
            EXPECT_EQ((*r)[1].sex, SEX_MALE);
            EXPECT_EQ((*r)[1].death_date.year, 0);
            EXPECT_EQ((*r)[3].father, c.father3);
            EXPECT_EQ((*r)[3].mother, c.mother3);
            EXPECT_EQ((*r)[1].spouse[0], c.spouse1);
            EXPECT_EQ((*r)[3].spouse[0], c.spouse3);
        }
    }
    // Reading order numbers only the individuals that have an identifier.
    auto sparse = read_gedcom("0 @I5000@ INDI\n0 INDI\n1 NAME Jane /Roe/\n0 @I3000@ INDI\n1 NAME Joe /Poe/\n");
    ASSERT_EQ(sparse->result, 2);
    EXPECT_EQ(std::u16string((*sparse)[2].surname), u"Poe");
    auto named = read_gedcom("0 @Abe@ INDI\n0 INDI\n1 NAME Jane /Roe/\n0 @Mona@ INDI\n1 NAME Mona /Poe/\n");
    ASSERT_EQ(named->result, 2);
    EXPECT_EQ(std::u16string((*named)[2].surname), u"Poe");
    EXPECT_EQ(named->state.identifiers.of(2), "@Mona@");
}

// @VOID@ names no one: no link, no family, no stand-in partner, with identifiers that are names
// or numbers.
TEST(GedcomReader, VoidReferencesMakeNoLink) {
    const std::vector<std::string> numbered = {"", "@I1@", "@I2@", "@I3@"};
    const std::vector<std::string> names = {"", "@Abe@", "@Mona@", "@Homer@"};
    for (const auto* ids : {&numbered, &names}) {
        const auto id = [ids](int n) { return (*ids)[static_cast<std::size_t>(n)]; };
        const std::string text = "0 " + id(1) + " INDI\n1 FAMC @VOID@\n1 FAMC @F1@\n" +  //
                                 "0 " + id(2) + " INDI\n" +                               //
                                 "0 " + id(3) + " INDI\n1 FAMC @VOID@\n" +               //
                                 "0 @F1@ FAM\n1 HUSB @VOID@\n1 WIFE " + id(2) + "\n1 CHIL " + id(3) + "\n" +
                                 "0 @F2@ FAM\n1 CHIL " + id(1) + "\n1 HUSB " + id(3) + "\n1 WIFE @VOID@\n1 CHIL @VOID@\n";
        SCOPED_TRACE(text);
        auto r = read_gedcom(text, 1);
        ASSERT_EQ(r->result, 3);
        EXPECT_EQ((*r)[1].famc, 1);
        EXPECT_EQ((*r)[3].has_famc, 0);
        EXPECT_EQ((*r)[3].famc, 0);
        EXPECT_EQ((*r)[3].mother, 2);  // its FAMC @VOID@ is no family of its own
        EXPECT_EQ((*r)[3].father, 0);
        EXPECT_EQ((*r)[2].union_count, 0);
        EXPECT_EQ((*r)[3].union_count, 0);
        EXPECT_EQ((*r)[1].father, 0);  // F2 is not its first family
    }
}

TEST(GedcomReader, FirstNameWithASurnameWins) {
    auto r = read_gedcom("0 @I1@ INDI\n1 NAME John /Smith/\n1 NAME Jack /Jones/\n0 @I2@ INDI\n1 NAME Anna\n1 NAME Anne /Roy/\n");
    EXPECT_EQ(std::u16string((*r)[1].surname), u"Smith");
    EXPECT_EQ(std::u16string((*r)[1].first_name), u"John");
    EXPECT_EQ(std::u16string((*r)[2].surname), u"Roy");
    EXPECT_EQ(std::u16string((*r)[2].first_name), u"Anna");  // the later line only fills the surname
}

TEST(GedcomReader, MarriageDates) {
    const std::string people = "0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n";

    // A date before both partners waits for the second one, and then goes in whole.
    auto early = read_gedcom(people + "0 @F1@ FAM\n1 MARR\n2 DATE ABT 12 MAR 1850\n1 WIFE @I2@\n1 HUSB @I1@\n"
                                      "0 @F2@ FAM\n1 MARR\n2 DATE BET 1943 AND 1945\n1 HUSB @I3@\n1 WIFE @I2@\n");
    for (int p : {1, 2}) {
        const EventDate& d = (*early)[p].marriage_date[0];
        EXPECT_EQ(d.qualifier, DATE_ABOUT);
        EXPECT_EQ(d.year, 1850);
        EXPECT_EQ(d.month, 3);
        EXPECT_EQ(d.day, 12);
    }
    for (const EventDate& d : {(*early)[2].marriage_date[1], (*early)[3].marriage_date[0]}) {
        EXPECT_EQ(d.qualifier, DATE_BETWEEN);
        EXPECT_EQ(d.year, 1943);
        EXPECT_EQ(d.year2, 1945);
    }

    // Once both are known the date goes into their union whole.
    auto late = read_gedcom(people + "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE BEF 1851\n");
    EXPECT_EQ((*late)[1].marriage_date[0].qualifier, DATE_BEFORE);
    EXPECT_EQ((*late)[2].marriage_date[0].year, 1851);

    // A family with a husband only never dates his free union slots, nor his other unions.
    auto alone = read_gedcom(people +
                             "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1850\n"
                             "0 @F2@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 1870\n");
    EXPECT_EQ((*alone)[1].union_count, 1);
    EXPECT_EQ((*alone)[1].marriage_date[0].year, 1850);
    EXPECT_EQ((*alone)[1].marriage_date[1].year, 0);

    // MARC counts only when it does not follow MARR; first in its family it is the marriage.
    auto marc = read_gedcom(people +
                            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n1 MARC\n2 DATE 1860\n"
                            "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I2@\n1 MARC\n2 DATE 1861\n"
                            "0 @F3@ FAM\n1 MARC\n2 DATE 1862\n1 HUSB @I3@\n1 WIFE @I1@\n");
    EXPECT_EQ((*marc)[1].marriage_date[0].year, 0);
    EXPECT_EQ((*marc)[3].marriage_date[0].year, 1861);
    EXPECT_EQ((*marc)[3].marriage_date[1].year, 1862);
    EXPECT_EQ((*marc)[1].marriage_date[1].year, 1862);
}

TEST(GedcomReader, MarriagePlaceFlagsFollowOnlyAWrittenUnion) {
    // I1 and I6 have four unions each; I11 has none. A place of a couple that no slot links
    // gives neither partner its flags; once one side holds the union, both take them.
    std::string text;
    for (int n = 1; n <= 11; ++n) text += "0 @I" + std::to_string(n) + "@ INDI\n";
    for (int n = 2; n <= 5; ++n) text += "0 @F" + std::to_string(n) + "@ FAM\n1 HUSB @I1@\n1 WIFE @I" + std::to_string(n) + "@\n";
    for (int n = 7; n <= 10; ++n) text += "0 @F" + std::to_string(n) + "@ FAM\n1 HUSB @I" + std::to_string(n) + "@\n1 WIFE @I6@\n";
    struct Case {
        const char* family;
        int wife;
        int flag;
    };
    const Case cases[] = {
        {"0 @F20@ FAM\n1 HUSB @I1@\n1 WIFE @I6@\n1 MARR\n2 PLAC Paris, , , , France\n", 6, 0},
        {"0 @F20@ FAM\n1 HUSB @I1@\n1 WIFE @I11@\n1 MARR\n2 PLAC Paris, , , , France\n", 11, 207},
    };
    for (const Case& c : cases) {
        auto r = read_gedcom(text + c.family);
        SCOPED_TRACE(c.family);
        EXPECT_EQ((*r)[1].union_count, 4);
        EXPECT_EQ((*r)[1].flag_country, c.flag);
        EXPECT_EQ((*r)[c.wife].flag_country, c.flag);
    }
}

// Identifiers that cannot number their persons: the file is read in reading order and every
// reference finds the record whose identifier it writes, whatever number hides in it.
TEST(GedcomReader, IdentifiersWithoutAUsableNumberKeepEveryPerson) {
    const struct {
        const char* what;
        const char* husband;
        const char* wife;
        const char* child;
    } cases[] = {
        {"more than an int holds", "@I2147483648@", "@I4294967297@", "@I999999999999@"},
        {"a minus sign beside the same number", "@I5@", "@I-5@", "@I6@"},
        {"zero", "@I0@", "@I0000@", "@I1@"},
        {"names", "@Abraham_Simpson@", "@Mona_Simpson@", "@Homer_Simpson@"},
        {"one number written three ways", "@I5@", "@P5@", "@I05@"},
        {"a letter after the number", "@I7@", "@I7a@", "@I8@"},
        {"sparse numbers, one of them twice", "@I5000@", "@P5000@", "@I1@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string("0 HEAD\n") +                                   //
                                 "0 " + c.husband + " INDI\n1 NAME Abe /Husband/\n" +          //
                                 "0 " + c.wife + " INDI\n1 NAME Mona /Wife/\n" +               //
                                 "0 " + c.child + " INDI\n1 NAME Homer /Child/\n1 FAMC @F1@\n" +  //
                                 "0 @F1@ FAM\n1 WIFE " + c.wife + "\n1 CHIL " + c.child + "\n1 HUSB " + c.husband +
                                 "\n0 TRLR\n";
        auto r = read_gedcom(text, 1);
        ASSERT_EQ(r->result, 3);
        EXPECT_TRUE(r->host.messages.empty());
        const char* ids[] = {c.husband, c.wife, c.child};
        const char16_t* surnames[] = {u"Husband", u"Wife", u"Child"};
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(std::u16string((*r)[k].surname), surnames[k - 1]) << k;
            EXPECT_EQ(r->state.identifiers.of(k), ids[k - 1]);
            EXPECT_EQ(r->state.identifiers.find(ids[k - 1]), k);
        }
        EXPECT_EQ((*r)[3].father, 1);
        EXPECT_EQ((*r)[3].mother, 2);
        EXPECT_EQ((*r)[3].famc, 1);
        EXPECT_EQ((*r)[1].union_count, 1);
        EXPECT_EQ((*r)[1].spouse[0], 2);
        EXPECT_EQ((*r)[2].child_count, 1);
        EXPECT_EQ((*r)[0].surname[0], u'\0');  // nothing lands in the dummy record
    }
}

TEST(GedcomReader, NumberedIdentifiersKeepTheirNumbers) {
    // The same identifier written twice is one individual written twice, not two identifiers:
    // direct numbering reads both records into one person, reading order keeps both.
    auto direct = read_gedcom("0 @I1@ INDI\n0 @I2@ INDI\n0 @I2@ INDI\n1 NAME Again /Two/\n");
    EXPECT_EQ(direct->result, 2);
    EXPECT_EQ(std::u16string((*direct)[2].surname), u"Two");
    EXPECT_TRUE(direct->state.identifiers.empty());
    auto sparse = read_gedcom("0 @I5000@ INDI\n0 @I3000@ INDI\n0 @I3000@ INDI\n");
    EXPECT_EQ(sparse->result, 3);
    EXPECT_EQ((*sparse)[3].gedcom_id, 3000);
    EXPECT_TRUE(sparse->state.identifiers.empty());

    // A named file read before leaves nothing behind.
    Read r;
    r.path = write_temp("0 @Abe@ INDI\n");
    ASSERT_EQ(lireged(r.state, r.path), 1);
    EXPECT_FALSE(r.state.identifiers.empty());
    std::remove(r.path.c_str());
    r.path = write_temp("0 @I4@ INDI\n");
    ASSERT_EQ(lireged(r.state, r.path), 4);
    EXPECT_TRUE(r.state.identifiers.empty());
    std::remove(r.path.c_str());
}

TEST(GedcomReader, ReferencesByIdentifierMissingPersonsAndFamilies) {
    // A partner that no record describes becomes a new, empty person; a child that none
    // describes is refused. Families are told apart by their whole identifier, so a child who
    // names its parents' family is not claimed by another family with the same digits.
    auto r = read_gedcom(
        "0 @Abe@ INDI\n0 @Mona@ INDI\n0 @Herb@ INDI\n1 FAMC @G1@\n0 @Homer@ INDI\n1 FAMC @F1@\n"
        "0 @F1@ FAM\n1 HUSB @Abe@\n1 WIFE @Mona@\n1 CHIL @Homer@\n1 CHIL @Herb@\n"
        "0 @G1@ FAM\n1 HUSB @Abe@\n1 WIFE @Gaby@\n1 CHIL @Herb@\n1 CHIL @Ghost@\n1 CHIL @Homer@\n",
        1);
    ASSERT_EQ(r->result, 5);
    EXPECT_EQ((*r)[4].father, 1);
    EXPECT_EQ((*r)[4].mother, 2);
    EXPECT_EQ((*r)[3].father, 1);
    EXPECT_EQ((*r)[3].mother, 5);
    EXPECT_EQ((*r)[5].gedcom_id, 0);
    EXPECT_EQ(r->state.identifiers.of(5), "");
    EXPECT_EQ((*r)[1].union_count, 2);
    EXPECT_EQ((*r)[1].spouse[1], 5);
    EXPECT_EQ((*r)[5].child_count, 1);
}

TEST(GedcomReader, CountIndividualsTellsWhetherIdentifiersNumberThePersons) {
    const struct {
        const char* id;
        bool numbered;
    } cases[] = {
        {"@I1@", true},           {"@PERSON12@", true},  {"@I2147483647@", true}, {"@I5a@", true},
        {"@I2147483648@", false}, {"@I0@", false},       {"@I000@", false},       {"@I-5@", false},
        {"@-5@", false},          {"@X@", false},        {"@@", false},
    };
    for (const auto& c : cases) {
        const std::string path = write_temp(std::string("0 @I3@ INDI\n0 ") + c.id + " INDI\n0 @I2@ INDI\n");
        GedcomBuffer buffer;
        ASSERT_EQ(read_whole_file(buffer, path), 1);
        std::remove(path.c_str());
        int largest = 0;
        bool numbered = !c.numbered;
        EXPECT_EQ(count_individuals(buffer, largest, &numbered), 3) << c.id;
        EXPECT_EQ(numbered, c.numbered) << c.id;
    }
}
