#pragma once
// The chart's state: everything the chart view holds that the model and the painters read and
// write (settings, person table and drawing copy, box lists, numbering tables, the snapshot
// stream). Toolkit-free; the Qt view owns one.
#include <cstdio>

#include "model/person.h"
#include "platform/host.h"

namespace quorvel::model {

class ChartState {
public:
    /// Builds the state: allocates the person table and its drawing copy (1,025 records each).
    explicit ChartState(platform::Host& host);
    ~ChartState();
    ChartState(const ChartState&) = delete;
    ChartState& operator=(const ChartState&) = delete;

    /// Message boxes, status texts and the wait cursor.
    platform::Host& host;

    // Person table.
    PersonRecord* persons = nullptr;       ///< records 0..person_capacity at least
    PersonRecord* persons_copy = nullptr;  ///< drawing copy made by the tree computation
    int person_capacity = 0;               ///< highest usable index of persons
    int person_count = 0;                  ///< index of the last person
    std::FILE* cache_file = nullptr;       ///< snapshot stream, null until the first read
    int code_page = 1;                     ///< CodePage of the current file
    int gedcom_language = 0;               ///< GedcomLanguage of the current file

    // Chart.
    int desc_count = 0;  ///< boxes used in the descendant list
    int asc_count = 0;   ///< boxes used in the ancestor list

    // Settings read by the reader.
    int biologique = 0;  ///< 1: only FAMC lines with PEDI birth (or none) count

    // Place format: the PlacePartRole of place parts 1 to 5 ("m_gedcom.t0".."m_gedcom.t4").
    int t0 = 1;
    int t1 = 2;
    int t2 = 3;
    int t3 = 4;
    int t4 = 5;
};

}  // namespace quorvel::model
