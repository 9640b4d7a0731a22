/*
 * Tests the settings store: MemoryProfile parses and serializes INI text in memory, IniProfile
 * reads a file when built and writes each change through to it, and machine_value and
 * default_profile_path choose files from the XDG variables. File tests run in a fresh folder from
 * TempDir, write their fixtures with spit and compare whole files with slurp, so any byte the
 * profile adds, drops or reorders makes them fail. Forked children cover what needs a separate
 * process, a file size limit and two writers at once, and report through exit codes that the
 * parent checks.
 */
#include "platform/profile.h"
#include "platform/system_reason.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/text_codec.h"

using namespace quorvel::platform;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes with no newline translation, so tests can compare exact
// contents.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the text byte for byte over any earlier content, so fixtures can hold CRLF, NUL and
// invalid UTF-8.
void spit(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Makes a unique folder under the system temporary directory and removes it with everything in it
// when the test ends, so runs never see each other's files.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "quorvel-profile-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer in place, which is why the pattern is held in
        // a writable std::string.
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

}  // namespace

// Section and entry names match regardless of case. The second write_int changes the existing
// entry rather than adding one, and serialize keeps the spelling of the first write, "Settings"
// and "Biologique".
TEST(Profile, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    MemoryProfile p;
    p.write_int("Settings", "Biologique", 1);
    p.write_int("SETTINGS", "biologique", 0);
    p.write_string("settings", "Titre", std::u16string_view(u"Arbre"));
    EXPECT_EQ(p.get_int("Settings", "BIOLOGIQUE", 7), 0u);
    EXPECT_EQ(p.get_string("sEttings", "titre", u"-"), u"Arbre");
    ASSERT_EQ(p.data().sections.size(), 1u);
    EXPECT_EQ(p.data().sections[0].name, "Settings");
    EXPECT_EQ(p.data().sections[0].entries[0].name, "Biologique");
    EXPECT_EQ(p.data().serialize(), "[Settings]\nBiologique=0\nTitre=Arbre\n");
}

// get_int accepts a decimal number with spaces around it, from -2147483648 to 4294967295, and
// returns it as uint32, so a negative wraps: -1 gives 0xFFFFFFFF and -2147483648 gives 0x80000000.
// One past either end, a '+' sign, a hex prefix, trailing letters, an empty value or a missing
// entry all give the default 99.
TEST(Profile, ReadsIntegersAsUnsignedAndAnythingElseAsTheDefault) {
    MemoryProfile p(
        "[S]\nplain=42\nspaced =  7  \nminus=-1\nlowest=-2147483648\nmax=4294967295\n"
        "over=4294967296\ntoo_low=-2147483649\nword=abc\ntrail=12abc\nempty=\nplus=+3\nhex=0x10\n");
    struct Case {
        const char* name;
        std::uint32_t expected;
    } cases[] = {{"plain", 42},        {"spaced", 7},     {"minus", 0xFFFFFFFF}, {"lowest", 0x80000000},
                 {"max", 0xFFFFFFFF},  {"over", 99},      {"too_low", 99},       {"word", 99},
                 {"trail", 99},        {"empty", 99},     {"plus", 99},          {"hex", 99},
                 {"missing", 99}};
    for (const auto& c : cases) EXPECT_EQ(p.get_int("S", c.name, 99), c.expected) << c.name;
    // A negative write reads back wrapped: 2^32 - 5 = 4294967291.
    p.write_int("S", "neg", -5);
    EXPECT_EQ(p.get_int("S", "neg", 0), 4294967291u);
}

// Each value must survive serialize and a fresh parse unchanged, including leading and trailing
// spaces, line breaks, quotes, a backslash, a character outside the BMP, extra '=' and a leading
// ';'.
TEST(Profile, StringsRoundTripAndAWriteWithoutValueDeletes) {
    const std::u16string values[] = {u"", u"  leading and trailing  ", u"line\nbreak\r", u"\"quoted\" \\ back",
                                     u"Dupr\u00E9 \u0416 \U0001F600", u"a=b=c", u"; not a comment"};
    MemoryProfile p;
    for (std::size_t i = 0; i < std::size(values); ++i)
        p.write_string("S", "v" + std::to_string(i), std::u16string_view(values[i]));
    // Parsing the serialized text, rather than reading p again, is what proves the escaping works
    // in both directions.
    const MemoryProfile reread(p.data().serialize());
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(reread.get_string("S", "v" + std::to_string(i), u"missing"), values[i]) << i;

    // A nullopt value deletes the entry, and the name matches case-insensitively, so "V1" removes
    // "v1".
    p.write_string("S", "V1", std::nullopt);
    EXPECT_EQ(p.get_string("S", "v1", u"gone"), u"gone");
    EXPECT_EQ(p.get_string("S", "v0", u"gone"), u"");  // an empty value is not a missing one
}

// The fixture mixes stray bytes before any header, a header without its closing bracket, a line
// with no '=', an empty name, a repeated name ending in CRLF, invalid UTF-8 and NUL bytes, and it
// ends without a newline.
TEST(Profile, ACorruptFileLoadsWhatCanBeRead) {
    using namespace std::string_literals;
    TempDir dir;
    const fs::path file = dir.path / "Quorvel.ini";
    const std::string before = "\x01\xFF\xFE garbage\n[Settings\nlost=1\n[Settings]\nno equals sign\n=5\n"
                               "larg=x\nsetnom=0\nsetnom=1\r\nbytes=\xC3\x28\n\0\0\n[Other]\nk=v"s;
    spit(file, before);
    IniProfile p(file.string(), nullptr);
    EXPECT_EQ(p.get_int("Settings", "lost", 9), 9u);      // under a broken header
    EXPECT_EQ(p.get_int("Settings", "larg", 50), 50u);    // not a number
    EXPECT_EQ(p.get_int("Settings", "setnom", 9), 0u);    // the first of a repeated name
    EXPECT_FALSE(p.get_string("Settings", "bytes", u"").empty());  // bad UTF-8 decodes, never throws
    EXPECT_EQ(p.get_string("Other", "k", u""), u"v");
    // Writing changes the one line and keeps every other as it was, junk included.
    ASSERT_TRUE(p.write_int("Settings", "larg", 60));
    // The rewritten file gains a final newline after "k=v", and "larg=x" becomes "larg=60" in
    // place. Everything else, NUL bytes included, must match byte for byte.
    std::string after = before + "\n";
    after.replace(after.find("larg=x"), 6, "larg=60");
    EXPECT_EQ(slurp(file), after);
    const IniProfile reread(file.string(), nullptr);
    EXPECT_EQ(reread.get_int("Settings", "larg", 0), 60u);
    EXPECT_EQ(reread.get_int("Settings", "setnom", 9), 0u);
    EXPECT_EQ(reread.get_string("Other", "k", u""), u"v");
}

// The fixture starts with a UTF-8 byte-order mark and holds ';' and '#' comment lines, spaces
// around '=', a repeated name, a blank line, a header missing its bracket and CRLF endings.
TEST(Profile, LinesTheProgramDoesNotChangeStayAsTheyWere) {
    TempDir dir;
    const fs::path file = dir.path / "Quorvel.ini";
    spit(file,
         "\xEF\xBB\xBF; written by hand\n[Settings]\n# widths\nlarg = 70\nsetnom=0\nsetnom=1\n\n"
         "[Settings\nlost=1\n[Other]\r\nk=v\r\n");
    IniProfile p(file.string(), nullptr);
    EXPECT_EQ(p.get_int("Settings", "larg", 0), 70u) << "a byte-order mark hides no section";
    // "tri" goes after "setnom=1", the last value line of [Settings], ahead of the blank line. The
    // deletion that follows removes both setnom lines, which leaves tri just after larg.
    ASSERT_TRUE(p.write_int("Settings", "tri", 1));
    ASSERT_TRUE(p.write_string("Settings", "setnom", std::nullopt));
    // A section not yet in the file is appended at its end, after one blank line.
    ASSERT_TRUE(p.write_int("Fresh", "x", 2));
    // The new value follows the section's last value, not the broken header after it; a deleted
    // name goes with its repeats; a new section comes last, apart.
    EXPECT_EQ(slurp(file),
              "\xEF\xBB\xBF; written by hand\n[Settings]\n# widths\nlarg = 70\ntri=1\n\n"
              "[Settings\nlost=1\n[Other]\r\nk=v\r\n\n[Fresh]\nx=2\n");
    const IniProfile reread(file.string(), nullptr);
    EXPECT_EQ(reread.get_int("Settings", "tri", 0), 1u);
    EXPECT_EQ(reread.get_int("Settings", "setnom", 9), 9u);
    // "lost" still sits under the broken header, so rereading the rewritten file must not attach
    // it to [Settings].
    EXPECT_EQ(reread.get_int("Settings", "lost", 9), 9u);
    EXPECT_EQ(reread.get_string("Other", "k", u""), u"v");
}

// Writing through the link must resolve it against the link's own folder, update the target, and
// keep both the link and the target's 0640 mode.
TEST(Profile, ALinkIsWrittenThroughAndPermissionsAreKept) {
    TempDir dir;
    fs::create_directories(dir.path / "kept" / "elsewhere");
    const fs::path target = dir.path / "kept" / "elsewhere" / "real.ini";
    const fs::path link = dir.path / "Quorvel.ini";
    spit(target, "[Settings]\nlarg=70\n");
    fs::permissions(target, fs::perms(0640));
    fs::create_symlink(fs::path("kept") / "elsewhere" / "real.ini", link);  // relative, as users make them
    IniProfile p(link.string(), nullptr);
    ASSERT_TRUE(p.write_int("Settings", "larg", 80));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(target), "[Settings]\nlarg=80\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
}

// A file that cannot be written, or not read whole, is never replaced: the first write says so
// once, the values stay in memory and the file stays as it was.
TEST(Profile, FilesThatCannotBeWrittenOrReadWholeAreLeftAlone) {
    // Four paths the profile must not replace: a read-only file, a FIFO, a folder and
    // /proc/self/mem. The expected reason for each comes from reason_text.
    TempDir dir;
    const fs::path read_only = dir.path / "read_only.ini";
    spit(read_only, "[Settings]\nlarg=70\n");
    fs::permissions(read_only, fs::perms(0444));
    const fs::path fifo = dir.path / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir.path / "folder.ini";
    fs::create_directory(folder);
    struct Case {
        std::string path;
        std::string reason;  // in the message
    } cases[] = {
        {read_only.string(), reason_text(Reason::read_only)},
        {fifo.string(), reason_text(Reason::not_a_regular_file)},  // opening it must not block either
        {folder.string(), reason_text(Reason::not_a_regular_file)},
        {"/proc/self/mem", reason_text(Reason::cannot_read)},  // a read error at the first byte
    };
    // Each case gets a fresh host, so the count of one message covers that path alone, even though
    // both writes fail.
    for (const Case& c : cases) {
        RecordingHost host;
        IniProfile p(c.path, &host);
        EXPECT_FALSE(p.write_int("Settings", "larg", 90)) << c.path;
        EXPECT_FALSE(p.write_int("Settings", "haut", 10)) << c.path;
        EXPECT_EQ(p.get_int("Settings", "larg", 0), 90u) << c.path;
        ASSERT_EQ(host.messages.size(), 1u) << c.path;
        EXPECT_NE(utf16_to_utf8(host.messages[0].text).find(c.reason), std::string::npos)
            << utf16_to_utf8(host.messages[0].text);
    }
    // After all four cases the read-only file keeps its bytes and mode, and neither the FIFO nor
    // the folder has been turned into a regular file.
    EXPECT_EQ(slurp(read_only), "[Settings]\nlarg=70\n");
    EXPECT_EQ(fs::status(read_only).permissions(), fs::perms(0444));
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_directory(folder));
}

// The folder "tamsord" does not exist yet, so the first write must create it; reading before that
// gives the default rather than an error.
TEST(Profile, WritesGoThroughToTheFileAndCreateItsFolder) {
    TempDir dir;
    const fs::path file = dir.path / "tamsord" / "Quorvel.ini";
    {
        IniProfile p(file.string(), nullptr);
        EXPECT_EQ(p.get_int("Settings", "larg", 50), 50u);
        ASSERT_TRUE(p.write_int("Settings", "larg", 120));
        ASSERT_TRUE(p.write_string("Quorvel", "load_bmp", std::u16string_view(u"/home/a b")));
    }
    // The new [Quorvel] section follows a blank line, and the value containing a space is stored
    // without quotes.
    EXPECT_EQ(slurp(file), "[Settings]\nlarg=120\n\n[Quorvel]\nload_bmp=/home/a b\n");
    // Only the settings file and its lock file may remain in the folder, so no temporary file from
    // a write may survive it.
    EXPECT_FALSE(fs::exists(dir.path / "tamsord" / "Quorvel.ini.XXXXXX"));
    for (const auto& e : fs::directory_iterator(dir.path / "tamsord"))
        EXPECT_TRUE(e.path().filename() == "Quorvel.ini" || e.path().filename() == "Quorvel.ini.lock")
            << e.path();
}

// The writes run in a forked child so that the file size limit set there does not apply to the
// test process.
TEST(Profile, AFailedWriteLeavesTheOldFileWholeIsReportedOnceAndKeepsTheValues) {
    TempDir dir;
    const fs::path file = dir.path / "Quorvel.ini";
    const std::string before = "[Settings]\ntitre=old title\nlarg=70\n";
    spit(file, before);
    const std::u16string long_title(200, u'x');

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child may write at most 64 bytes per file, so the new file cannot be written whole.
        std::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes are enough for the old file but not for one holding the 200-character title.
        rlimit limit{64, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        RecordingHost host;
        IniProfile p(file.string(), &host);
        // _exit ends the child without running atexit handlers or flushing stdio buffers shared
        // with the parent; each exit code names the step that failed.
        if (p.write_string("Settings", "titre", std::u16string_view(long_title))) ::_exit(2);
        // This write must fail as well and must not raise a second message.
        if (p.write_int("Settings", "larg", 80)) ::_exit(3);  // small, but the title is still unsaved
        if (p.get_string("Settings", "titre", u"") != long_title || p.get_int("Settings", "larg", 0) != 80)
            ::_exit(4);
        if (host.messages.size() != 1 || host.messages[0].caption != u"Settings" ||
            host.messages[0].type != MB_EXCLAMATION)
            ::_exit(5);
        // The failed writes must leave the original bytes on disk.
        if (slurp(file) != before) ::_exit(6);
        // With the limit lifted, one more write must store all three pending values at once, which
        // the parent then reads back.
        limit.rlim_cur = RLIM_INFINITY;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(p.write_int("Settings", "tri", 1) ? 0 : 7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 2, 3: a write reported success; 4: values lost in memory; 5: not reported once; 6: file damaged.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const IniProfile after(file.string(), nullptr);
    EXPECT_EQ(after.get_string("Settings", "titre", u""), long_title);
    EXPECT_EQ(after.get_int("Settings", "larg", 0), 80u);
    EXPECT_EQ(after.get_int("Settings", "tri", 0), 1u);
    for (const auto& e : fs::directory_iterator(dir.path))
        EXPECT_TRUE(e.path().filename() == "Quorvel.ini" || e.path().filename() == "Quorvel.ini.lock")
            << "temporary file left behind: " << e.path();
}

// Both children open the profile before either one writes, then each writes 60 names of its own.
// The parent expects all 120 entries, so every write must keep what the other process has already
// stored on disk instead of writing back its own stale memory.
TEST(Profile, TwoProcessesWritingAtOnceLoseNothing) {
    TempDir dir;
    const fs::path file = dir.path / "Quorvel.ini";
    constexpr int kWrites = 60;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // Each opens the profile before the other writes: its memory is stale from the start.
            IniProfile p(file.string(), nullptr);
            bool ok = true;
            // The write is called before ok is tested, so one failure never short-circuits the
            // writes after it.
            for (int i = 0; i < kWrites; ++i)
                ok = p.write_int("Settings", "p" + std::to_string(c) + "_" + std::to_string(i), i) && ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The default 9999 lies outside 0..59, so a lost entry can never pass as a stored one.
    const IniProfile p(file.string(), nullptr);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(p.get_int("Settings", "p" + std::to_string(c) + "_" + std::to_string(i), 9999),
                      static_cast<std::uint32_t>(i))
                << c << "_" << i;
}

TEST(Profile, PathsFollowTheXdgVariables) {
    TempDir dir;
    fs::create_directories(dir.path / "second" / "tamsord");
    spit(dir.path / "second" / "tamsord" / "quorvel.conf", "[Quorvel]\nLANGUE=2\nHELP_PATH=/opt/help\n");
    const char* saved_dirs = std::getenv("XDG_CONFIG_DIRS");
    const char* saved_home = std::getenv("XDG_CONFIG_HOME");
    // A later setenv may invalidate the pointers getenv returned, so the old values are copied
    // before the variables change.
    const std::string keep_dirs = saved_dirs ? saved_dirs : "";
    const std::string keep_home = saved_home ? saved_home : "";

    ::setenv("XDG_CONFIG_DIRS", ((dir.path / "first").string() + ":relative:" + (dir.path / "second").string()).c_str(), 1);
    EXPECT_EQ(machine_value("langue"), u"2");
    EXPECT_EQ(machine_value("HELP_PATH"), u"/opt/help");
    EXPECT_EQ(machine_value("missing"), std::nullopt);
    ::setenv("XDG_CONFIG_DIRS", (dir.path / "first").string().c_str(), 1);
    // With only the empty "first" folder listed, the value from "second" is no longer found.
    EXPECT_EQ(machine_value("LANGUE"), std::nullopt);

    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(default_profile_path(), "/cfg/tamsord/Quorvel.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(default_profile_path(), std::string(std::getenv("HOME")) + "/.config/tamsord/Quorvel.ini");

    // Restores each variable as it was, unsetting those that were absent, so later tests see the
    // original environment.
    if (saved_dirs) ::setenv("XDG_CONFIG_DIRS", keep_dirs.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_DIRS");
    if (saved_home) ::setenv("XDG_CONFIG_HOME", keep_home.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}
