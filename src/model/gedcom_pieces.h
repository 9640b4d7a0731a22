#pragma once
// The pieces in which the GEDCOM reader's passes read a large file on every thread: how large
// they are and where each one starts. Internal to the reader.
#include <cstddef>
#include <vector>

namespace quorvel::model::gedcom {

/// Files of a few MB and more whose identifiers number their persons are read by all threads,
/// each its pieces of at most this many bytes (0: never). For tests, which read small files in
/// many pieces.
void set_piece_bytes(std::size_t bytes);
std::size_t piece_bytes();

/// The most writes that one piece of the families pass recorded in the last read in pieces, 0
/// after a read without: each line may cost only a bounded number of them. For tests.
std::size_t most_family_writes();
void set_most_family_writes(std::size_t writes);

/// The pieces that the families pass of the last read was cut into, 0 after a serial one. For
/// tests, which must know that a small file was really read in many pieces.
std::size_t family_pieces();
void set_family_pieces(std::size_t pieces);

/// True when a text of `size` bytes is large enough to be read in pieces.
bool worth_pieces(std::size_t size);

/// Starts of the pieces of data[0, size) (followed by the LF padding of a GedcomBuffer): each
/// at the first line of its nominal stretch that begins a record (a level-0 line whose tag
/// begins with "@"), the first at 0; a stretch without one joins the piece before, and the
/// stretches after it are cut as usual. The pieces are [start k, start k+1), the last one ending
/// at size. Each stretch is searched only within itself, so a line of hundreds of MB costs one
/// walk over it, not one per stretch.
std::vector<std::size_t> record_piece_starts(const char* data, std::size_t size);

}  // namespace quorvel::model::gedcom
