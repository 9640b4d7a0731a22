// A stand-in for the picture decoder program that fails in the way its input file names, so the
// tests can check how the program takes each kind of failure. Arguments as the real decoder's.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "render/picture_protocol.h"

using namespace quorvel::render;

namespace {

void put(const void* data, std::size_t n) {
    if (n) std::fwrite(data, 1, n, stdout);
}

// A sound answer for a 2 x 2 picture at `depth`, with `rows` of its rows and `extra` bytes after.
void answer(int depth, int rows, std::size_t extra) {
    PictureReply reply;
    std::memcpy(reply.magic, kPictureReplyMagic, sizeof reply.magic);
    reply.status = PICTURE_READ;
    reply.width = 2;
    reply.height = 2;
    reply.bit_count = static_cast<std::uint32_t>(depth);
    reply.stride = (2 * depth / 8 + 3) / 4 * 4;
    reply.info.width = 2;
    reply.info.height = 2;
    reply.info.bit_count = static_cast<std::uint16_t>(depth);
    put(&reply, sizeof reply);
    const std::vector<unsigned char> row(reply.stride, 0x42);
    for (int y = 0; y < rows; ++y) put(row.data(), row.size());
    const std::vector<unsigned char> more(extra, 0);
    put(more.data(), more.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const int depth = std::atoi(argv[1]);
    char word[32] = {};
    if (!std::fgets(word, sizeof word, stdin)) return 2;
    const std::string what(word, std::strcspn(word, "\n"));
    if (what == "good") answer(depth, 2, 0);
    else if (what == "short") answer(depth, 1, 0);
    else if (what == "long") answer(depth, 2, 1);
    else if (what == "other-depth") answer(depth == 24 ? 32 : 24, 2, 0);
    else if (what == "garbage") put("not an answer at all, not an answer at all, not an answer at all", 64);
    else if (what == "exit-1") {
        answer(depth, 2, 0);
        return 1;
    } else if (what == "crash") {
        std::fflush(stdout);
        std::raise(SIGSEGV);
    } else if (what == "abort") {
        std::abort();
    } else if (what == "spin") {
        volatile unsigned long turns = 0;
        for (;;) turns = turns + 1;
    } else if (what == "hang") {
        // A child of ours keeps the answer pipe open too: killing this process alone would not end it.
        if (fork() == 0) pause();
        pause();
    }
    return 0;
}
