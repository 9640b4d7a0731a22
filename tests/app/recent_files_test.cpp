/*
 * Tests the four-entry recent-files list that RecentFiles loads from, and writes back to, the
 * Settings keys file1 to file4 of a profile. Each test builds a MemoryProfile from INI text,
 * constructs the list over it, and calls add or promote. It then checks the list's own entries and
 * also what the profile now holds, so the two must agree after every change. Some tests turn on
 * record_writes to check how many profile writes a change makes and in what order. A free entry
 * reads as "-" both from the list and from the profile.
 */
#include "app/recent_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/profile.h"

using quorvel::app::RecentFiles;
namespace platform = quorvel::platform;

namespace {

// Reads every slot by index up to kCount, free ones included, so a comparison also checks where
// the gaps fall.
std::vector<std::u16string> entries(const RecentFiles& list) {
    std::vector<std::u16string> out;
    for (int i = 0; i < RecentFiles::kCount; ++i) out.push_back(list.entry(i));
    return out;
}

// Reads the keys straight from the profile rather than through RecentFiles, showing what a later
// run would load.
std::vector<std::u16string> stored(const platform::Profile& profile) {
    std::vector<std::u16string> out;
    for (const char* name : {"file1", "file2", "file3", "file4"}) out.push_back(profile.get_string("Settings", name, u"-"));  // a missing value is a free entry
    return out;
}

// A full list, A to D from top to bottom, used as the starting state by most tests.
constexpr const char* kFull = "[Settings]\nfile1=/a/A.ged\nfile2=/b/B.ged\nfile3=/c/C.ged\nfile4=/d/D.ged\n";

}  // namespace

TEST(RecentFiles, MissingValuesAreFreeEntries) {
    platform::MemoryProfile profile("[Settings]\nfile2=/b/B.ged\n");
    RecentFiles list(profile);
    // Only file2 is present, so slots 0, 2 and 3 load as free while slot 1 keeps its path.
    EXPECT_EQ(entries(list), (std::vector<std::u16string>{u"-", u"/b/B.ged", u"-", u"-"}));
    EXPECT_TRUE(list.is_free(0));
    EXPECT_FALSE(list.is_free(1));
}

TEST(RecentFiles, ANewFileShiftsEveryEntryDown) {
    platform::MemoryProfile profile(kFull);
    profile.record_writes = true;
    RecentFiles list(profile);
    list.add(u"/e/E.ged");
    const std::vector<std::u16string> expected{u"/e/E.ged", u"/a/A.ged", u"/b/B.ged", u"/c/C.ged"};
    EXPECT_EQ(entries(list), expected);
    EXPECT_EQ(stored(profile), expected);
    // Each entry is written as it changes, from the bottom of the list upwards.
    ASSERT_EQ(profile.writes.size(), 4u);
    // With E added to the full list, D falls off, so all four keys change: file4 takes C in the
    // first write and file1 takes E in the last.
    EXPECT_EQ(profile.writes[0].name, "file4");
    EXPECT_EQ(profile.writes[3].name, "file1");
}

// However the path of a listed file is written, opening it again moves it to the top: the list
// never names one file twice.
TEST(RecentFiles, AFileAlreadyListedMovesToTheTopInsteadOfComingTwice) {
    struct Case {
        const char* profile;
        std::u16string added;
        std::vector<std::u16string> expected;
    };
    // Each case adds one path to a fresh list. A path naming a listed file, however spelled, takes
    // the top slot in the spelling just given, and the entries above its old slot shift down one.
    // A path naming no listed file pushes every entry down and drops the bottom one. In the last
    // case the free top slot moves down too, giving E, -, B, -: free slots are not packed
    // together.
    const Case cases[] = {
        {kFull, u"/b/B.ged", {u"/b/B.ged", u"/a/A.ged", u"/c/C.ged", u"/d/D.ged"}},
        {kFull, u"/d/D.ged", {u"/d/D.ged", u"/a/A.ged", u"/b/B.ged", u"/c/C.ged"}},
        {kFull, u"/a/A.ged", {u"/a/A.ged", u"/b/B.ged", u"/c/C.ged", u"/d/D.ged"}},
        {kFull, u"/c/./x/../C.ged", {u"/c/./x/../C.ged", u"/a/A.ged", u"/b/B.ged", u"/d/D.ged"}},
        {kFull, u"//c//C.ged", {u"//c//C.ged", u"/a/A.ged", u"/b/B.ged", u"/d/D.ged"}},
        // Another name is another file, even in another case.
        {kFull, u"/c/c.ged", {u"/c/c.ged", u"/a/A.ged", u"/b/B.ged", u"/c/C.ged"}},
        // A list written twice by an earlier version loses its second copy; free entries fill it.
        {"[Settings]\nfile1=/a/A.ged\nfile2=/b/B.ged\nfile3=/a/./A.ged\n", u"/b/B.ged",
         {u"/b/B.ged", u"/a/A.ged", u"-", u"-"}},
        {"[Settings]\nfile2=/b/B.ged\n", u"/e/E.ged", {u"/e/E.ged", u"-", u"/b/B.ged", u"-"}},
    };
    for (const Case& c : cases) {
        // Narrows each UTF-16 unit to a char for the failure message; every path in these cases is
        // ASCII.
        const std::string shown(c.added.begin(), c.added.end());
        platform::MemoryProfile profile(c.profile);
        RecentFiles list(profile);
        list.add(c.added);
        EXPECT_EQ(entries(list), c.expected) << shown;
        EXPECT_EQ(stored(profile), c.expected) << shown;
    }
}

TEST(RecentFiles, ALinkToAListedFileNamesThatFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvel_recent_link";
    // Clears anything left under the same temporary name by an earlier run before building the
    // tree.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "real");
    std::ofstream(dir / "real" / "family.ged") << "0 HEAD\n";
    // link is a directory symlink to real, so link/family.ged and real/family.ged are the same
    // file under two names.
    std::filesystem::create_directory_symlink(dir / "real", dir / "link");
    platform::MemoryProfile profile;
    RecentFiles list(profile);
    list.add((dir / "real" / "family.ged").u16string());
    list.add(u"/other.ged");
    // Adding the file through the link finds the entry added through real, now in slot 1, and
    // moves it to the top under the link's spelling rather than listing it twice.
    list.add((dir / "link" / "family.ged").u16string());
    EXPECT_EQ(entries(list),
              (std::vector<std::u16string>{(dir / "link" / "family.ged").u16string(), u"/other.ged", u"-", u"-"}));
    std::filesystem::remove_all(dir);
}

TEST(RecentFiles, AReopenedEntryMovesToTheTopAndOnlyTheEntriesAboveItMove) {
    struct Case {
        int index;
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        {0, {u"/a/A.ged", u"/b/B.ged", u"/c/C.ged", u"/d/D.ged"}},
        {1, {u"/b/B.ged", u"/a/A.ged", u"/c/C.ged", u"/d/D.ged"}},
        {2, {u"/c/C.ged", u"/a/A.ged", u"/b/B.ged", u"/d/D.ged"}},
        {3, {u"/d/D.ged", u"/a/A.ged", u"/b/B.ged", u"/c/C.ged"}},
        {4, {u"/a/A.ged", u"/b/B.ged", u"/c/C.ged", u"/d/D.ged"}},
    };
    for (const Case& c : cases) {
        platform::MemoryProfile profile(kFull);
        profile.record_writes = true;
        RecentFiles list(profile);
        list.promote(c.index);
        EXPECT_EQ(entries(list), c.expected) << c.index;
        EXPECT_EQ(stored(profile), c.expected) << c.index;
        // Promoting slot i for i from 1 to 3 rewrites slots 0 to i, for example three writes for
        // index 2. Index 0 is already at the top and index 4 is outside the list, so neither
        // writes anything.
        const std::size_t moved = c.index >= 1 && c.index <= 3 ? static_cast<std::size_t>(c.index) + 1 : 0;
        EXPECT_EQ(profile.writes.size(), moved) << c.index;
    }
}

TEST(RecentFiles, PathsStayWholeWhateverTheirLengthOrCharacters) {
    // The menu once held the list and cut paths at 126 characters; the list keeps them whole.
    platform::MemoryProfile profile;
    RecentFiles list(profile);
    // 300 non-ASCII characters, plus a space and an ampersand, around a path well past 126
    // characters.
    const std::u16string long_path = u"/home/x/" + std::u16string(300, u'é') + u"/R&D family.ged";
    list.add(long_path);
    list.add(u"/other.ged");
    // The add of /other.ged pushed the long path to slot 1, and promote brings it back, so the
    // path goes through both the shift and the move.
    list.promote(1);
    EXPECT_EQ(list.entry(0), long_path);
    // A fresh list over the same profile reloads the entry, so the stored value was kept whole as
    // well.
    EXPECT_EQ(RecentFiles(profile).entry(0), long_path);
}

TEST(RecentFiles, CommandIdsNameTheEntries) {
    // 32793 selects slot 0 and 32790 to 32792 select slots 1 to 3; an id outside these four gives
    // -1.
    EXPECT_EQ(RecentFiles::index_of_command(32793), 0);
    EXPECT_EQ(RecentFiles::index_of_command(32790), 1);
    EXPECT_EQ(RecentFiles::index_of_command(32791), 2);
    EXPECT_EQ(RecentFiles::index_of_command(32792), 3);
    EXPECT_EQ(RecentFiles::index_of_command(57601), -1);
}
