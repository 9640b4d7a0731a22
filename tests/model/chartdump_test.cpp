// Integration tests: real GEDCOM files and the project's fixtures read through tools/chartdump,
// checked against values read by hand in the files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system_reason.h"
#include "run_command.h"
#include "test_paths.h"

namespace {

struct Dump {
    int status = -1;
    std::string text;

    /// The line of person `index` (each person is one line of the output).
    std::string person(int index) const {
        const std::string key = "{\"index\": " + std::to_string(index) + ",";
        const std::size_t at = text.find("\n" + key);
        if (at == std::string::npos) return std::string();
        return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    }
};

Dump chartdump(const std::string& file) {
    Dump d;
    const std::string command = quorvel::test::binary_dir() + "/tools/chartdump '" + file + "'";
    const quorvel::test::CommandResult run = quorvel::test::run_command(command);
    d.status = run.status;
    d.text = run.out;
    return d;
}

const std::string kIdleOnly =
    "\"messages\": [\n{\"text\": \"Pour l'aide, appuyer sur F1\", \"caption\": \"\", \"type\": 0}\n],\n";

struct FileCase {
    const char* file;  // in the shared GEDCOM folder, or tests/data when it starts with "data/"
    const char* header;
    std::vector<std::pair<int, std::vector<std::string>>> persons;  // index and fragments of its line
};

std::string path_of(const std::string& file) {
    if (file.rfind("data/", 0) == 0) return quorvel::test::data_dir() + file.substr(4);
    return quorvel::test::gedcom_dir() + "/" + file;
}

}  // namespace

TEST(Chartdump, RealAndFixtureFilesReadAsTheyAreWritten) {
    const FileCase cases[] = {
        {"bach.ged",
         "\"person_count\": 33,\n\"code_page\": 65001,\n\"gedcom_language\": 1,\n\"numbering\": \"direct\",\n",
         {
             {1, {"\"surname\": \"Bach\", \"given_names\": \"Veit\", \"first_name\": \"Veit\"", "\"death_text\": \"1619\"",
                  "\"children\": [2], \"child_count\": 1"}},
             {2, {"\"given_names\": \"Johannes Hans\", \"first_name\": \"Johannes\"", "\"father\": 1,"}},
         }},
        // UTF-8 accents, French places with a place part before the town (the default place
        // format takes that first part as the town), unions and children.
        {"bourbon.ged",
         "\"person_count\": 305,\n\"code_page\": 65001,\n\"gedcom_language\": 0,\n\"numbering\": \"direct\",\n",
         {
             {1, {"\"surname\": \"CAPET\", \"given_names\": \"Louis XIII\", \"first_name\": \"Louis\"",
                  "\"birth_text\": \"27/09/1601\", \"death_text\": \"14/05/1643\", \"birth_place\": \"\", "
                  "\"death_place\": \"Château\", \"father\": 20, \"mother\": 21",
                  "\"spouses\": [{\"spouse\": 2, \"date\": {\"qualifier\": 0, \"year\": 1615, \"month\": 11, \"day\": 21,",
                  "\"children\": [3, 4], \"child_count\": 2", "\"famc\": 11, \"has_famc\": 1"}},
             {3, {"\"given_names\": \"Louis XIV\"", "{\"spouse\": 5,", "{\"spouse\": 7,", "\"children\": [6, 14]"}},
             // DEAT, then an occupation, then BURI: the death is the DEAT's.
             {20, {"\"given_names\": \"Henri IV\"", "\"death_text\": \"14/05/1610\"", "\"death_place\": \"Rue de la Ferronnerie\""}},
         }},
        {"kennedy.ged",  // LANG Anglo-Saxon is not a known language: the view's 0 stays
         "\"person_count\": 208,\n\"code_page\": 65001,\n\"gedcom_language\": 0,\n\"numbering\": \"direct\",\n",
         {
             {104, {"\"surname\": \"KENNEDY\", \"given_names\": \"John Fitzgerald\", \"first_name\": \"John\"",
                    "\"birth_text\": \"29/05/1917\", \"death_text\": \"22/11/1963\", \"birth_place\": \"Brookline\", "
                    "\"death_place\": \"Dallas\", \"father\": 105, \"mother\": 66",
                    "\"spouses\": [{\"spouse\": 22, \"date\": {\"qualifier\": 0, \"year\": 1953, \"month\": 9, \"day\": 12,",
                    "\"date_text\": \"12/09/1953\", \"place\": \"Newport\"}]", "\"children\": [90, 94, 122], \"child_count\": 3",
                    "\"famc\": 0, \"has_famc\": 1"}},
         }},
        // ANSEL, CR LF, identifiers like @PERSON1@, a family whose identifier has no number.
        {"TGC551LF.ged",
         "\"person_count\": 15,\n\"code_page\": 0,\n\"gedcom_language\": 1,\n\"numbering\": \"direct\",\n",
         {
             {1, {"\"surname\": \"Torture\", \"given_names\": \"Joseph Tag\"",
                  // BIRT and DEAT, never the christenings and burials listed after them.
                  "\"birth_text\": \"31/12/1965\", \"death_text\": \"Vers  15/01/2001\", \"birth_place\": \"Salt Lake City\", "
                  "\"death_place\": \"New York\"",
                  "\"father\": 5, \"mother\": 6",
                  "{\"spouse\": 2, \"date\": {\"qualifier\": 0, \"year\": 1997, \"month\": 12, \"day\": 31,",
                  "\"place\": \"The place\"}", "{\"spouse\": 8,", "\"children\": [3, 4, 7], \"child_count\": 3"}},
             {6, {"\"surname\": \"Caregiver\"", "\"children\": [1]"}},
         }},
        {"data/ansel.ged", "\"person_count\": 1,\n\"code_page\": 0,\n\"gedcom_language\": 0,\n\"numbering\": \"direct\",\n",
         {
             {1, {"\"surname\": \"Lefèvre\", \"given_names\": \"René François\", \"first_name\": \"René\"",
                  "\"birth_place\": \"Évreux\"", "\"flag_country\": 207, \"flag_region\": 469, \"flag_department\": 494"}},
         }},
        // Birth places set the flags, death and marriage places fill only the empty ones, NATI
        // sets the country, a place under BAPM after BIRT is not the birth's.
        {"data/places_and_flags.ged", "\"person_count\": 5,\n",
         {
             {1, {"\"birth_place\": \"Évreux\", \"death_place\": \"Genève\"", "\"place\": \"Quimper\"}",
                  "\"flag_country\": 207, \"flag_region\": 469, \"flag_department\": 494"}},
             {2, {"\"death_place\": \"Paris\"", "\"place\": \"Quimper\"}",
                  "\"flag_country\": 399, \"flag_region\": 492, \"flag_department\": 578"}},
             {3, {"\"birth_place\": \"Lyon\"", "\"father\": 1, \"mother\": 2",
                  "\"flag_country\": 0, \"flag_region\": 0, \"flag_department\": 0"}},
             {4, {"{\"spouse\": 5,", "\"place\": \"Rennes\"}", "\"flag_country\": 207, \"flag_region\": 488, \"flag_department\": 535"}},
         }},
        // GEDCOM 7 forms: a burial after the death and a christening after an empty birth, an
        // individual and a family without identifier, @VOID@, calendar keywords, years before
        // the era.
        {"data/gedcom7_records.ged", "\"person_count\": 5,\n",
         {
             {1, {"\"death_text\": \"14/05/1610\"", "\"death_place\": \"Paris\"", "{\"spouse\": 2, \"date\": {\"qualifier\": 0, \"year\": 1600,"}},
             {2, {"\"sex\": 2, \"surname\": \"Medicis\"", "\"birth_text\": \"26/04/1575\""}},
             {3, {"\"sex\": 1, \"surname\": \"Treize\"", "\"birth_text\": \"27/09/1601\"", "\"father\": 1, \"mother\": 2",
                  "\"spouses\": [], \"children\": [5]", "\"famc\": 1, \"has_famc\": 1"}},
             {4, {"\"surname\": \"Julius\"", "\"birth_text\": \"\", \"death_text\": \"\""}},
             {5, {"\"birth_text\": \"1 Vendémiaire 12\", \"death_text\": \"\"", "\"father\": 3, \"mother\": 0"}},
         }},
        // Dates as programs write them: an estimated birth is the birth, not the christening
        // after it; a range with one readable end says that end; joined numbers, "or".
        {"data/written_dates.ged", "\"person_count\": 4,\n",
         {
             {1, {"\"birth_text\": \"Vers  1763\", \"death_text\": \"Avant 1830\"",
                  "\"death\": {\"qualifier\": 2, \"year\": 0, \"month\": 0, \"day\": 0, \"year2\": 1830,",
                  "{\"spouse\": 2, \"date\": {\"qualifier\": 4, \"year\": 1790,", "\"date_text\": \"Vers  1790\""}},
             {2, {"\"birth_text\": \"Entre 1766 et  1768\", \"death_text\": \"14/11/1831\""}},
             {3, {"\"birth_text\": \"20/05/1791\", \"death_text\": \"Apr\u00E8s 1850\"",
                  "\"death\": {\"qualifier\": 2, \"year\": 1850, \"month\": 0, \"day\": 0, \"year2\": 0,"}},
             {4, {"\"birth_text\": \"05/06/1793\", \"death_text\": \"1850\""}},
         }},
        // Forms of other programs in a Windows-1252 file: qualifiers in full or inside the date,
        // a dash of that set for AND, a phrase in brackets, a time, EST before BET; a birth date
        // without a year leaves the birth to the christening.
        {"data/other_program_dates.ged", "\"person_count\": 3,\n\"code_page\": 1,\n",
         {
             {1, {"\"birth_text\": \"Vers  1748\", \"death_text\": \"Entre 1790 et  1795\"",
                  "{\"spouse\": 2, \"date\": {\"qualifier\": 2, \"year\": 1770, \"month\": 0, \"day\": 0, \"year2\": 1772,"}},
             {2, {"\"birth_text\": \"Vers  06/04/1750\", \"death_text\": \"14/11/1831\""}},
             {3, {"\"birth_text\": \"20/11/1831\"", "\"father\": 1, \"mother\": 2"}},
         }},
        // Identifiers that are names: reading order, each reference finding its own record.
        {"data/named_identifiers.ged",
         "\"person_count\": 11,\n\"code_page\": 65001,\n\"gedcom_language\": 1,\n\"numbering\": \"reading-order\",\n",
         {
             {1, {"\"gedcom_id\": 0, \"sex\": 1, \"surname\": \"Simpson\", \"given_names\": \"Abraham\"",
                  "\"spouses\": [{\"spouse\": 2,", "\"children\": [3], \"child_count\": 1"}},
             {3, {"\"given_names\": \"Homer Jay\"", "\"birth_text\": \"12/05/1956\"", "\"father\": 1, \"mother\": 2",
                  "{\"spouse\": 4, \"date\": {\"qualifier\": 0, \"year\": 1980, \"month\": 4, \"day\": 1,",
                  "\"place\": \"Las Vegas\"}", "\"children\": [9, 10, 11], \"child_count\": 3"}},
             {4, {"\"surname\": \"Bouvier\", \"given_names\": \"Marjorie\"", "\"father\": 5, \"mother\": 6"}},
             {11, {"\"given_names\": \"Margaret Evelyn\"", "\"father\": 3, \"mother\": 4"}},
         }},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        const Dump d = chartdump(path_of(c.file));
        ASSERT_EQ(d.status, 0);
        EXPECT_EQ(d.text.rfind(std::string("{\n") + c.header, 0), 0u) << d.text.substr(0, 200);
        EXPECT_NE(d.text.find(kIdleOnly), std::string::npos);  // no message box, no progress
        for (const auto& [index, fragments] : c.persons) {
            const std::string line = d.person(index);
            ASSERT_FALSE(line.empty()) << "person " << index;
            for (const std::string& f : fragments) EXPECT_NE(line.find(f), std::string::npos) << f << "\n in " << line;
        }
    }
}

TEST(Chartdump, EveryRecordUpToThePersonCountIsListed) {
    const Dump d = chartdump(path_of("bourbon.ged"));
    // 303 individuals numbered up to 305: the two gaps are listed as empty records.
    for (int i = 1; i <= 305; ++i) EXPECT_FALSE(d.person(i).empty()) << i;
    EXPECT_TRUE(d.person(306).empty());
}

TEST(Chartdump, AFileThatCannotBeReadPrintsTheMessage) {
    const Dump d = chartdump("/nonexistent/quorvel.ged");
    EXPECT_EQ(d.status, 1);
    EXPECT_NE(d.text.find("\"person_count\": 0,"), std::string::npos);
    EXPECT_NE(d.text.find("{\"text\": \"lireged : openCL : 137\\u000a/nonexistent/quorvel.ged\\u000a" +
                          std::string(quorvel::platform::system_reason(ENOENT)) + "\", \"caption\": \"quorvel\", \"type\": 16}"),
              std::string::npos);
    EXPECT_NE(d.text.find("\"persons\": []\n}"), std::string::npos);
}

// Some programs align their tags with runs of spaces, indent each line by its level with tabs, or
// put blanks and tabs before the values (SEX, FAMC, HUSB, CHIL, a name, a place): such a file
// reads as its single-spaced twin, header (CHAR ANSEL) included.
TEST(Chartdump, LinesAlignedOrIndentedWithBlanksReadAsSingleSpaced) {
    const Dump plain = chartdump(path_of("data/aligned/plain.ged"));
    ASSERT_EQ(plain.status, 0);
    ASSERT_NE(plain.text.find("\"code_page\": 0,"), std::string::npos);
    ASSERT_NE(plain.person(1).find("\"given_names\": \"Jos\xC3\xA9\""), std::string::npos) << plain.person(1);
    ASSERT_NE(plain.person(3).find("\"father\": 1, \"mother\": 2"), std::string::npos) << plain.person(3);
    for (const char* twin : {"data/aligned/spaces.ged", "data/aligned/tabs.ged", "data/aligned/values.ged"}) {
        const Dump d = chartdump(path_of(twin));
        EXPECT_EQ(d.status, 0) << twin;
        EXPECT_EQ(d.text, plain.text) << twin;
    }
}

// Families whose children come before the partners, or between them, and a marriage before
// both; SEX values in either case; later NAME lines that only complete the surname. The same
// records with numbered identifiers and with names for identifiers read alike.
TEST(Chartdump, FamilyLinesInAnyOrderSexInAnyCaseAndLaterNames) {
    const std::vector<std::pair<int, std::vector<std::string>>> persons = {
        {1, {"\"sex\": 2, \"surname\": \"\", \"given_names\": \"Arwen\"", "\"children\": [7, 8]"}},
        {2, {"\"sex\": 1, \"surname\": \"\", \"given_names\": \"Canute II the Great\", \"first_name\": \"Canute\"",
             "\"children\": [7, 8]"}},
        {3, {"\"sex\": 2, \"surname\": \"Christmas\", \"given_names\": \"Susan\"",
             "\"spouses\": [{\"spouse\": 6, ", "\"date_text\": \"24/12/1880\", \"place\": \"Bethlehem\"",
             "\"children\": [13, 14, 15]"}},
        {4, {"\"sex\": 1, \"surname\": \"Brown\", \"given_names\": \"John\"", "\"children\": [6]"}},
        {6, {"\"father\": 4, \"mother\": 5", "\"children\": [13, 14, 15]"}},
        {7, {"\"sex\": 1,", "\"father\": 2, \"mother\": 1"}},
        {8, {"\"sex\": 2,", "\"father\": 2, \"mother\": 1"}},
        {11, {"\"sex\": 1,", "\"father\": 9, \"mother\": 10"}},
        {12, {"\"father\": 9, \"mother\": 10"}},
        {13, {"\"sex\": 1,", "\"father\": 6, \"mother\": 3"}},
        {14, {"\"father\": 6, \"mother\": 3"}},
        {15, {"\"father\": 6, \"mother\": 3"}},
    };
    for (const char* file : {"data/record_lines/direct.ged", "data/record_lines/by_identifier.ged"}) {
        SCOPED_TRACE(file);
        const Dump d = chartdump(path_of(file));
        ASSERT_EQ(d.status, 0);
        EXPECT_NE(d.text.find("\"person_count\": 15,"), std::string::npos);
        for (const auto& [index, fragments] : persons) {
            const std::string line = d.person(index);
            for (const std::string& f : fragments) EXPECT_NE(line.find(f), std::string::npos) << f << "\n in " << line;
        }
    }
}

namespace {

// The lines of the persons of a file of data/marriage_order/ hold their fragments, and its twin,
// whose family lines stand in another order, dumps the same JSON byte for byte.
void expect_persons_and_twin(const std::string& file, const std::string& twin,
                             const std::vector<std::pair<int, std::vector<std::string>>>& persons) {
    const Dump first = chartdump(path_of("data/marriage_order/" + file));
    ASSERT_EQ(first.status, 0);
    for (const auto& [index, fragments] : persons) {
        const std::string line = first.person(index);
        for (const std::string& f : fragments) EXPECT_NE(line.find(f), std::string::npos) << f << "\n in " << line;
    }
    const Dump other = chartdump(path_of("data/marriage_order/" + twin));
    ASSERT_EQ(other.status, 0);
    EXPECT_EQ(other.text, first.text);
}

}  // namespace

// A marriage given before its partners reads as the same lines given after them: the whole date,
// qualifier and second date included, in the unions of a man who already had four wives too,
// and the place with its flags, cut where a place after the partners is cut.
TEST(Chartdump, AMarriageBeforeItsPartnersReadsAsAfterThem) {
    expect_persons_and_twin("partners_first.ged", "marriage_first.ged", {
        {1, {"{\"spouse\": 2, \"date\": {\"qualifier\": 4, \"year\": 1509, \"month\": 6, \"day\": 11,",
             "{\"spouse\": 3, \"date\": {\"qualifier\": 2, \"year\": 1532, \"month\": 0, \"day\": 0, "
             "\"year2\": 1533,",
             "{\"spouse\": 5, \"date\": {\"qualifier\": 0, \"year\": 1540, \"month\": 1, \"day\": 6,",
             "\"place\": \"Greenwich\"}]"}},
        {6, {"{\"spouse\": 1, \"date\": {\"qualifier\": 0, \"year\": 1540, \"month\": 7, \"day\": 28,",
             "\"place\": \"Oatlands\"}"}},
        {7, {"{\"spouse\": 1, \"date\": {\"qualifier\": 1, \"year\": 1543,", "\"place\": \"Hampton Court\"}"}},
        // Married twice: the later date goes into both unions, as a later DATE line would.
        {8, {"{\"spouse\": 9, \"date\": {\"qualifier\": 4, \"year\": 1860,", "\"place\": \"Lyon\"}, "
             "{\"spouse\": 9, \"date\": {\"qualifier\": 4, \"year\": 1860,"}},
        {10, {"\"place\": \"Saint-Remy-de-Provence-les-Alpilles-sur-la-Durance-et-le-Petit-Rhone\"}"}},
        {13, {"\"place\": \"Nice\"}"}},
        {17, {"\"father\": 8, \"mother\": 9"}},
    });
}

// A marriage contract first in its family, or between the partners, gives the couple its whole
// date, place and flags as one after both partners does; one right after a marriage adds nothing.
TEST(Chartdump, AMarriageContractReadsWhereverItStandsInItsFamily) {
    expect_persons_and_twin("contract_first.ged", "contract_after.ged", {
        {1, {"{\"spouse\": 2, \"date\": {\"qualifier\": 4, \"year\": 1850, \"month\": 3, \"day\": 12,",
             "\"place\": \"Lyon\"}]", "\"flag_country\": 207, \"flag_region\": 474, \"flag_department\": 574,"}},
        {2, {"{\"spouse\": 1, \"date\": {\"qualifier\": 4, \"year\": 1850,", "\"flag_department\": 574,"}},
        {4, {"{\"spouse\": 3, \"date\": {\"qualifier\": 2, \"year\": 1861, \"month\": 0, \"day\": 0, "
             "\"year2\": 1862,",
             "\"place\": \"Nice\"}]", "\"flag_department\": 522,"}},
        // The contract after the marriage: the marriage's date, place and flags stay.
        {5, {"{\"spouse\": 6, \"date\": {\"qualifier\": 0, \"year\": 1875, \"month\": 6, \"day\": 3,",
             "\"place\": \"Paris\"}]", "\"flag_department\": 578,"}},
    });
}
