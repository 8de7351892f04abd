// A libFuzzer target for the list filter: one input is a filter text, set on a small league
// in memory, then applied to every list kind. Checked: no crash or sanitizer report; a
// refused text leaves the filter that was set and says why, at a place within the text; an
// accepted one is kept as typed, its lists hold only entries that pass it, and "not (text)"
// keeps exactly the entries it drops.
//
// Input layout: one option byte (bit 0: the play-offs; bit 1: Changes), then the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "db/player_layout.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/filter.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"

namespace {

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "filter fuzzer: %s\n", what);
  std::abort();
}

// Skaters and goalies of two teams with statistics of both blocks, a snapshot with other
// values (negative changes), odd names.
void installLeague() {
  static const fixture::League league = [] {
    fixture::League l;
    l.team(0, "ALP", "Alpha", "Alp").team(1, "BET", "Beta Town", "Bet");
    const char* const last[] = {"Lindberg", "J\x94rg", "O'Neil", "Smith Jr", "Berg", "A"};
    for (int i = 0; i < 6; ++i) {
      const uint16_t k = l.player(i % 2, 10 + i, "CDLRDC"[i], "First", last[i]);
      l.stat(k, GAMESPLAYED, static_cast<int16_t>(10 + i * 4)).stat(k, GOALS, static_cast<int16_t>(i * 3));
      l.stat(k, SHOTS, static_cast<int16_t>(i * 11)).stat(k, PLUSMINUS, static_cast<int16_t>(i - 3));
      l.stat(k, GOALS + SKATERPLAYOFFS, static_cast<int16_t>(i)).att(k, SPEED, static_cast<uint8_t>(i * 30));
    }
    for (int i = 0; i < 2; ++i) {
      const uint16_t g = l.player(i, 30 + i, 'G', "Pat", i ? "Keeper" : "Goal Ie");
      l.stat(g, GAMESPLAYED, 5).stat(g, GOALSALLOWED, 11).stat(g, SHOTSAGAINST, 140);
    }
    l.teamByte(0, TEAMWINS, 3).teamByte(1, TEAMTIES, 1);
    l.snapshot();
    l.stat(0, GOALS, 9).stat(0, PLUSMINUS, -7);
    return l;
  }();
  league.install();
}

// The records MAKEPLAYERLIST lists for kind under the filter set now.
std::set<uint16_t> listed(int16_t kind, uint16_t flags) {
  SORTCNT = kind;
  COLUMNCNT = 0;
  SORTTYPE = SORTTABLE[kind].SAVEDSORTTYPE;
  FLAG = static_cast<uint16_t>(FLAGALL | flags);
  SELECTCOLUMNTABLES();
  MAKEPLAYERLIST(0);
  std::set<uint16_t> records;
  for (int i = 0; i < PLAYERLISTLINES; ++i) {
    check(LISTFILTERPASSES(kind, PLAYERITABLE[i]), "a listed entry fails the filter");
    records.insert(PLAYERITABLE[i].RECORD);
  }
  return records;
}

size_t characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  installLeague();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint16_t flags = static_cast<uint16_t>(((data[0] & 1) ? FLAGPLAYOFFS : 0) | ((data[0] & 2) ? FLAGCHANGES : 0));
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string error;
  check(SETLISTFILTER("GP>=0", &error), "the base filter is refused");
  if (!SETLISTFILTER(text, &error)) {
    check(!error.empty(), "a refusal without its message");
    check(LISTFILTERTEXT() == "GP>=0", "a refusal changed the filter");
    const size_t at = error.rfind(" at ");
    if (at != std::string::npos && error.find("no column") == std::string::npos) {
      const long n = std::strtol(error.c_str() + at + 4, nullptr, 10);
      check(n >= 1 && static_cast<size_t>(n) <= characters(text) + 1, "an error placed outside the text");
    }
    return 0;
  }
  if (!LISTFILTERON()) return 0;  // blanks: no filter
  check(LISTFILTERTEXT() == text, "the filter is not kept as typed");

  std::set<uint16_t> kept[3];
  for (int16_t kind = 0; kind < 3; ++kind) kept[kind] = listed(kind, flags);
  if (!SETLISTFILTER("not (" + text + ")", &error)) return 0;  // nested too deeply
  for (int16_t kind = 0; kind < 3; ++kind) {
    if (!LISTFILTERERROR(kind).empty()) continue;
    const std::set<uint16_t> dropped = listed(kind, flags);
    check(SETLISTFILTER("", &error) && !LISTFILTERON(), "an empty text does not clear");
    const std::set<uint16_t> all = listed(kind, flags);
    SETLISTFILTER("not (" + text + ")", &error);
    for (uint16_t r : all) check(kept[kind].count(r) + dropped.count(r) == 1, "'not' is not the complement");
    check(kept[kind].size() + dropped.size() == all.size(), "entries outside the whole list");
  }
  return 0;
}
