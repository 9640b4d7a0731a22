#include "model/person.h"

#include <cstring>

#include "platform/tempfile.h"

namespace quorvel::model {

void init_persons(PersonRecord* table, int first, int last) {
    if (last < first) return;
    // One sweep, each record cleared and numbered while it is in cache; the threads share the
    // first touch of fresh pages too.
#pragma omp parallel for schedule(dynamic, 2048) if (last - first >= 4096)
    for (int i = first; i <= last; ++i) {
        std::memset(static_cast<void*>(table + i), 0, sizeof(PersonRecord));
        table[i].desc_number = Int128(-1);
    }
}

int write_snapshot(std::FILE*& stream, const PersonRecord* table, int person_count) {
    if (stream == nullptr) {
        stream = platform::open_temporary_file();
        if (stream == nullptr) return -1;
    } else if (std::fseek(stream, 0, SEEK_SET) != 0) {
        std::fclose(stream);
        stream = nullptr;
        return -1;
    }
    const std::int32_t count = person_count;
    const std::size_t records = static_cast<std::size_t>(person_count) + 1;
    // The error indicator too: after a failed write stdio may still count every item written.
    std::clearerr(stream);
    if (std::fwrite(&count, sizeof count, 1, stream) != 1 ||
        std::fwrite(table, sizeof(PersonRecord), records, stream) != records || std::fflush(stream) != 0 ||
        std::ferror(stream) != 0) {
        std::fclose(stream);
        stream = nullptr;
        return -1;
    }
    return 0;
}

int read_snapshot_count(std::FILE* stream) {
    std::int32_t count = 0;
    if (stream == nullptr || std::fseek(stream, 0, SEEK_SET) != 0 ||
        platform::read_block(stream, &count, sizeof count) != sizeof count || count < 0)
        return -1;
    return count;
}

int read_snapshot_records(std::FILE* stream, PersonRecord* table, int person_count) {
    const std::size_t bytes = (static_cast<std::size_t>(person_count) + 1) * sizeof(PersonRecord);
    // One block copy: stdio reads the in-memory stream byte by byte.
    if (stream == nullptr || std::fseek(stream, 4, SEEK_SET) != 0 || platform::read_block(stream, table, bytes) != bytes)
        return -1;
    return 0;
}

}  // namespace quorvel::model
