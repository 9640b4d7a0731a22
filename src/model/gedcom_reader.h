#pragma once
// The GEDCOM reader: loads a whole file into memory, counts its individuals to choose the
// numbering, reads individuals (pass 1) and families (pass 2) into the person table, links
// children to their parents and writes the snapshot stream. Line-oriented and lenient: unknown
// tags, bad levels and unreadable references are skipped, never reported.
#include <cstddef>
#include <string>

#include "model/chart_state.h"
#include "model/gedcom_charset.h"

namespace quorvel::model {

/// The whole file as text-mode reading delivers it: each CR LF pair is one LF, a Ctrl+Z byte
/// ends the data. Lone CR and NUL bytes are stored as LF, since each of them ends a line exactly
/// like LF does. A UTF-16 file is held converted to UTF-8 (without its byte-order mark). The data is followed by a few LF bytes of padding (not counted in size) so that
/// line scans need no bound check. Owns its block; frees it when destroyed or released.
class GedcomBuffer {
public:
    GedcomBuffer() = default;
    ~GedcomBuffer() { release(); }
    GedcomBuffer(const GedcomBuffer&) = delete;
    GedcomBuffer& operator=(const GedcomBuffer&) = delete;

    const char* data() const { return data_; }
    std::size_t size() const { return length_; }
    /// Frees the block; the buffer is then empty.
    void release();
    /// How the file's bytes were written (UTF-16 ones are held as UTF-8).
    RawEncoding encoding() const { return encoding_; }

private:
    friend int read_whole_file(GedcomBuffer& buffer, const std::string& path, std::string* reason);
    char* data_ = nullptr;
    std::size_t length_ = 0;
    RawEncoding encoding_ = RawEncoding::bytes;
};

/// Reads the file at path into buffer (replacing its contents) with one read into one block.
/// Returns 1 on success, 0 when the file cannot be opened, sized, allocated or read; `reason`,
/// when given, then receives why in the system's words (UTF-8), or "not a regular file" for a
/// FIFO, a device or a socket.
int read_whole_file(GedcomBuffer& buffer, const std::string& path, std::string* reason = nullptr);

/// Number of level-0 INDI records of buffer; largest receives the largest identifier number
/// among them (0 when none). An identifier's number is the run of digits after its leading
/// non-digits (123 for @IND123@); one without a readable number is counted but not measured.
/// numbered, when given, becomes false when some identifier cannot number its person (no
/// digits, 0, a minus sign, more than an int holds): the file is then read in reading order with
/// references resolved by their whole text.
int count_individuals(const GedcomBuffer& buffer, int& largest, bool* numbered = nullptr);

/// True when the person index is the identifier's own number (numbers dense enough, or all
/// below 1024); false for reading-order numbering (1, 2, 3... in the order of the records).
bool uses_direct_numbering(int count, int largest);

/// Reads the GEDCOM file at path into state.persons (records 1..person_count), sets code_page
/// and (on a LANG line) gedcom_language, keeps the identifiers in state.identifiers when they do
/// not number the persons (empties it otherwise), writes the snapshot to state.cache_file and
/// shows the idle status text. Returns person_count (0 when the file has no individual); kFileNotRead
/// after a stop message that names the file and the reason when the file cannot be read (the
/// state untouched); -1 after a stop message when the table or the snapshot cannot grow (desc_count and asc_count then 0; without a snapshot cache_file is null). Progress goes to the status line every 50,000 lines.
int lireged(ChartState& state, const std::string& path);
/// lireged's result for a file that could not be read at all.
inline constexpr int kFileNotRead = -2;

/// The CodePage a read of the file at path would set from its header (and, without a CHAR line,
/// from its first MB of bytes): 1 when it cannot be opened.
int file_code_page(const std::string& path);

}  // namespace quorvel::model
