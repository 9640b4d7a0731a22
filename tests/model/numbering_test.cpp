#include "model/numbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace quorvel::model;

namespace {

template <typename T>
std::vector<T> zeroed(std::size_t n) {
    std::vector<T> v(n);
    std::memset(static_cast<void*>(v.data()), 0, n * sizeof(T));
    return v;
}

std::u16string text_of(const PersonRecord& p) { return std::u16string(p.aboville_text); }

}  // namespace

TEST(SosaNumbering, ComesFromTheSexesNotTheSlots) {
    // Box 1 child; 2 father, 3 mother; 4 father's father, 5 father's mother.
    struct Case {
        std::uint8_t sex_father, sex_mother, sex_grandmother;
        long long father, mother, grandmother;
    };
    for (const Case c : {Case{SEX_MALE, SEX_OTHER, SEX_OTHER, 2, 3, 5},
                         Case{SEX_MALE, SEX_MALE, SEX_OTHER, 2, 2, 5},       // mother recorded as M
                         Case{SEX_UNKNOWN, SEX_UNKNOWN, SEX_UNKNOWN, 2, 2, 4}}) {
        auto persons = zeroed<PersonRecord>(6);
        persons[2].sex = c.sex_father;
        persons[3].sex = c.sex_mother;
        persons[5].sex = c.sex_grandmother;
        auto boxes = zeroed<TreeBox>(6);
        for (int b = 1; b <= 5; ++b) boxes[b].person = b;
        boxes[1].father = 2;
        boxes[1].mother = 3;
        boxes[2].father = 4;
        boxes[2].mother = 5;
        boxes[3].father = -4;  // implex link: not followed
        boxes[1].sosa = Int128(1);
        number_sosa(boxes.data(), 1, persons.data());
        EXPECT_EQ(boxes[2].sosa, Int128(c.father));
        EXPECT_EQ(boxes[3].sosa, Int128(c.mother));
        EXPECT_EQ(boxes[5].sosa, Int128(c.grandmother));
        EXPECT_EQ(boxes[4].sosa, Int128(4)) << "the first path's number is kept";
    }
}

TEST(AbovilleNumbering, ChildrenInBirthOrderWithUndatedFirst) {
    auto persons = zeroed<PersonRecord>(5);
    persons[1].child[0] = 2;
    persons[1].child[1] = 3;
    persons[1].child[2] = 4;
    persons[2].birth_date.year = 1890;
    persons[3].birth_date.year = 0;
    persons[4].birth_date.year = 1885;
    number_aboville(persons.data(), 1, 0);
    EXPECT_EQ(text_of(persons[1]), u"");
    EXPECT_EQ(text_of(persons[3]), u"1");
    EXPECT_EQ(text_of(persons[4]), u"2");
    EXPECT_EQ(text_of(persons[2]), u"3");
}

TEST(AbovilleNumbering, TwelveChildrenUseLettersAndNumberedChildrenKeepTheirText) {
    auto persons = zeroed<PersonRecord>(16);
    for (int k = 0; k < 12; ++k) {
        persons[1].child[k] = k + 2;
        persons[k + 2].birth_date.year = static_cast<std::uint16_t>(1900 + k);
    }
    persons[13].child[0] = 14;  // the twelfth child's own child
    std::memcpy(persons[5].aboville_text, u"Z", 4);  // already numbered: keeps "Z", uses up "4"
    number_aboville(persons.data(), 1, 0);
    EXPECT_EQ(text_of(persons[4]), u"3");
    EXPECT_EQ(text_of(persons[5]), u"Z");
    EXPECT_EQ(text_of(persons[6]), u"5");
    EXPECT_EQ(text_of(persons[11]), u"A");
    EXPECT_EQ(text_of(persons[12]), u"B");
    EXPECT_EQ(text_of(persons[13]), u"C");
    EXPECT_EQ(text_of(persons[14]), u"C1");
}

TEST(AbovilleNumbering, StopsBelowSixtyThreeGenerations) {
    // A line of 65 persons: person k's only child is k + 1.
    auto persons = zeroed<PersonRecord>(67);
    for (int k = 1; k <= 65; ++k) persons[k].child[0] = k + 1;
    number_aboville(persons.data(), 1, 0);
    EXPECT_EQ(text_of(persons[64]), std::u16string(63, u'1'));
    EXPECT_EQ(text_of(persons[65]), u"");
}

TEST(AbovilleNumbering, YearsAreSignedAndTiesKeepListOrder) {
    auto persons = zeroed<PersonRecord>(5);
    persons[1].child[0] = 2;
    persons[1].child[1] = 3;
    persons[1].child[2] = 4;
    persons[2].birth_date.year = 1900;
    persons[3].birth_date.year = 0xFFFF;  // -1 as a signed year: before the undated
    persons[4].birth_date.year = 1900;
    number_aboville(persons.data(), 1, 0);
    EXPECT_EQ(text_of(persons[3]), u"1");
    EXPECT_EQ(text_of(persons[2]), u"2");
    EXPECT_EQ(text_of(persons[4]), u"3");
}

// The numbering done family by family in parallel gives every text the one-by-one numbering
// gives, also where two paths reach a person (the first path in birth order decides) and where
// persons were numbered before.
TEST(AbovilleNumbering, ParallelNumberingGivesTheSameTexts) {
    struct Case {
        const char* what;
        int meetings;   // persons listed as a child by a second parent
        int numbered;   // persons that already have a text
    };
    for (const Case c : {Case{"a tree", 0, 0}, Case{"two paths meet", 25, 0}, Case{"numbered before", 0, 40}}) {
        constexpr int kPersons = 12000;
        std::mt19937 random(31);
        auto persons = zeroed<PersonRecord>(kPersons + 1);
        // Person 1 is the origin; each later person is a child of an earlier one.
        for (int p = 2; p <= kPersons; ++p) {
            int parent = 1 + static_cast<int>(random() % static_cast<unsigned>(std::min(p - 1, p / 3 + 1)));
            while (persons[parent].child_count >= kMaxChildren) parent = 1 + static_cast<int>(random() % (p - 1));
            persons[parent].child[persons[parent].child_count++] = p;
            persons[p].birth_date.year = static_cast<std::uint16_t>(1700 + random() % 200);
        }
        for (int m = 0; m < c.meetings; ++m) {
            const int parent = 1 + static_cast<int>(random() % kPersons);
            const int child = 1 + static_cast<int>(random() % kPersons);
            if (child != parent && persons[parent].child_count < kMaxChildren)
                persons[parent].child[persons[parent].child_count++] = child;
        }
        for (int m = 0; m < c.numbered; ++m) {
            const int p = 2 + static_cast<int>(random() % (kPersons - 1));
            std::memcpy(persons[p].aboville_text, u"X9", 6);
        }
        auto one_by_one = persons;
        number_aboville(one_by_one.data(), 1, 0);
        number_descendants(persons.data(), kPersons + 1, 1, 20000);  // as many boxes as a large chart
        for (int p = 1; p <= kPersons; ++p)
            ASSERT_EQ(text_of(persons[p]), text_of(one_by_one[p])) << c.what << ", person " << p;
    }
}
