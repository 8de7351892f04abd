#pragma once
// The recovery journal's cost: the time a journaled edit adds (its flush) on the league's
// disk and on tmpfs, the bytes each kind of edit adds, and the restore of 10 000 edits.
#include <filesystem>
#include <vector>

#include "report.h"

// Works on copies of the league in folder, made beside it and on /dev/shm.
std::vector<bench::Figure> JOURNALFIGURES(const std::filesystem::path& league);
