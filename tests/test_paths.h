#pragma once
#include <string>

namespace quorvel::test {

/// Folder of the real GEDCOM files shared with the project (read-only).
inline std::string gedcom_dir() { return std::string(QUORVEL_SOURCE_DIR) + "/../shared/gedcom"; }

/// Folder of the project's own small fixtures.
inline std::string data_dir() { return std::string(QUORVEL_SOURCE_DIR) + "/tests/data"; }

/// Folder where tools like chartdump are built.
inline std::string binary_dir() { return std::string(QUORVEL_BINARY_DIR); }

}  // namespace quorvel::test
