#include "db/history.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "db/game_files.h"
#include "db/journal_writer.h"
#include "db/league_lock.h"
#include "db/tables.h"

namespace {

constexpr int TABLES = SAVEDFILECOUNT;  // the tables a save writes, in its order
// Differences closer than this are kept as one range: a range costs 5 bytes of header.
constexpr size_t MERGEGAP = 8;

struct STEP {
  std::string WHAT;
  int16_t PLACE;
  // Ranges one after another: table number (1 byte), offset and length (2 bytes each,
  // little-endian), then the other side's bytes.
  std::vector<uint8_t> RANGES;
};

std::deque<STEP> STEPS;
size_t POSITION = 0;     // steps done; STEPS[POSITION..] are undone, ready to redo
long SAVEDSTEP = 0;      // the POSITION whose tables the files hold, or -1: unknown
size_t BYTES = 0;
std::vector<uint8_t> BASELINE[TABLES];  // the tables as the history last left them
const uint8_t* TABLEAT[TABLES];         // the images the baseline was taken of

uint8_t* table(int i) { return *SAVEDFILE(i).TABLE; }

size_t length(int i) { return table(i) ? TABLELENGTH(table(i)) : 0; }

void putWord(std::vector<uint8_t>& out, size_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

// The ranges where table i differs from its baseline, with the baseline's bytes.
void differences(int i, std::vector<uint8_t>& out) {
  const uint8_t* now = table(i);
  const uint8_t* was = BASELINE[i].data();
  const size_t n = std::min(length(i), BASELINE[i].size());
  size_t at = 0;
  while (at < n) {
    // Most of a table is unchanged: skip it a large block, then a small one, at a time.
    if (at % 4096 == 0 && std::memcmp(now + at, was + at, std::min<size_t>(4096, n - at)) == 0) {
      at += 4096;
      continue;
    }
    if (std::memcmp(now + at, was + at, std::min<size_t>(64, n - at)) == 0) {
      at += 64;
      continue;
    }
    while (at < n && now[at] == was[at]) ++at;
    if (at >= n) break;
    const size_t start = at;
    size_t end = at + 1, same = 0;
    for (size_t j = end; j < n && same < MERGEGAP && j - start < 0xFFFF; ++j) {
      if (now[j] != was[j]) {
        end = j + 1;
        same = 0;
      } else {
        ++same;
      }
    }
    out.push_back(static_cast<uint8_t>(i));
    putWord(out, start);
    putWord(out, end - start);
    out.insert(out.end(), was + start, was + end);
    at = end;
  }
}

// Swaps every range of the step with the table and makes the baseline the table's bytes.
void swapStep(STEP& step) {
  std::vector<uint8_t>& r = step.RANGES;
  for (size_t at = 0; at + 5 <= r.size();) {
    const int i = r[at];
    const size_t offset = r[at + 1] | (r[at + 2] << 8), count = r[at + 3] | (r[at + 4] << 8);
    uint8_t* bytes = table(i) + offset;
    uint8_t* kept = r.data() + at + 5;
    for (size_t j = 0; j < count; ++j) std::swap(bytes[j], kept[j]);
    std::memcpy(BASELINE[i].data() + offset, bytes, count);
    at += 5 + count;
  }
}

// The step's ranges with the bytes the tables hold now, for the recovery journal.
void journalStep(const STEP& step, const std::string& what) {
  std::vector<uint8_t> ranges = step.RANGES;
  for (size_t at = 0; at + 5 <= ranges.size();) {
    const int i = ranges[at];
    const size_t offset = ranges[at + 1] | (ranges[at + 2] << 8), count = ranges[at + 3] | (ranges[at + 4] << 8);
    std::memcpy(ranges.data() + at + 5, table(i) + offset, count);
    at += 5 + count;
  }
  JOURNALNOTE(what, step.PLACE, ranges);
}

void takeBaseline() {
  for (int i = 0; i < TABLES; ++i) {
    TABLEAT[i] = table(i);
    BASELINE[i].assign(table(i), table(i) + length(i));
  }
}

bool atSavedState() { return SAVEDSTEP >= 0 && static_cast<size_t>(SAVEDSTEP) == POSITION; }

// Lets go of the oldest steps until the history fits its limit again.
void keepWithinLimit() {
  while (BYTES > HISTORYLIMIT && POSITION > 0) {
    BYTES -= STEPS.front().RANGES.size();
    STEPS.pop_front();
    --POSITION;
    SAVEDSTEP = SAVEDSTEP > 0 ? SAVEDSTEP - 1 : -1;
  }
}

}  // namespace

void HISTORYSTART() {
  STEPS.clear();
  POSITION = 0;
  SAVEDSTEP = MODIFIED == 0 ? 0 : -1;  // changes already unsaved: the files hold another state
  BYTES = 0;
  takeBaseline();
}

bool HISTORYNOTE(const std::string& what, int16_t place) {
  for (int i = 0; i < TABLES; ++i)
    if (TABLEAT[i] != table(i) || BASELINE[i].size() != length(i)) {
      // Tables the history has not seen: it starts on them not knowing what was saved.
      HISTORYSTART();
      SAVEDSTEP = -1;
    }
  STEP step{what, place, {}};
  for (int i = 0; i < TABLES; ++i) differences(i, step.RANGES);
  if (step.RANGES.empty()) {
    // Nothing changed. With MODIFIED clear the files hold these tables (whoever saved).
    if (MODIFIED == 0) SAVEDSTEP = static_cast<long>(POSITION);
    return false;
  }
  // A new change ends the steps that were undone; the saved state may be among them.
  while (STEPS.size() > POSITION) {
    BYTES -= STEPS.back().RANGES.size();
    STEPS.pop_back();
  }
  if (SAVEDSTEP > static_cast<long>(POSITION)) SAVEDSTEP = -1;
  // The baseline follows the tables, range by range.
  const std::vector<uint8_t>& r = step.RANGES;
  for (size_t at = 0; at + 5 <= r.size();) {
    const int i = r[at];
    const size_t offset = r[at + 1] | (r[at + 2] << 8), count = r[at + 3] | (r[at + 4] << 8);
    std::memcpy(BASELINE[i].data() + offset, table(i) + offset, count);
    at += 5 + count;
  }
  BYTES += step.RANGES.size();
  journalStep(step, step.WHAT);
  STEPS.push_back(std::move(step));
  ++POSITION;
  keepWithinLimit();
  MODIFIED = 1;
  return true;
}

void HISTORYSAVEDONE() {
  HISTORYNOTE("change", HISTORYLIST);  // nothing unrecorded stays behind
  if (READONLY) return;                // refused: the files are as they were
  SAVEDSTEP = MODIFIED == 0 ? static_cast<long>(POSITION) : -1;
}

std::string HISTORYUNDO(int16_t place) {
  HISTORYNOTE("change", place);
  if (POSITION == 0) return "";
  STEP& step = STEPS[POSITION - 1];
  if (place == HISTORYLINES && step.PLACE != HISTORYLINES) return "";
  swapStep(step);
  journalStep(step, "undo of " + step.WHAT);
  --POSITION;
  MODIFIED = atSavedState() ? 0 : 1;
  return step.WHAT;
}

std::string HISTORYREDO(int16_t place) {
  HISTORYNOTE("change", place);
  if (POSITION == STEPS.size()) return "";
  STEP& step = STEPS[POSITION];
  if (place == HISTORYLINES && step.PLACE != HISTORYLINES) return "";
  swapStep(step);
  journalStep(step, "redo of " + step.WHAT);
  ++POSITION;
  MODIFIED = atSavedState() ? 0 : 1;
  return step.WHAT;
}

size_t HISTORYUNDOABLE() { return POSITION; }
size_t HISTORYREDOABLE() { return STEPS.size() - POSITION; }

size_t HISTORYBYTES() {
  size_t total = BYTES + STEPS.size() * sizeof(STEP);
  for (const STEP& step : STEPS) total += step.WHAT.capacity();
  for (const auto& b : BASELINE) total += b.capacity();
  return total;
}
