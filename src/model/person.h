#pragma once
// The person table: one fixed-size record per individual of the GEDCOM file. The in-memory record
// is byte for byte the record of the snapshot stream (little-endian, UTF-16LE texts).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "model/int128.h"

namespace quorvel::model {

/// Qualifier of an EventDate. Only Between prints the second date.
enum DateQualifier : std::uint8_t {
    DATE_EXACT = 0,
    DATE_BEFORE = 1,   // BEF
    DATE_BETWEEN = 2,  // BET ... AND ...
    DATE_AFTER = 3,    // AFT
    DATE_ABOUT = 4,    // ABT, EST, CAL
    DATE_FROM = 5,     // FROM ... TO ...
};

enum SexCode : std::uint8_t {
    SEX_UNKNOWN = 0,  ///< no SEX line, or a placeholder
    SEX_MALE = 1,     ///< SEX value beginning with M or m
    SEX_OTHER = 2,    ///< any other SEX value
    SEX_EMPTY = 3,    ///< empty box added for the empty-boxes option
};

/// The sex a SEX line gives: a man for a value beginning with M in either case (some programs
/// write every man as `m`), else other.
inline SexCode sex_of_value(std::string_view value) {
    return !value.empty() && (value[0] == 'M' || value[0] == 'm') ? SEX_MALE : SEX_OTHER;
}

/// Month bit marking the French Republican calendar (months 1..13 in the low 4 bits).
inline constexpr std::uint8_t kRepublicanMonth = 0x10;

/// A 10-byte date; year 0 means no date.
struct EventDate {
    std::uint8_t qualifier = 0;  ///< DateQualifier
    std::uint8_t reserved = 0;
    std::uint16_t year = 0;
    std::uint8_t month = 0;  ///< 1..12 (low 4 bits), 0 = year only; kRepublicanMonth flag
    std::uint8_t day = 0;    ///< 0 = month and year only
    std::uint16_t year2 = 0; ///< second date of a range
    std::uint8_t month2 = 0;
    std::uint8_t day2 = 0;
};
static_assert(sizeof(EventDate) == 10);

inline constexpr int kMaxUnions = 4;
inline constexpr int kMaxChildren = 35;
inline constexpr int kFirstNameUnits = 32;
inline constexpr int kGivenNamesUnits = 64;
inline constexpr int kSurnameUnits = 73;
inline constexpr int kPlaceUnits = 69;
inline constexpr int kAbovilleUnits = 64;

/// One person. Texts are NUL-terminated UTF-16 in fixed arrays. Links are indices into the
/// table (0 = none); never hold pointers into the table, since growth moves it.
struct PersonRecord {
    EventDate marriage_date[kMaxUnions];  ///< date of union k, in both partners' records
    EventDate birth_date;                 ///< BIRT, else CHR or BAPM
    EventDate death_date;                 ///< DEAT, else BURI
    std::int32_t spouse[kMaxUnions];      ///< partner of union k; union_count used
    std::int32_t child[kMaxChildren];     ///< children in the order of their person numbers
    char16_t first_name[kFirstNameUnits];
    std::uint16_t reserved1;
    char16_t given_names[kGivenNamesUnits];
    std::uint16_t reserved2[2];
    char16_t surname[kSurnameUnits];  ///< "$" in placeholders, " " in empty boxes
    char16_t birth_place[kPlaceUnits];  ///< town part of the place
    char16_t death_place[kPlaceUnits];
    char16_t marriage_place[kMaxUnions][kPlaceUnits];
    std::uint16_t reserved3[2];
    Int128 asc_number;   ///< ancestor count, or generation / Sosa-like number during a computation
    Int128 desc_number;  ///< -1 = not computed; descendant count, or mark and level during a computation
    std::int32_t gedcom_id;  ///< digits of the INDI cross-reference (12 for I12); 0 if none
    std::int32_t father;     ///< 0 = none; negative = implex reference
    std::int32_t mother;
    std::int32_t list_position;  ///< position in the person chooser's list
    std::int32_t index;          ///< the person this record stands for
    std::int32_t famc;           ///< family number of the FAMC line that counts
    std::int32_t child_count;    ///< counts every child, even past the 35 stored
    std::int16_t flag_country;   ///< flag bitmap ids, 0 = none
    std::int16_t flag_region;
    std::int16_t flag_department;
    std::uint8_t sex;          ///< SexCode
    std::uint8_t union_count;  ///< at most 4
    std::uint8_t has_famc;
    std::uint8_t list_group;   ///< chooser list: 0 A-G, 1 H-N, 2 O-S, 3 other, 255 not listed
    char16_t aboville_text[kAbovilleUnits];
    std::uint16_t reserved4;
};

static_assert(sizeof(PersonRecord) == 1592);
static_assert(offsetof(PersonRecord, spouse) == 60);
static_assert(offsetof(PersonRecord, first_name) == 216);
static_assert(offsetof(PersonRecord, given_names) == 282);
static_assert(offsetof(PersonRecord, surname) == 414);
static_assert(offsetof(PersonRecord, marriage_place) == 836);
static_assert(offsetof(PersonRecord, asc_number) == 1392);
static_assert(offsetof(PersonRecord, gedcom_id) == 1424);
static_assert(offsetof(PersonRecord, flag_country) == 1452);
static_assert(offsetof(PersonRecord, sex) == 1458);
static_assert(offsetof(PersonRecord, aboville_text) == 1462);

/// Clears records first..last inclusive (every byte zero) and sets their desc_number to -1.
void init_persons(PersonRecord* table, int first, int last);

/// Writes the snapshot of records 0..person_count: creates the temporary stream when *stream is
/// null, else rewinds it (never truncates). On a failed write the stream is closed and *stream
/// set to null, so the next recompute reads the file again. Returns 0, or -1 on failure.
int write_snapshot(std::FILE*& stream, const PersonRecord* table, int person_count);

/// Reads the person count at offset 0 of the snapshot. Returns -1 on a failed read.
int read_snapshot_count(std::FILE* stream);

/// Reads records 0..person_count into table (which must hold person_count + 1 records).
/// Returns 0, or -1 on a failed read.
int read_snapshot_records(std::FILE* stream, PersonRecord* table, int person_count);

}  // namespace quorvel::model
