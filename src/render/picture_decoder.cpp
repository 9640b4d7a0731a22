// Runs the picture decoder program and keeps what it gave per file version.
#include "render/picture_decoder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <list>
#include <mutex>
#include <new>
#include <vector>

#include "render/palette.h"

extern char** environ;

namespace quorvel::render {

namespace {

using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The child's standard streams are set by duplicating onto 0, 1 and 2; an fd that already is one
// of those (when this process runs with a standard stream closed) is moved out of the way first.
bool above_standard_fds(Fd& fd) {
    if (fd.get() > 2) return true;
    const int moved = fcntl(fd.get(), F_DUPFD_CLOEXEC, 3);
    if (moved < 0) return false;
    fd.reset(moved);
    return true;
}

// The decoder's environment: ours, with glibc's fatal messages kept off the terminal and, in a
// sanitizer build (where an address-space limit cannot work), the allocations bounded instead.
std::vector<std::string> decoder_environment(const PictureLimits& limits) {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        if (entry.starts_with("LIBC_FATAL_STDERR_=")) continue;
        if (entry.starts_with("ASAN_OPTIONS=")) {
            asan = std::string(entry) + ":";
            continue;
        }
        env.emplace_back(entry);
    }
    env.emplace_back("LIBC_FATAL_STDERR_=1");
    if (kSanitized) {
        const std::uint64_t mb = std::max<std::uint64_t>(limits.memory >> 20, 1);
        env.push_back(asan + "allocator_may_return_null=1:detect_leaks=0:max_allocation_size_mb=" +
                      std::to_string(mb) + ":hard_rss_limit_mb=" + std::to_string(mb + 256));
    } else if (asan != "ASAN_OPTIONS=") {
        asan.pop_back();
        env.push_back(asan);
    }
    return env;
}

// Starts `program` with `file` as its standard input and `out` as its standard output, in a
// process group of its own; 0 when it cannot be started.
pid_t start_decoder(const std::string& program, int file, int out, int bits_per_pixel, const PictureLimits& limits) {
    std::vector<std::string> args = {program, std::to_string(bits_per_pixel),
                                     std::to_string(std::max(limits.cpu_seconds, 1)), std::to_string(limits.memory)};
    std::vector<std::string> env = decoder_environment(limits);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_adddup2(&actions, file, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

// Waits for the decoder to end, killing its process group at the deadline; returns its wait
// status and sets `killed` when it had to be killed.
int wait_for(pid_t pid, Clock::time_point deadline, bool& killed) {
    long pause_ns = 200'000;
    for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno != EINTR) break;
        if (info.si_pid == pid) break;
        if (Clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            killed = true;
            break;
        }
        const timespec pause{0, pause_ns};
        nanosleep(&pause, nullptr);
        pause_ns = std::min(pause_ns * 2, 10'000'000L);
    }
    // Whatever the decoder left in its group goes too; the unreaped leader keeps the group id ours.
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

bool reply_sound(const PictureReply& reply, int bits_per_pixel) {
    if (std::memcmp(reply.magic, kPictureReplyMagic, sizeof reply.magic) != 0) return false;
    if (reply.status == PICTURE_UNREADABLE) return true;
    return reply.status == PICTURE_READ && reply.bit_count == static_cast<std::uint32_t>(bits_per_pixel) &&
           reply.width > 0 && reply.height > 0 && picture_size_acceptable(reply.width, reply.height) &&
           reply.stride == platform::dib_row_bytes(reply.width, bits_per_pixel);
}

// 8-bit pixels come indexing the picture's own colours; ours index the fixed palette.
void map_to_fixed_palette(DecodedPicture& picture, const PictureReply& reply) {
    std::uint8_t map[256];
    for (unsigned i = 0; i < 256; ++i) map[i] = fixed_palette().nearest_index(reply.palette[i]);
    const std::size_t row = static_cast<std::size_t>(picture.width);
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* p = picture.rows.get() + static_cast<std::size_t>(y) * picture.stride;
        for (std::size_t x = 0; x < row; ++x) p[x] = map[p[x]];
    }
}

int output_depth(int asked) { return asked == 8 || asked == 16 || asked == 32 ? asked : 24; }

// Runs the decoder over the open regular file `file`.
PictureDecode run_decoder(const std::string& program, Fd& file, int bits_per_pixel, const PictureLimits& limits) {
    PictureDecode result;
    result.outcome = PictureOutcome::no_decoder;
    if (program.empty()) return result;
    const int depth = output_depth(bits_per_pixel);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return result;
    Fd from_decoder(ends[0]), to_us(ends[1]);
    if (!above_standard_fds(file) || !above_standard_fds(to_us)) return result;
    fcntl(from_decoder.get(), F_SETPIPE_SZ, 1 << 20);  // fewer wake-ups for big pictures; best effort

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(limits.wall_milliseconds, 1));
    const pid_t pid = start_decoder(program, file.get(), to_us.get(), depth, limits);
    to_us.reset();
    if (pid == 0) return result;
    // The decoder limits itself too; this holds even before it gets to that, and for any program.
    const rlimit cpu{static_cast<rlim_t>(std::max(limits.cpu_seconds, 1)), static_cast<rlim_t>(std::max(limits.cpu_seconds, 1)) + 1};
    prlimit(pid, RLIMIT_CPU, &cpu, nullptr);

    PictureReply reply;
    std::size_t header_got = 0, body_got = 0, body_size = 0;
    auto picture = std::make_shared<DecodedPicture>();
    bool at_end = false, sound = true, no_room = false;
    while (!at_end && sound) {
        const int wait_ms = milliseconds_until(deadline);
        if (wait_ms == 0) break;
        pollfd p{from_decoder.get(), POLLIN, 0};
        const int ready = poll(&p, 1, wait_ms);
        if (ready < 0 && errno != EINTR) sound = false;
        if (ready <= 0) continue;
        char extra;
        void* into = &extra;
        std::size_t want = 1;
        if (header_got < sizeof reply) {
            into = reinterpret_cast<char*>(&reply) + header_got;
            want = sizeof reply - header_got;
        } else if (body_got < body_size) {
            into = picture->rows.get() + body_got;
            want = std::min<std::size_t>(body_size - body_got, std::size_t(1) << 20);
        }
        const ssize_t got = read(from_decoder.get(), into, want);
        if (got < 0) {
            if (errno != EINTR && errno != EAGAIN) sound = false;
            continue;
        }
        if (got == 0) {
            at_end = true;
        } else if (into == &extra) {
            sound = false;  // more than it announced
        } else if (header_got < sizeof reply) {
            header_got += static_cast<std::size_t>(got);
            if (header_got == sizeof reply) {
                sound = reply_sound(reply, depth);
                if (sound && reply.status == PICTURE_READ) {
                    body_size = reply.stride * static_cast<std::size_t>(reply.height);
                    picture->rows.reset(new (std::nothrow) std::uint8_t[body_size]);
                    no_room = picture->rows == nullptr;
                    sound = !no_room;
                }
            }
        } else {
            body_got += static_cast<std::size_t>(got);
        }
    }
    bool killed = !at_end;
    if (killed) kill(-pid, SIGKILL);
    const int status = wait_for(pid, deadline, killed);
    if (no_room) {
        result.outcome = PictureOutcome::no_memory;
        return result;
    }

    if (WIFSIGNALED(status) && !killed) {
        const int sig = WTERMSIG(status);
        // Past the soft CPU limit comes SIGXCPU, past the hard one SIGKILL.
        result.outcome = sig == SIGXCPU || sig == SIGKILL ? PictureOutcome::limit : PictureOutcome::crashed;
        return result;
    }
    if (killed) {
        result.outcome = sound ? PictureOutcome::timed_out : PictureOutcome::unreadable;
        return result;
    }
    result.outcome = PictureOutcome::unreadable;
    if (!sound || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || header_got != sizeof reply ||
        reply.status != PICTURE_READ || body_got != body_size)
        return result;
    picture->info = reply.info;
    picture->width = reply.width;
    picture->height = reply.height;
    picture->bit_count = depth;
    picture->stride = reply.stride;
    if (depth == 8) map_to_fixed_palette(*picture, reply);
    result.outcome = PictureOutcome::read;
    result.picture = std::move(picture);
    return result;
}

// Opens `path` for the decoder without blocking on a FIFO or a device; not_a_file unless it is a
// regular file.
PictureOutcome open_picture(const std::string& path, Fd& file, struct stat& st) {
    file.reset(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0 || fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return PictureOutcome::not_a_file;
    return PictureOutcome::read;
}

// ---- the cache ----

struct CacheKey {
    std::string path;
    int depth = 0;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const CacheKey& o) const {
        return path == o.path && depth == o.depth && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

struct CacheEntry {
    CacheKey key;
    std::shared_ptr<const DecodedPicture> picture;  // null: the version cannot be read
    PictureOutcome outcome = PictureOutcome::read;
};

// Recently used first. The newest entry always stays, whatever its size, so the picture on screen
// is never decoded twice; older ones go when the total passes the budget.
constexpr std::size_t kCacheEntries = 8;
constexpr std::size_t kCacheBytes = std::size_t(256) << 20;

struct Cache {
    std::mutex mutex;
    std::list<CacheEntry> entries;
    PictureDecodeCounts counts;
    std::string last_path;  // the last path asked for, and how that ask ended
    PictureOutcome last_outcome = PictureOutcome::read;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

void trim(std::list<CacheEntry>& entries) {
    std::size_t total = 0;
    std::size_t kept = 0;
    for (auto it = entries.begin(); it != entries.end();) {
        const std::size_t bytes = it->picture ? it->picture->size_bytes() : 0;
        if (kept > 0 && (kept >= kCacheEntries || total + bytes > kCacheBytes)) {
            it = entries.erase(it);
            continue;
        }
        total += bytes;
        ++kept;
        ++it;
    }
}

std::string search_decoder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    std::vector<fs::path> candidates;
    if (!ec) {
        candidates.push_back(self.parent_path() / "quorvel-picture");
        candidates.push_back(self.parent_path() / QUORVEL_PICTURE_DECODER_FROM_BIN);
    }
    candidates.emplace_back(QUORVEL_PICTURE_DECODER_INSTALLED);
    // The build tree's copy serves only programs of that build tree, never an installed program.
    const fs::path build_tree(QUORVEL_BUILD_TREE);
    if (!ec && !build_tree.empty()) {
        const auto rel = self.lexically_relative(build_tree);
        if (!rel.empty() && *rel.begin() != "..") candidates.emplace_back(QUORVEL_PICTURE_DECODER_BUILT);
    }
    for (const auto& c : candidates) {
        if (fs::is_regular_file(c, ec) && access(c.c_str(), X_OK) == 0) return c.lexically_normal().string();
    }
    return {};
}

}  // namespace

const std::string& picture_decoder_path() {
    static const std::string path = search_decoder();
    return path;
}

PictureDecode decode_picture_isolated(const std::string& path, int bits_per_pixel, const PictureLimits& limits,
                                      const std::string& decoder) {
    Fd file;
    struct stat st;
    if (open_picture(path, file, st) != PictureOutcome::read) return {PictureOutcome::not_a_file, nullptr};
    return run_decoder(decoder.empty() ? picture_decoder_path() : decoder, file, bits_per_pixel, limits);
}

std::shared_ptr<const DecodedPicture> cached_picture(const std::string& path, int bits_per_pixel) {
    Fd file;
    struct stat st;
    Cache& c = cache();
    if (open_picture(path, file, st) != PictureOutcome::read) {
        std::lock_guard lock(c.mutex);
        c.last_path = path;
        c.last_outcome = PictureOutcome::not_a_file;
        return nullptr;
    }
    CacheKey key{path, output_depth(bits_per_pixel), st.st_dev, st.st_ino, st.st_size, st.st_mtim};

    {
        std::lock_guard lock(c.mutex);
        c.last_path = path;
        for (auto it = c.entries.begin(); it != c.entries.end(); ++it) {
            if (it->key == key) {
                c.entries.splice(c.entries.begin(), c.entries, it);
                c.last_outcome = it->outcome;
                return it->picture;
            }
        }
        ++c.counts.started;
    }
    // Decoded outside the lock, so that pictures asked for from several threads decode at once.
    PictureDecode decoded = run_decoder(picture_decoder_path(), file, bits_per_pixel, PictureLimits{});
    std::lock_guard lock(c.mutex);
    ++c.counts.ended[static_cast<int>(decoded.outcome)];
    c.last_path = path;
    c.last_outcome = decoded.outcome;
    // A missing decoder or a lack of memory is no fault of this file version: try again next time.
    if (decoded.outcome == PictureOutcome::no_decoder || decoded.outcome == PictureOutcome::no_memory) return nullptr;
    // An old version of the same file is of no more use.
    c.entries.remove_if([&](const CacheEntry& e) { return e.key.path == key.path && e.key.depth == key.depth; });
    c.entries.push_front({std::move(key), decoded.picture, decoded.outcome});
    trim(c.entries);
    return decoded.picture;
}

PictureOutcome last_picture_outcome(const std::string& path) {
    std::lock_guard lock(cache().mutex);
    return cache().last_path == path ? cache().last_outcome : PictureOutcome::unreadable;
}

void note_picture_not_held(const std::string& path) {
    std::lock_guard lock(cache().mutex);
    cache().last_path = path;
    cache().last_outcome = PictureOutcome::no_memory;
}

PictureDecodeCounts picture_decode_counts() {
    std::lock_guard lock(cache().mutex);
    return cache().counts;
}

void clear_picture_cache() {
    std::lock_guard lock(cache().mutex);
    cache().entries.clear();
}

}  // namespace quorvel::render
