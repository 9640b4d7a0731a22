#pragma once
// Large tables (the person table and its drawing copy) in memory that may use transparent huge
// pages: a first read touches more than a gigabyte of fresh memory, and with 4 KB pages every
// first write to a page is a fault of its own.
#include <cstddef>

namespace quorvel::platform {

/// A cleared block of bytes (as calloc(1, bytes)), or nullptr. The block is the C allocator's:
/// std::realloc and std::free remain valid on it, as do reallocate_large and free_large.
void* allocate_large(std::size_t bytes);

/// Grows or shrinks a block as std::realloc does (block may be nullptr; the contents up to the
/// smaller size are kept; bytes past the old size are not cleared). Returns nullptr on failure,
/// leaving block as it was.
void* reallocate_large(void* block, std::size_t bytes);

/// Frees a block of allocate_large, reallocate_large or the C allocator; nullptr is ignored.
void free_large(void* block);

/// The machine's physical memory in bytes; 0 when the system does not tell.
std::size_t physical_memory_bytes();

/// For tests: allocate_large and reallocate_large fail, as when memory runs out, for blocks of
/// more than `bytes` (0: no such limit, the default).
void set_large_block_limit(std::size_t bytes);

}  // namespace quorvel::platform
