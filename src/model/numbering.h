#pragma once
// The two genealogical numberings shown in the boxes: Sosa numbers of the ancestor boxes and
// Aboville numbers of the descendants. The layout runs both at its end.
#include "model/person.h"
#include "model/tree_box.h"

namespace quorvel::model {

/// The 35 digits of an Aboville number, one per child in birth order.
inline constexpr char16_t kAbovilleDigits[] = u"123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

/// Numbers the ancestor subtree above box `b` of `asc_boxes`, whose `sosa` is already set:
/// a parent gets twice the child's number, plus one when its record in `persons_copy` has sex 2.
/// The number comes from the sexes, not from the father and mother slots, so it stays
/// conventional after the implex handling exchanged them. Only positive links are followed.
void number_sosa(TreeBox* asc_boxes, int b, const PersonRecord* persons_copy);

/// Numbers the descendants of person `a` of the working table `persons`, whose own
/// `aboville_text` is their prefix; `depth` counts generations below the origin, and nothing is
/// written from depth 63 on. Children are taken in birth-year order (no date first, list order
/// on ties); a child that already has a text keeps it and is not visited again, but still uses
/// up its digit.
void number_aboville(PersonRecord* persons, int a, int depth);

/// The same numbering from depth 0 for a chart of `boxes` descendant boxes. On a large chart the
/// families are numbered on every core: `records` is then the number of records of `persons`
/// (every index a child list holds is below it). Where two paths reach one person the first
/// path in the order above decides its number, so the numbering is then done again family by
/// family: the texts are always number_aboville's.
void number_descendants(PersonRecord* persons, int records, int a, int boxes);

}  // namespace quorvel::model
