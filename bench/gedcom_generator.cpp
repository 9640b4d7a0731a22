/*
 * Writes a deterministic synthetic GEDCOM file in two stages. First it builds the family structure
 * in per-person arrays (sex, birth year, surname index, the family a person is a child of, and up
 * to two families as partner), either as one breadth-first dynasty or as random couples over the
 * whole population. Then it streams HEAD, INDI, FAM, NOTE, SOUR and TRLR records through Writer,
 * which buffers about 1 MiB at a time and, when it flushes, folds the text to ASCII or converts it
 * to UTF-16LE. A single Random seeded from the options drives every choice, so adding, removing or
 * reordering any draw changes every byte written after it.
 */
#include "gedcom_generator.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "random.h"

namespace quorvel::bench {

namespace {

// The tables are UTF-8 with accented letters, so the ASCII folding and the UTF-16 conversion both
// have work to do.
constexpr std::string_view kMaleNames[] = {"Jean", "Pierre", "Louis", "François", "Jacques", "Antoine", "Michel",
                                           "René", "André", "Étienne", "Guillaume", "Nicolas", "John", "William",
                                           "Thomas", "Henry", "Charles", "Joseph", "Hélène"};
constexpr std::string_view kFemaleNames[] = {"Marie", "Jeanne", "Anne", "Marguerite", "Françoise", "Catherine",
                                             "Louise", "Élisabeth", "Madeleine", "Geneviève", "Mary", "Sarah",
                                             "Margaret", "Elizabeth", "Agnès", "Thérèse"};
constexpr std::string_view kSurnames[] = {
    "Martin",   "Bernard", "Dubois",  "Thomas",   "Robert",  "Richard",  "Petit",    "Durand",   "Leroy",
    "Moreau",   "Simon",   "Laurent", "Lefèvre",  "Michel",  "Garcia",   "David",    "Bertrand", "Roux",
    "Vincent",  "Fournier", "Morel",  "Girard",   "André",   "Lefebvre", "Mercier",  "Dupont",   "Lambert",
    "Bonnet",   "François", "Martinez", "Smith",  "Johnson", "Williams", "Brown",    "Jones",    "Miller",
    "Davis",    "Wilson",  "Anderson", "Taylor",  "Châtelain", "Bézier", "Cœur",     "Noël",     "Besançon"};
// The places have five, two or one comma-separated fields, some of them empty, so a reader sees
// place hierarchies of uneven depth.
constexpr std::string_view kPlaces[] = {
    "Évreux, 27000, Eure, Haute-Normandie, France",
    "Fontainebleau, 77300, Seine-et-Marne, Île-de-France, France",
    "Lyon, 69001, Rhône, Rhône-Alpes, France",
    "Rennes, 35000, Ille-et-Vilaine, Bretagne, France",
    "Quimper, 29000, Finistère, Bretagne, France",
    "Bordeaux, 33000, Gironde, Aquitaine, France",
    "Paris, 75008, Paris, Île-de-France, France",
    "Nantes, 44000, Loire-Atlantique, Pays de la Loire, France",
    "Besançon, 25000, Doubs, Franche-Comté, France",
    "Hyannis Port, , Barnstable County, MA, USA",
    "Boston, 02108, Suffolk, MA, USA",
    "Québec, , , Québec, Canada",
    "Genève, 1200, , Genève, Suisse",
    "Bruxelles, 1000, , Brabant, Belgique",
    "Saint-Malo",
    "Vannes, 56000",
};
constexpr std::string_view kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::string_view kOccupations[] = {"Laboureur", "Marchand", "Notaire", "Tisserand", "Cultivateur",
                                             "Journalier", "Meunier", "Maréchal-ferrant", "Farmer", "Merchant"};
constexpr std::string_view kNoteWords[] = {"acte", "paroisse", "témoin", "registre", "baptême", "mariage",
                                           "sépulture", "parrain", "marraine", "cousin", "oncle", "source",
                                           "the", "record", "of", "church", "census", "1851", "folio", "12"};

template <std::size_t N>
std::string_view pick(Random& r, const std::string_view (&table)[N]) {
    // Makes one draw of r per call and returns one entry of the table.
    return table[r.below(static_cast<int>(N))];
}

// The UTF-16 little-endian units of valid UTF-8 (the generator's own text).
void append_utf16le(std::string& out, std::string_view utf8) {
    // Writes one 16-bit unit, low byte first (little-endian); every unit passed in is at most
    // 0xFFFF.
    const auto put = [&out](std::uint32_t unit) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length: below 0x80 one byte, below 0xE0 two, below 0xF0
        // three, otherwise four.
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For example, é (C3 A9) gives 0x03 here, then (0x03 << 6) | 0x29 = 0xE9.
        std::uint32_t cp = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (cp < 0x10000) {
            put(cp);
        } else {
            // Code points above the BMP become a surrogate pair. For example, U+1F600 gives 0xF600
            // after the subtraction, so the units are 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
            // 0xDE00.
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
}

// The letters of valid UTF-8 (the generator's own text) without their accents: Latin-1's letters
// by their base letter, the ligature oe by its two letters, anything else by "?".
void fold_to_ascii(std::string& text) {
    // The table has 64 entries, one for each code point from U+00C0 to U+00FF, indexed by the code
    // point minus 0xC0.
    static constexpr std::string_view kLatin1 = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    // The text is rewritten in place: out never passes i, because each character writes no more
    // bytes than it read.
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            text[out++] = text[i++];
            continue;
        }
        const int length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        std::uint32_t cp = b & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (cp >= 0xC0 && cp <= 0xFF) {
            // A Latin-1 letter takes two bytes of UTF-8 and writes one byte; é (U+00E9), for
            // instance, reads entry 0x29.
            text[out++] = kLatin1[cp - 0xC0];
        } else if (cp == 0x152 || cp == 0x153) {  // two letters for two bytes: never past i
            text[out++] = cp == 0x152 ? 'O' : 'o';
            text[out++] = cp == 0x152 ? 'E' : 'e';
        } else {
            text[out++] = '?';
        }
    }
    // Cuts the string to the bytes actually written, dropping the leftover tail of the input.
    text.resize(out);
}

// Buffered output: the file is written in large blocks, UTF-8, folded to ASCII or converted to
// UTF-16 (a block ends at a line's end, never inside a character).
class Writer {
public:
    Writer(std::FILE* f, bool utf16, bool ascii) : file_(f), utf16_(utf16), ascii_(ascii) {
        // Reserves room for a full block plus the line that carries it past kBlock, since flushing
        // waits for the end of a line.
        buffer_.reserve(kBlock + 4096);
        // The byte-order mark sits at the start of wide_, so it goes out with the first flush
        // only; flush clears wide_ afterwards.
        if (utf16_) wide_ = "\xFF\xFE";
    }
    ~Writer() { flush(); }
    Writer& operator<<(std::string_view s) {
        buffer_.append(s);
        return *this;
    }
    Writer& operator<<(long long n) {
        char digits[24];
        // 24 characters hold any long long: at most 20 characters plus the terminating NUL.
        const int len = std::snprintf(digits, sizeof digits, "%lld", n);
        buffer_.append(digits, static_cast<std::size_t>(len));
        return *this;
    }
    Writer& operator<<(int n) { return *this << static_cast<long long>(n); }
    // This is the only place a block flushes during writing, which is why a block always ends at a
    // newline and never splits a UTF-8 sequence.
    void end_line() {
        buffer_.push_back('\n');
        ++lines;
        if (buffer_.size() >= kBlock) flush();
    }
    void flush() {
        // Folding comes first and conversion second, and both work on whole blocks only.
        if (ascii_) fold_to_ascii(buffer_);
        std::string_view block = buffer_;
        if (utf16_) {
            append_utf16le(wide_, buffer_);
            block = wide_;
        }
        // The empty check matters: after the final explicit flush and fclose, the destructor's
        // flush finds an empty buffer and never touches the closed file.
        if (!block.empty() && std::fwrite(block.data(), 1, block.size(), file_) != block.size()) failed = true;
        // Counts the encoded bytes, including the byte-order mark, whether or not the write
        // succeeded.
        bytes += block.size();
        buffer_.clear();
        wide_.clear();
    }
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0;
    bool failed = false;

private:
    static constexpr std::size_t kBlock = 1 << 20;
    std::FILE* file_;
    bool utf16_;
    bool ascii_;
    std::string buffer_;
    std::string wide_;  // the block in UTF-16 (the byte-order mark before the first)
};

void write_date(Writer& w, Random& r, int year) {
    w << "2 DATE ";
    // The kind sets the date form: 0–7 ABT year (8%), 8–11 BEF day month year (4%), 12–13 BET a
    // range of 1 to 5 years (2%), 14–29 year alone (16%), 30–37 month and year (8%), and the rest
    // a full date (62%). Days go up to 28, so every date is valid.
    const int kind = r.below(100);
    if (kind < 8) {
        w << "ABT " << year;
    } else if (kind < 12) {
        // Since C++17 the operands of a << chain are evaluated left to right, so the draws for day
        // and month happen in the order written, and the output is the same with every compiler.
        w << "BEF " << r.below(28) + 1 << " " << pick(r, kMonths) << " " << year;
    } else if (kind < 14) {
        w << "BET " << year << " AND " << year + 1 + r.below(5);
    } else if (kind < 30) {
        w << year;
    } else if (kind < 38) {
        w << pick(r, kMonths) << " " << year;
    } else {
        w << r.below(28) + 1 << " " << pick(r, kMonths) << " " << year;
    }
    w.end_line();
}

void write_place(Writer& w, Random& r) {
    w << "2 PLAC " << pick(r, kPlaces);
    w.end_line();
}

// A note line and its CONC continuation lines (one level deeper).
void write_note(Writer& w, Random& r, std::string_view head, std::string_view continuation) {
    w << head;
    // The head line carries 8 to 27 words, followed by 1 to 3 continuation lines of 10 to 39 words
    // each.
    for (int k = 0, n = 8 + r.below(20); k < n; ++k) w << " " << pick(r, kNoteWords);
    w.end_line();
    for (int c = 0, n = 1 + r.below(3); c < n; ++c) {
        w << continuation;
        for (int k = 0, m = 10 + r.below(30); k < m; ++k) w << " " << pick(r, kNoteWords);
        w.end_line();
    }
}

// The children of a family are the consecutive persons first_child .. first_child + child_count -
// 1, as 0-based indices; the family itself is written as @F(index+1)@.
struct Family {
    int husband;
    int wife;
    int first_child;
    int child_count;
};

}  // namespace

bool write_synthetic_gedcom(const std::string& path, const GeneratorOptions& o, GeneratedFile* info) {
    // Any count below 1 becomes a single person.
    const int n = o.persons < 1 ? 1 : o.persons;
    Random r(o.seed);

    // The family structure first, so that INDI records can name their FAMS and FAMC.
    std::vector<std::uint8_t> male(static_cast<std::size_t>(n));
    std::vector<int> birth_year(static_cast<std::size_t>(n));
    std::vector<std::uint16_t> surname(static_cast<std::size_t>(n));
    // -1 marks "none". A person keeps at most two partner families (fams1, fams2); add_fams drops
    // a third or later one, although the FAM record still names that person.
    std::vector<int> famc(static_cast<std::size_t>(n), -1);
    std::vector<int> fams1(static_cast<std::size_t>(n), -1), fams2(static_cast<std::size_t>(n), -1);
    // In random mode, persons below this index never receive parents. For example, n = 1000 gives
    // 125 founders; n = 10 gives 2, because 10 / 8 is not above 2.
    const int founders = n / 8 > 2 ? n / 8 : (n < 2 ? n : 2);
    for (int i = 0; i < n; ++i) {
        // Persons 0 and 1 are always a man and a woman and take no draw; everyone else's sex is
        // drawn.
        male[static_cast<std::size_t>(i)] = i < 2 ? static_cast<std::uint8_t>(i == 0) : static_cast<std::uint8_t>(r.below(2));
        surname[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(r.below(std::size(kSurnames)));
        birth_year[static_cast<std::size_t>(i)] = 1650 + r.below(40);
    }
    std::vector<Family> families;
    auto add_fams = [&](int person, int family) {
        auto& first = fams1[static_cast<std::size_t>(person)];
        if (first < 0) first = family;
        else if (fams2[static_cast<std::size_t>(person)] < 0) fams2[static_cast<std::size_t>(person)] = family;
    };
    if (o.dynasty) {
        // Breadth first: each descendant in turn gets a partner (the next person) and children.
        for (int i = 2; i < n; ++i) birth_year[static_cast<std::size_t>(i)] = 0;
        int next = n < 2 ? n : 2;
        if (n >= 2) {
            male[0] = 1;
            male[1] = 0;
            // The first_child of the founders' family is only a placeholder until the family is
            // opened below.
            families.push_back({0, 1, 2, 0});
            add_fams(0, 0);
            add_fams(1, 0);
        }
        // families is also a queue: open walks through it while couples are appended at the end,
        // so generations are filled breadth-first.
        std::size_t open = 0;  // the family whose children are made next
        while (open < families.size() && next < n) {
            // The reference is only used before the loop below appends to families; push_back may
            // reallocate, so fam must not be used after that point.
            Family& fam = families[open++];
            // Each family gets 1 to 4 children, capped by the number of persons still unassigned.
            const int kids = std::min(1 + r.below(4), n - next);
            fam.first_child = next;
            fam.child_count = kids;
            const int parents_year = birth_year[static_cast<std::size_t>(fam.husband)];
            const int family = static_cast<int>(open - 1);
            for (int k = 0; k < kids; ++k) {
                const auto c = static_cast<std::size_t>(next + k);
                famc[c] = family;
                surname[c] = surname[static_cast<std::size_t>(fam.husband)];
                birth_year[c] = parents_year + 22 + r.below(20);
            }
            const int first = next;
            next += kids;
            // Each child, in order, marries the next unassigned person, as long as any remain.
            // That partner has the opposite sex, is born 0 to 4 years after the child, keeps a
            // drawn surname and has no parents.
            for (int k = 0; k < kids && next < n; ++k) {
                const int child = first + k;
                const int partner = next++;
                male[static_cast<std::size_t>(partner)] = male[static_cast<std::size_t>(child)] ? 0 : 1;
                birth_year[static_cast<std::size_t>(partner)] = birth_year[static_cast<std::size_t>(child)] + r.below(5);
                const bool child_male = male[static_cast<std::size_t>(child)] != 0;
                const int f = static_cast<int>(families.size());
                families.push_back({child_male ? child : partner, child_male ? partner : child, 0, 0});
                add_fams(child, f);
                add_fams(partner, f);
            }
        }
    } else {
        int next_child = founders, h = -1, wf = -1;
        // Returns the first person after from who has the wanted sex, or n if there is none; a
        // from of -1 starts the search at person 0.
        auto next_of_sex = [&](int from, bool want_male) {
            for (int i = from + 1; i < n; ++i)
                if (male[static_cast<std::size_t>(i)] == want_male) return i;
            return n;
        };
        while (next_child < n) {
            // In 94% of cases the next man is taken; in 6% the same man is kept, so he remarries
            // and receives a second FAMS. Women work the same way with 4%.
            if (h < 0 || !r.percent(6)) h = next_of_sex(h, true);
            if (wf < 0 || !r.percent(4)) wf = next_of_sex(wf, false);
            // When either sex runs out, the loop stops and the persons not yet placed stay without
            // parents.
            if (h >= n || wf >= n) break;
            const int family = static_cast<int>(families.size());
            // 0 to 5 children, so a couple may be childless.
            int kids = r.below(6);
            if (kids > n - next_child) kids = n - next_child;
            families.push_back({h, wf, next_child, kids});
            add_fams(h, family);
            add_fams(wf, family);
            const int parents_year = birth_year[static_cast<std::size_t>(h)];
            for (int k = 0; k < kids; ++k) {
                const auto c = static_cast<std::size_t>(next_child + k);
                famc[c] = family;
                surname[c] = surname[static_cast<std::size_t>(h)];
                birth_year[c] = parents_year + 22 + r.below(20);
            }
            next_child += kids;
        }

    }

    // Binary mode writes the newlines unchanged; an existing file is replaced.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    Writer w(file, o.utf16, o.ansi);
    // Sparse identifiers are 5(i+1) minus (7i mod 3): 5, 9, 13, 20 for i = 0..3. Because steps of
    // 5 lose at most 2, the identifiers stay strictly increasing and unique.
    auto id = [&](int i) { return o.sparse ? 5LL * (i + 1) - (static_cast<long long>(i) * 7 % 3) : i + 1LL; };

    w << "0 HEAD"; w.end_line();
    w << "1 SOUR QUORVEL_BENCH"; w.end_line();
    w << "1 GEDC"; w.end_line();
    w << "2 VERS 5.5.1"; w.end_line();
    w << "2 FORM LINEAGE-LINKED"; w.end_line();
    w << (o.utf16 ? "1 CHAR UNICODE" : o.ansi ? "1 CHAR ANSI" : "1 CHAR UTF-8"); w.end_line();
    w << "1 LANG French"; w.end_line();

    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const bool is_male = male[u] != 0;
        const auto& given = is_male ? kMaleNames : kFemaleNames;
        const std::string_view g1 = given[r.below(is_male ? std::size(kMaleNames) : std::size(kFemaleNames))];
        const bool two = r.percent(40);
        // The second given name is drawn even when it is not used, so the draws that follow do not
        // depend on the 40% choice.
        const std::string_view g2 = given[r.below(is_male ? std::size(kMaleNames) : std::size(kFemaleNames))];
        const std::string_view sur = kSurnames[surname[u]];

        w << "0 @I" << id(i) << "@ INDI"; w.end_line();
        w << "1 NAME " << g1 << (two ? " " : "") << (two ? g2 : "") << " /" << sur << "/"; w.end_line();
        w << "2 GIVN " << g1 << (two ? " " : "") << (two ? g2 : ""); w.end_line();
        w << "2 SURN " << sur; w.end_line();
        w << "1 SEX " << (is_male ? "M" : "F"); w.end_line();
        w << "1 BIRT"; w.end_line();
        write_date(w, r, birth_year[u]);
        if (r.percent(80)) write_place(w, r);
        if (r.percent(10)) {
            w << "1 CHR"; w.end_line();
            write_date(w, r, birth_year[u]);
        }
        if (r.percent(30)) {
            w << "1 OCCU " << pick(r, kOccupations); w.end_line();
        }
        if (r.percent(60)) {
            w << "1 DEAT"; w.end_line();
            write_date(w, r, birth_year[u] + 20 + r.below(60));
            if (r.percent(70)) write_place(w, r);
            if (r.percent(20)) {
                w << "1 BURI"; w.end_line();
                write_place(w, r);
            }
        }
        if (r.percent(10)) write_note(w, r, "1 NOTE", "2 CONC");
        // The FAMS and FAMC pointers add 1 to the family index, matching the @F(f+1)@ of the FAM
        // records below.
        if (fams1[u] >= 0) { w << "1 FAMS @F" << fams1[u] + 1 << "@"; w.end_line(); }
        if (fams2[u] >= 0) { w << "1 FAMS @F" << fams2[u] + 1 << "@"; w.end_line(); }
        if (famc[u] >= 0) { w << "1 FAMC @F" << famc[u] + 1 << "@"; w.end_line(); }
        w << "1 CHAN"; w.end_line();
        // Change dates fall in the years 2010 to 2024, with minutes and seconds from 10 to 59.
        w << "2 DATE " << 1 + r.below(28) << " " << pick(r, kMonths) << " 20" << 10 + r.below(15); w.end_line();
        w << "3 TIME 12:" << 10 + r.below(50) << ":" << 10 + r.below(50); w.end_line();
    }

    for (std::size_t f = 0; f < families.size(); ++f) {
        const Family& fam = families[f];
        // Both choices are drawn for every family, before the year, whether or not a marriage is
        // written.
        const bool marriage_first = r.percent(10);
        const bool has_marriage = r.percent(85);
        // The marriage year is the husband's birth year plus 20 to 29.
        const int year = birth_year[static_cast<std::size_t>(fam.husband)] + 20 + r.below(10);
        auto marriage = [&] {
            w << "1 MARR"; w.end_line();
            write_date(w, r, year);
            if (r.percent(60)) write_place(w, r);
        };
        w << "0 @F" << static_cast<long long>(f) + 1 << "@ FAM"; w.end_line();
        if (has_marriage && marriage_first) marriage();
        w << "1 HUSB @I" << id(fam.husband) << "@"; w.end_line();
        w << "1 WIFE @I" << id(fam.wife) << "@"; w.end_line();
        for (int k = 0; k < fam.child_count; ++k) { w << "1 CHIL @I" << id(fam.first_child + k) << "@"; w.end_line(); }
        if (has_marriage && !marriage_first) marriage();
        w << "1 CHAN"; w.end_line();
        w << "2 DATE " << 1 + r.below(28) << " " << pick(r, kMonths) << " 2019"; w.end_line();
    }

    // One note per 50 persons and one source per 200, plus one of each: n = 1000 gives 21 notes
    // and 6 sources. The caller writes "0 @Nk@ " so that the note's head word follows it on the
    // same line.
    for (int k = 0, notes = n / 50 + 1; k < notes; ++k) {
        w << "0 @N" << k + 1 << "@ ";
        write_note(w, r, "NOTE", "1 CONC");
    }
    for (int k = 0, sources = n / 200 + 1; k < sources; ++k) {
        w << "0 @S" << k + 1 << "@ SOUR"; w.end_line();
        w << "1 TITL Registres paroissiaux " << 1650 + k % 300; w.end_line();
        w << "1 AUTH Archives départementales"; w.end_line();
    }
    w << "0 TRLR"; w.end_line();
    // This explicit flush writes the last partial block before fclose.
    w.flush();
    const bool ok = !w.failed && std::fclose(file) == 0;
    // The counts are reported even when writing failed.
    if (info) *info = {w.bytes, w.lines, static_cast<int>(families.size())};
    return ok;
}

}  // namespace quorvel::bench
