#include "model/country_flags.h"

namespace quorvel::model {

// Interim: the key tables follow; until then nothing is recognised.
std::uint16_t country_flag(char*, int, int) { return 0; }
std::uint16_t country_flag_iso3(const char*) { return 0; }
std::string_view country_flag_iso2(int) { return {}; }
char16_t fold_accent(char16_t c) { return c; }

namespace detail {
std::span<const CountryKey> country_keys(int) { return {}; }
}  // namespace detail

}  // namespace quorvel::model
