// The French tables indexed by the metropolitan department number 1..95 (index 0 unused): the
// flag id of each department and of the region it belongs to; and the overseas departments,
// coded by their three digits.
#include "model/tables/region_tables.h"

namespace quorvel::model::tables {

// Flag id of each department.
extern const std::uint16_t kDepartmentFlags[96] = {
    0, 499, 500, 507, 508, 509, 522, 527, 518, 528,  // 00-09
    510, 529, 523, 530, 531, 532, 519, 533, 534, 539,  // 10-19
    511, 550, 540, 551, 524, 552, 553, 494, 554, 496,  // 20-29
    512, 555, 520, 556, 557, 535, 558, 559, 503, 560,  // 30-39
    513, 561, 541, 562, 536, 563, 542, 564, 525, 565,  // 40-49
    506, 566, 567, 537, 568, 501, 569, 543, 570, 495,  // 50-59
    514, 497, 498, 571, 521, 572, 504, 573, 544, 574,  // 60-69
    515, 575, 576, 505, 577, 578, 493, 579, 545, 580,  // 70-79
    516, 581, 548, 582, 546, 583, 549, 584, 526, 585,  // 80-89
    517, 586, 547, 587, 538, 502,  // 90-95
};

// Flag id of the region of each department.
extern const std::uint16_t kDepartmentRegions[96] = {
    0, 474, 477, 490, 476, 476, 476, 474, 486, 479,  // 00-09
    486, 482, 479, 476, 491, 490, 471, 471, 487, 481,  // 10-19
    484, 489, 488, 481, 473, 483, 474, 469, 487, 488,  // 20-29
    482, 479, 479, 473, 482, 488, 487, 487, 474, 483,  // 30-39
    473, 487, 474, 490, 478, 487, 479, 473, 482, 478,  // 40-49
    491, 486, 486, 478, 480, 480, 488, 480, 489, 470,  // 50-59
    477, 491, 470, 490, 473, 479, 482, 472, 472, 474,  // 60-69
    483, 489, 478, 474, 474, 492, 469, 492, 492, 471,  // 70-79
    477, 479, 479, 476, 476, 478, 471, 481, 480, 489,  // 80-89
    483, 492, 492, 492, 492, 492,  // 90-95
};

// Overseas departments: code 971..975, each with one flag serving as department and region.
extern const OverseasDepartment kOverseasDepartments[5] = {
    {971, 1849},  // Guadeloupe
    {972, 1862},  // Martinique
    {973, 1851},  // French Guiana
    {974, 1861},  // Reunion
    {975, 1863},  // Saint-Pierre-et-Miquelon
};

}  // namespace quorvel::model::tables
