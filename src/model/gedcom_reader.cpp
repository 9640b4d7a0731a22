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

#include "model/charset.h"
#include "model/gedcom_lines.h"
#include "model/gedcom_passes.h"
#include "model/texte.h"
#include "model/tree_compute_work.h"
#include "platform/host.h"
#include "platform/language.h"
#include "platform/large_memory.h"
#include "platform/system_reason.h"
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

// Reads up to `length` bytes at `offset` into `into`, through the reads the kernel cuts short;
// returns the bytes read, fewer at the end of the file or on an error.
std::size_t read_at(int fd, char* into, std::size_t length, std::size_t offset) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, into + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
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
        const std::size_t length = std::min(kPiece, size - begin);
        whole = whole && read_at(fd, data + begin, length, begin) == length;
    }
    return whole;
}

// The UTF-8 text of a UTF-16 file of `size` bytes whose units start at `mark`, converted by all
// threads, each reading its pieces of the file into a buffer of its own that it reuses: the
// only fresh memory is the text's block (its exact size, plus the line padding), first touched
// by the threads that write it. Null when the file could not be read as it was measured (it
// changed, or a read failed) or memory ran out; `no_memory` then tells which.
char* read_utf16_as_utf8(int fd, std::size_t mark, std::size_t size, bool big_endian, std::size_t& length,
                         bool& no_memory) {
    const auto from_file = [fd, mark](std::size_t offset, std::size_t bytes, unsigned char* into) {
        return read_at(fd, reinterpret_cast<char*>(into), bytes, mark + offset) == bytes;
    };
    const platform::Utf16ToUtf8Pieces pieces(from_file, size - mark, big_endian);
    no_memory = false;
    if (!pieces.measured()) return nullptr;
    char* text = static_cast<char*>(std::malloc(pieces.size() + gedcom::kLinePadding));
    if (text == nullptr) {
        no_memory = true;
        return nullptr;
    }
    advise_huge_pages(text, pieces.size());
    if (!pieces.write(text)) {
        std::free(text);
        return nullptr;
    }
    length = pieces.size();
    return text;
}

void show_stop(ChartState& state, std::u16string_view text) { state.host.message_box(text, kCaption, platform::MB_STOP); }

// `persons`: the persons read before memory ran out (none when the table could not be made).
void show_growth_failure(ChartState& state, int persons) {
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
    const std::string digits = std::to_string(persons);
    text.append(digits.begin(), digits.end());
    text.append(after);
    if (text.size() > 127) text.resize(127);
    show_stop(state, text);
    state.desc_count = 0;
    state.asc_count = 0;
}

// A file read whole that holds no individual (empty, binary, another encoding) would give an
// empty chart without a word: say which file, and what to do when it is in wide characters that
// the reader does not convert (UTF-32).
void show_no_individual(ChartState& state, const std::string& path, RawEncoding encoding) {
    const std::u16string name = platform::utf8_to_utf16(path);
    const TextKey key = encoding == RawEncoding::utf32 ? kTextNoIndividualUtf16 : kTextNoIndividual;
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
    encoding_ = RawEncoding::bytes;
}

int read_whole_file(GedcomBuffer& buffer, const std::string& path, std::string* reason) {
    buffer.release();
    const auto fail = [reason](int error, const char* text = nullptr) {
        if (reason) *reason = text ? std::string(text) : platform::system_reason(error);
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
        return S_ISDIR(info.st_mode) ? fail(EISDIR) : fail(0, platform::reason_text(platform::Reason::not_a_regular_file).c_str());
    }
    const auto keep = [&buffer](char* data, std::size_t length, RawEncoding encoding) {
        buffer.data_ = data;
        buffer.encoding_ = encoding;
        buffer.length_ = to_text_mode(data, length);
        std::memset(data + buffer.length_, '\n', gedcom::kLinePadding);
        return 1;
    };
    const auto size = static_cast<std::size_t>(info.st_size);
    // A UTF-16 file is converted as it is read, from the encoding its first bytes give; one that
    // changes under the pieces is read whole below and converted from memory.
    unsigned char head[64];
    std::size_t mark = 0;
    const RawEncoding head_encoding =
        raw_encoding(head, read_at(fd, reinterpret_cast<char*>(head), std::min(size, sizeof head), 0), mark);
    if (head_encoding == RawEncoding::utf16_le || head_encoding == RawEncoding::utf16_be) {
        std::size_t length = 0;
        bool no_memory = false;
        char* text = read_utf16_as_utf8(fd, mark, size, head_encoding == RawEncoding::utf16_be, length, no_memory);
        if (text != nullptr || no_memory) {
            ::close(fd);
            return text != nullptr ? keep(text, length, head_encoding) : fail(ENOMEM);
        }
    }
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
    const RawEncoding encoding = raw_encoding(reinterpret_cast<const unsigned char*>(data), done, mark);
    if (encoding == RawEncoding::utf16_le || encoding == RawEncoding::utf16_be) {
        // Read as the UTF-8 file it would be: every later step sees bytes as usual.
        const platform::Utf16ToUtf8Pieces pieces(reinterpret_cast<const unsigned char*>(data) + mark, done - mark,
                                                 encoding == RawEncoding::utf16_be);
        char* text = pieces.measured() ? static_cast<char*>(std::malloc(pieces.size() + gedcom::kLinePadding)) : nullptr;
        if (text == nullptr || !pieces.write(text)) {  // from memory, only memory can fail
            std::free(text);
            std::free(data);
            return fail(ENOMEM);
        }
        done = pieces.size();
        std::free(data);
        data = text;
    }
    return keep(data, done, encoding);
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
    state.person_count = 0;  // none of this file yet, also when the pass cannot start
    const auto expected = static_cast<std::size_t>(count);
    if (context.by_identifier) {
        if (!context.people.reserve(expected) || !context.families.reserve(expected / 2)) return false;
    } else if (!context.direct && !context.ids.reserve(expected)) {
        return false;
    }
    state.identifiers.clear();
    context.choices.clear();
    state.code_page = context.charset.initial;
    load_code_page(state.code_page);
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
    context.charset = detect_charset(buffer.data(), buffer.size(), buffer.encoding() != RawEncoding::bytes);
    bool numbered = true;
    const int count = count_individuals(buffer, context.largest, &numbered);
    context.by_identifier = !numbered;
    context.direct = numbered && uses_direct_numbering(count, context.largest);

    if (state.person_capacity < count || state.persons == nullptr) {
        void* grown = platform::reallocate_large(static_cast<void*>(state.persons),
                                                 (static_cast<std::size_t>(count) + 1) * sizeof(PersonRecord));
        if (grown == nullptr) {
            show_growth_failure(state, 0);
            return -1;
        }
        state.persons = static_cast<PersonRecord*>(grown);
        state.person_capacity = count;
    }
    if (!read_persons(context, buffer, count)) {
        show_growth_failure(state, state.person_count);
        return -1;
    }
    gedcom::link_children(state);

    // The text is no longer needed: free it before the snapshot doubles the table in memory.
    const RawEncoding encoding = buffer.encoding();
    buffer.release();
    // A snapshot that cannot be stored is memory running out like a failed growth: the
    // rebuilds would otherwise have nothing to start from.
    if (write_snapshot(state.cache_file, state.persons, state.person_count) != 0) {
        show_growth_failure(state, state.person_count);
        return -1;
    }
    if (state.person_count == 0) show_no_individual(state, path, encoding);
    state.host.set_status_text(idle_text());
    return state.person_count;
}

int file_code_page(const std::string& path) {
    // The header and enough of the text to tell UTF-8 from other bytes: the whole file would be
    // too dear for a dialog.
    constexpr std::size_t kEnough = std::size_t(1) << 20;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return 1;
    std::vector<char> bytes(kEnough + gedcom::kLinePadding, '\n');
    const std::size_t got = std::fread(bytes.data(), 1, kEnough, file);
    std::fclose(file);
    std::replace(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(got), '\r', '\n');
    std::size_t mark = 0;
    const RawEncoding encoding = raw_encoding(reinterpret_cast<const unsigned char*>(bytes.data()), got, mark);
    if (encoding == RawEncoding::utf16_le || encoding == RawEncoding::utf16_be) return CP_UTF8;
    std::size_t size = got;
    // A multi-byte sequence cut by the end of what was read is not an invalid one.
    if (got == kEnough)
        while (size > 0 && (static_cast<unsigned char>(bytes[size - 1]) & 0xC0) == 0x80) --size;
    if (size > 0 && got == kEnough && static_cast<unsigned char>(bytes[size - 1]) >= 0xC0) --size;
    const FileCharset charset = detect_charset(bytes.data(), size, false);
    int code_page = charset.initial;
    gedcom::LineCursor cursor(bytes.data(), size);
    std::string_view raw;
    int records = 0;
    while (cursor.next(raw)) {
        gedcom::Line fields;
        if (!gedcom::split_line(raw, fields)) continue;
        const bool record = fields.level == 0 || fields.level == 100;  // 100: a level-0 line without text
        if (record && ++records > 1) break;                             // past the header
        if (gedcom::starts_with(fields.tag, "CHAR")) {
            code_page = charset.code_page_of(fields.text);
            break;
        }
    }
    return code_page;
}

}  // namespace quorvel::model
