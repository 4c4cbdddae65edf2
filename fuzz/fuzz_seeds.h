#pragma once
// Small valid inputs made from scratch with the program's own writers, one list per target:
// fuzzing starts from files that get past the first checks instead of from nothing.

#include "common/byte_io.h"

#include <map>
#include <string>
#include <vector>

// A dictionary whose 256 codes are all 8 bits long (the file form, 1020 bytes).
Bytes balancedDictionaryFile();

// target name (as the binary is named) -> its seeds, each with its choice byte first.
std::map<std::string, std::vector<Bytes>> fuzzSeeds();
