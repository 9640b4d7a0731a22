#include "model/gedcom_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "model/gedcom_lines.h"
#include "model/gedcom_passes.h"
#include "model/texte.h"
#include "model/tree_compute_work.h"
#include "platform/host.h"
#include "platform/language.h"
#include "platform/large_memory.h"
#include "platform/text_codec.h"

namespace quorvel::model {

namespace {

constexpr char16_t kCaption[] = u"quorvel";

// Text-mode reading of data[from, to) as the reader expects it, done in place from `from`: a
// CR LF pair becomes LF, and a lone CR or a NUL becomes LF (each ends a line just as LF does).
// `lf_after` says whether an LF follows `to`. Returns where the converted text ends.
std::size_t convert_range(char* data, std::size_t from, std::size_t to, bool lf_after) {
    const auto offset = [data](const void* p) { return static_cast<std::size_t>(static_cast<const char*>(p) - data); };
    std::size_t first = to;
    if (const void* cr = std::memchr(data + from, '\r', to - from)) first = offset(cr);
    if (const void* nul = std::memchr(data + from, '\0', first - from)) first = offset(nul);
    std::size_t out = first;
    for (std::size_t i = first; i < to; ++i) {
        const char c = data[i];
        if (c == '\r') {
            if (i + 1 < to ? data[i + 1] == '\n' : lf_after) continue;  // the LF follows
            data[out++] = '\n';
        } else {
            data[out++] = c == '\0' ? '\n' : c;
        }
    }
    return out;
}

// Text-mode reading as the reader expects it, done in place: the data ends at the first Ctrl+Z,
// and convert_range's rules. A large text is converted by all threads, each its pieces, which
// are then moved together.
std::size_t to_text_mode(char* data, std::size_t size) {
    constexpr std::size_t kPiece = std::size_t(4) << 20;
    if (size < 16 * kPiece) {
        if (const void* eof = std::memchr(data, 0x1A, size)) size = static_cast<std::size_t>(static_cast<const char*>(eof) - data);
        return convert_range(data, 0, size, false);
    }
    const auto pieces = static_cast<long long>((size + kPiece - 1) / kPiece);
    std::size_t eof = size;
#pragma omp parallel for schedule(static) reduction(min : eof)
    for (long long k = 0; k < pieces; ++k) {
        const std::size_t begin = static_cast<std::size_t>(k) * kPiece;
        const std::size_t length = std::min(kPiece, size - begin);
        if (const void* at = std::memchr(data + begin, 0x1A, length))
            eof = std::min(eof, static_cast<std::size_t>(static_cast<const char*>(at) - data));
    }
    size = eof;
    const auto used = static_cast<long long>((size + kPiece - 1) / kPiece);
    // Whether an LF follows each piece, read before any piece is rewritten.
    std::vector<char> lf_after(static_cast<std::size_t>(used), 0);
    for (long long k = 0; k + 1 < used; ++k) lf_after[static_cast<std::size_t>(k)] = data[(k + 1) * kPiece] == '\n';
    std::vector<std::size_t> ends(static_cast<std::size_t>(used));
#pragma omp parallel for schedule(dynamic)
    for (long long k = 0; k < used; ++k) {
        const std::size_t begin = static_cast<std::size_t>(k) * kPiece;
        ends[static_cast<std::size_t>(k)] =
            convert_range(data, begin, std::min(size, begin + kPiece), lf_after[static_cast<std::size_t>(k)] != 0);
    }
    std::size_t length = ends[0];
    for (long long k = 1; k < used; ++k) {
        const std::size_t begin = static_cast<std::size_t>(k) * kPiece;
        const std::size_t piece = ends[static_cast<std::size_t>(k)] - begin;
        if (length != begin) std::memmove(data + length, data + begin, piece);
        length += piece;
    }
    return length;
}

// The file buffer is walked end to end three times: huge pages spare most of its page faults
// and TLB misses. Only a hint; ignored where the system has no transparent huge pages. (The
// person table has its own allocation, platform/large_memory.h.)
void advise_huge_pages(void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = (start + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

// A large file is read by all threads at once, each its own pieces: the copy from the page
// cache and the first touch of the fresh buffer are shared. True when every byte was read.
bool read_in_pieces(int fd, char* data, std::size_t size) {
    constexpr std::size_t kPiece = std::size_t(8) << 20;
    if (size < 8 * kPiece) return false;
    const auto pieces = static_cast<long long>((size + kPiece - 1) / kPiece);
    bool whole = true;
#pragma omp parallel for schedule(dynamic) reduction(&& : whole)
    for (long long k = 0; k < pieces; ++k) {
        const std::size_t begin = static_cast<std::size_t>(k) * kPiece;
        const std::size_t end = size - begin < kPiece ? size : begin + kPiece;
        std::size_t at = begin;
        while (at < end) {
            const ssize_t got = ::pread(fd, data + at, end - at, static_cast<off_t>(at));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            at += static_cast<std::size_t>(got);
        }
        whole = whole && at == end;
    }
    return whole;
}

void show_stop(ChartState& state, std::u16string_view text) { state.host.message_box(text, kCaption, platform::MB_STOP); }

void show_growth_failure(ChartState& state) {
    std::u16string_view before, after;
    switch (platform::LANGUE) {
        case platform::LANG_ENGLISH:
            before = u"GEDCOM file limited to ";
            after = u" personnes with memory\n";
            break;
        case platform::LANG_ITALIAN:
            before = u"GEDCOM \u00E8 stato limitato a ";
            after = u" persone dalla memoria\n";
            break;
        default:
            before = u"Fichier GEDCOM limit\u00E9 \u00E0 ";
            after = u" personnes par la m\u00E9moire\n";
            break;
    }
    std::u16string text(before);
    const std::string digits = std::to_string(state.person_capacity);
    text.append(digits.begin(), digits.end());
    text.append(after);
    if (text.size() > 127) text.resize(127);
    show_stop(state, text);
    state.desc_count = 0;
    state.asc_count = 0;
}

// True when the file's first bytes are UTF-16 text: a byte-order mark, or (a GEDCOM file
// begins with "0 HEAD") pairs of one ASCII byte and one zero byte, in either order.
bool starts_as_utf16(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    unsigned char head[64];
    ssize_t got;
    do {
        got = ::read(fd, head, sizeof head);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got < 2) return false;
    if ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF)) return true;
    const std::size_t pairs = static_cast<std::size_t>(got) / 2;
    std::size_t little = 0, big = 0;
    for (std::size_t k = 0; k < pairs; ++k) {
        const unsigned char a = head[2 * k], b = head[2 * k + 1];
        if (a != 0 && a < 0x80 && b == 0) ++little;
        if (a == 0 && b != 0 && b < 0x80) ++big;
    }
    return pairs >= 2 && (little * 4 >= pairs * 3 || big * 4 >= pairs * 3);
}

// A file read whole that holds no individual (empty, binary, another encoding) would give an
// empty chart without a word: say which file, and what to do when it is UTF-16.
void show_no_individual(ChartState& state, const std::string& path) {
    const std::u16string name = platform::utf8_to_utf16(path);
    const TextKey key = starts_as_utf16(path) ? kTextNoIndividualUtf16 : kTextNoIndividual;
    state.host.message_box(format_text(texte(key), {std::u16string_view(name)}, 1024), kCaption,
                           platform::MB_EXCLAMATION);
}

std::u16string_view idle_text() {
    switch (platform::LANGUE) {
        case platform::LANG_ENGLISH:
            return u"For help, press F1";
        case platform::LANG_ITALIAN:
            return u"Per ulteriori informazioni, premere F1";
        default:
            return u"Pour l'aide, appuyer sur F1";
    }
}

}  // namespace

void GedcomBuffer::release() {
    std::free(data_);
    data_ = nullptr;
    length_ = 0;
}

int read_whole_file(GedcomBuffer& buffer, const std::string& path, std::string* reason) {
    buffer.release();
    const auto fail = [reason](int error, const char* text = nullptr) {
        if (reason) *reason = text ? text : std::strerror(error);
        return 0;
    };
    // Without O_NONBLOCK a FIFO would block the open until a writer comes; whatever is not a
    // regular file (FIFO, device, folder) is refused once opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (!S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return S_ISDIR(info.st_mode) ? fail(EISDIR) : fail(0, "not a regular file");
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    char* data = static_cast<char*>(std::malloc(size + gedcom::kLinePadding));
    if (data == nullptr) {
        ::close(fd);
        return fail(ENOMEM);
    }
    advise_huge_pages(data, size);
    std::size_t done = read_in_pieces(fd, data, size) ? size : 0;
    // One read normally; the loop only covers reads the kernel cuts short (and a file that
    // shrank while the pieces were read).
    while (done < size) {
        const ssize_t got = ::pread(fd, data + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            std::free(data);
            ::close(fd);
            return fail(error);
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    buffer.data_ = data;
    buffer.length_ = to_text_mode(data, done);
    std::memset(data + buffer.length_, '\n', gedcom::kLinePadding);
    return 1;
}

int count_individuals(const GedcomBuffer& buffer, int& largest, bool* numbered) {
    const char* data = buffer.data();
    const std::size_t size = buffer.size();
    bool all_numbered = true;
    if (numbered == nullptr) numbered = &all_numbered;
    constexpr std::size_t kPiece = std::size_t(4) << 20;
    if (size < 16 * kPiece) return gedcom::count_individuals_in(data, size, 0, size, largest, *numbered);
    // A large text is counted by all threads, each its pieces; a piece owns the lines that start
    // in it, from the first line start at or after its beginning.
    const auto pieces = static_cast<long long>((size + kPiece - 1) / kPiece);
    int count = 0;
    int most = 0;
    bool every = true;
#pragma omp parallel for schedule(dynamic) reduction(+ : count) reduction(max : most) reduction(&& : every)
    for (long long k = 0; k < pieces; ++k) {
        std::size_t begin = static_cast<std::size_t>(k) * kPiece;
        const std::size_t end = size - begin < kPiece ? size : begin + kPiece;
        while (begin > 0 && begin < end && data[begin - 1] != '\n') ++begin;
        if (begin >= end) continue;
        int piece_largest = 0;
        bool piece_numbered = true;
        count += gedcom::count_individuals_in(data, size, begin, end, piece_largest, piece_numbered);
        most = piece_largest > most ? piece_largest : most;
        every = every && piece_numbered;
    }
    largest = most;
    *numbered = every;
    return count;
}

namespace {

// Makes the context's index ready for its numbering and clears the table.
bool start_pass(gedcom::ReadContext& context, int count) {
    ChartState& state = context.state;
    const auto expected = static_cast<std::size_t>(count);
    if (context.by_identifier) {
        if (!context.people.reserve(expected) || !context.families.reserve(expected / 2)) return false;
    } else if (!context.direct && !context.ids.reserve(expected)) {
        return false;
    }
    state.identifiers.clear();
    state.code_page = 1;
    init_persons(state.persons, 0, state.person_capacity);
    state.person_count = 0;
    return true;
}

// Both passes. A number that two different identifiers give is only seen in pass 1: the file is
// then read again, its references resolved by their whole text. False when memory runs out.
bool read_persons(gedcom::ReadContext& context, const GedcomBuffer& buffer, int count) {
    try {
        if (!start_pass(context, count) || !gedcom::read_individuals(context, buffer)) return false;
        if (!context.repeated.empty() && gedcom::identifiers_differ(buffer, context.repeated)) {
            context.by_identifier = true;
            context.direct = false;
            if (!start_pass(context, count) || !gedcom::read_individuals(context, buffer)) return false;
        }
        return gedcom::read_families(context, buffer);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

bool uses_direct_numbering(int count, int largest) { return largest / 2 < count || largest < 1024; }

int lireged(ChartState& state, const std::string& path) {
    GedcomBuffer buffer;
    std::string reason;
    if (!read_whole_file(buffer, path, &reason)) {
        show_stop(state, u"lireged : openCL : 137\n" + platform::utf8_to_utf16(path) + u"\n" +
                             platform::utf8_to_utf16(reason));
        return kFileNotRead;
    }
    gedcom::ReadContext context(state);
    bool numbered = true;
    const int count = count_individuals(buffer, context.largest, &numbered);
    context.by_identifier = !numbered;
    context.direct = numbered && uses_direct_numbering(count, context.largest);

    if (state.person_capacity < count || state.persons == nullptr) {
        void* grown = platform::reallocate_large(static_cast<void*>(state.persons),
                                                 (static_cast<std::size_t>(count) + 1) * sizeof(PersonRecord));
        if (grown == nullptr) {
            show_growth_failure(state);
            return -1;
        }
        state.persons = static_cast<PersonRecord*>(grown);
        state.person_capacity = count;
    }
    if (!read_persons(context, buffer, count)) {
        show_growth_failure(state);
        return -1;
    }
    gedcom::link_children(state);

    // The text is no longer needed: free it before the snapshot doubles the table in memory.
    buffer.release();
    // A snapshot that cannot be stored is memory running out like a failed growth: the
    // rebuilds would otherwise have nothing to start from.
    if (write_snapshot(state.cache_file, state.persons, state.person_count) != 0) {
        show_growth_failure(state);
        return -1;
    }
    if (state.person_count == 0) show_no_individual(state, path);
    state.host.set_status_text(idle_text());
    return state.person_count;
}

int file_code_page(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return 1;
    int code_page = 1;
    char buffer[512];
    int records = 0;
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        gedcom::Line fields;
        if (!gedcom::split_line(gedcom::without_line_end(buffer), fields)) continue;
        const bool record = fields.level == 0 || fields.level == 100;  // 100: a level-0 line without text
        if (record && ++records > 1) break;                             // past the header
        if (gedcom::starts_with(fields.tag, "CHAR")) {
            code_page = gedcom::code_page_of(fields.text);
            break;
        }
    }
    std::fclose(file);
    return code_page;
}

}  // namespace quorvel::model
