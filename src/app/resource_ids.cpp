// The four resource sets. Spanish borrows the Italian tool bars and a few Italian dialogs (title,
// update, open-file help), and has no presentation tool bar of its own.
#include "app/resource_ids.h"

#include "app/language_pick.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

// Fields in declaration order: idr_main, the three bars, then the dialogs alphabetically.
constexpr ResourceIds kFrench{128, 437, 439, 441, 100, 1783, 150, 433, 450, 153, 134, 205, 449, 1718, 443, 135,
                              164, 202, 203, 132, 145, 146, 1785, 432, 163, 130, 453, 204, 467, 160, 451};
constexpr ResourceIds kEnglish{1722, 1723, 1724, 1725, 1724, 1820, 151,  1725, 1745, 1727, 1737,
                               1734, 1738, 1723, 1791, 1741, 1730, 1742, 1732, 1743, 1736, 1740,
                               1787, 1744, 1729, 1726, 1746, 1733, 1735, 1728, 1747};
constexpr ResourceIds kItalian{1723, 129,  1726, 1727, 1793, 1819, 1806, 1795, 1815, 1799, 1807,
                               1803, 1808, 1794, 1809, 1811, 1800, 1812, 1801, 1813, 1805, 1810,
                               1816, 1814, 1797, 1792, 1817, 1802, 1804, 1796, 1818};
constexpr ResourceIds kSpanish{1821, 129,  1726, 1727, 1822, 1819, 1836, 1823, 1846, 1825, 1837,
                               1831, 1838, 1839, 1840, 1842, 1828, 1843, 1829, 1844, 1833, 1841,
                               1816, 1845, 1827, 1824, 1847, 1830, 1832, 1826, 1818};

const ResourceIds* current = &kFrench;

}  // namespace

const ResourceIds& resource_ids_for(int langue) {
    return pick_texts(langue, kFrench, kEnglish, kItalian, &kSpanish);
}

const ResourceIds& resource_ids() { return *current; }

void select_resource_ids(int langue) { current = &resource_ids_for(langue); }

}  // namespace quorvel::app
