#pragma once
// Large tables (the person table and its drawing copy) in memory that may use transparent huge
// pages: a first read touches more than a gigabyte of fresh memory, and with 4 KB pages every
// first write to a page is a fault of its own.
#include <cstddef>
#include <string>
#include <string_view>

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

/// A cleared block of `bytes` that is a mapping of its own whatever its size (huge pages asked for
/// as allocate_large does), or nullptr: freed, its pages go back to the system at once. A block
/// of the C allocator below its mmap threshold (which it raises up to 32 MB after freeing such a
/// block) would come from its heap instead, and stay there, unreturnable, under whatever was
/// allocated after it. For large short-lived stores (an exported picture). Free with free_mapping.
void* allocate_mapping(std::size_t bytes);

/// Frees a block of allocate_mapping of `bytes` (the size it was asked with); nullptr is ignored.
void free_mapping(void* block, std::size_t bytes);

/// Hands the C allocator's free memory back to the system: the free top of its heaps and the
/// free pages inside them, which it otherwise keeps for later allocations (after large blocks
/// were freed, up to tens of megabytes) and which count against the process's limits meanwhile.
void release_free_memory();

/// The machine's physical memory in bytes; 0 when the system does not tell.
std::size_t physical_memory_bytes();

/// Bytes this process may still take before one of its limits stops it: the least of what its
/// address-space and data limits leave (RLIMIT_AS less the mapped size, RLIMIT_DATA less the
/// private writable size) and what the memory limits of its cgroup and of the groups above it
/// leave. SIZE_MAX when no limit applies. Reads /proc and the cgroup files: call it once per
/// operation, not per allocation.
std::size_t memory_left_bytes();

/// What the cgroup memory limits leave, from `proc_cgroup` (the text of /proc/self/cgroup) and
/// the cgroup file systems under `root` (normally /sys/fs/cgroup): for the unified hierarchy
/// memory.max less memory.current, for the version 1 memory hierarchy (under root/memory)
/// memory.limit_in_bytes less memory.usage_in_bytes, the least over the group and its parents.
/// SIZE_MAX when no group has a limit.
std::size_t cgroup_memory_left(std::string_view proc_cgroup, const std::string& root);

/// For tests: allocate_large and reallocate_large fail, as when memory runs out, for blocks of
/// more than `bytes` (0: no such limit, the default).
void set_large_block_limit(std::size_t bytes);

}  // namespace quorvel::platform
