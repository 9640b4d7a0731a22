#pragma once
// The two orderings of a chart: the box sort that puts both box lists generation by generation
// right after the tree computation (and renumbers the box links to match), and the child sort
// that orders every child list by the chosen key before each layout.
#include <cstdint>
#include <vector>

#include "model/int128.h"
#include "model/person.h"
#include "model/tree_box.h"
#include "platform/host.h"

namespace quorvel::model {

/// Values of the `tri` setting: the key of the child sort. Other values leave the lists alone.
enum SortOrder : int {
    SORT_BY_GIVEN_NAMES = 0,
    SORT_BY_BIRTH_YEAR = 1,
    SORT_BY_DEATH_YEAR = 2,
};

/// The order in which the in-place exchange sort "for i, for k > i: when key k < key i, exchange
/// them" leaves `n` keys: order[i] is the old index (0-based) of the key that ends at index i.
/// Equal keys come out in exactly that sort's order (which is not their input order), but the
/// work is O(n log n). Keys are compared as signed 128-bit values. Returns false, with `order`
/// unspecified, when its working memory cannot be had.
bool exchange_sort_order(const Int128* keys, int n, std::vector<int>& order);

/// Sorts boxes 1..n of one list by `number` in exchange-sort order and renumbers the links.
/// Descendant list: positive `father` and `mother` follow their boxes, `hidden` becomes 0.
/// Ancestor list: a link whose absolute value exceeds n becomes 0, others follow their boxes
/// keeping their sign. Returns false when the work memory cannot be had (list left unsorted).
bool sort_box_list(TreeBox* boxes, int n, bool ancestor_list);

/// Box sort of both lists (1-based, counts = number of boxes): the descendant list when
/// `tree_type` is not 2, the ancestor list when `tree_type` & 2. Returns 0, or -1 after the stop
/// message "triged : malloc : 23" (descendant list; the ancestor list is then left unsorted) or
/// "triged : malloc : 54" (ancestor list), caption "quorvel".
int triged(TreeBox* desc_boxes, int desc_count, TreeBox* asc_boxes, int asc_count, int tree_type,
           platform::Host& host);

/// Child sort by `tri` (SortOrder): each descendant box's `child` list (box indices, child_count
/// entries, keyed by the box's person) and, for each ancestor box, the child list of its
/// person's record in `persons_copy` (its first child_count entries, at most the 35 stored).
/// Keys come from `persons_copy`. Equal keys keep the order of an exchange sort.
void sort_children(TreeBox* desc_boxes, int desc_count, const TreeBox* asc_boxes, int asc_count,
                   PersonRecord* persons_copy, int tri);

/// Key comparison of the child sort: given names code unit by code unit (unsigned), a prefix
/// first; years as unsigned 16-bit values (no date first). True when a sorts before b.
bool child_key_less(const PersonRecord& a, const PersonRecord& b, int tri);

}  // namespace quorvel::model
