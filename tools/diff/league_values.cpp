/*
 * Flattens the league now in the global tables into one ordered vector of texts, which
 * differences() in diff.cpp compares with another league's. leagueValues() walks the players, the
 * teams, their rosters, lines and scratches, then the schedule, and hands each item to a
 * Collector, which appends it. Keys are built from offsets, indexes and column texts, never from
 * player or team names, so a rename still matches. The tables must be loaded and PREPARELISTS()
 * called first, as valuesOf() does; the column walk changes the global FLAG and leaves it at 0.
 */
#include "diff/league_values.h"

#include <cstdio>
#include <cstring>

#include "console/cp437.h"
#include "browser/edit_rules.h"
#include "db/bytes.h"
#include "db/names.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "export/column_values.h"
#include "export/writers.h"
#include "lines/line_check.h"
#include "lines/line_tables.h"
#include "schedule/schedule_layout.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace rinkdiff {

namespace {

using rinkexport::CellValue;

std::string shown(const CellValue& v) {
  return v.isText ? console::cp437ToUtf8(v.text) : rinkexport::decimal(v.number, v.decimals);
}

std::string playerName(uint16_t key) { return console::cp437ToUtf8(PLAYERNAME(key)); }

std::string teamName(int team) { return console::cp437ToUtf8(TEAMNAME(team)); }

std::string teamCode(int team) { return console::cp437ToUtf8(TEAMCODETEXT(team)); }

int playerCount() { return TABLELENGTH(KEYTABLE) / KEYRECORDSIZE; }

// The player a roster slot holds, by name, or "(empty)".
std::string rosterPlayer(const uint8_t* team, int slot) {
  const int32_t key = ROSTERPLAYER(team, static_cast<uint8_t>(slot));
  if (key < 0) return "(empty)";
  // The whole record must lie inside the table, hence the size added to the offset before the name
  // is looked up.
  if (key + KEYRECORDSIZE > TABLELENGTH(KEYTABLE)) return "(key " + std::to_string(key) + ", not in key.db)";
  return playerName(static_cast<uint16_t>(key));
}

class Collector {
 public:
  void add(const std::string& key, const std::string& record, const std::string& field,
           const std::string& value, const std::string& same = {}) {
    // The parts start as those of a league-wide value with no number; name() replaces them for
    // players and teams, the schedule loop sets its own kind.
    values.push_back({key, record, "league", "", record, field, value, same});
  }

  // A roster or line place: the player by name, the same when it is the same key.
  void place(const std::string& key, const std::string& record, const std::string& field,
             const uint8_t* team, int slot, int index) {
    // The raw key goes in as "same", so a renamed player is no difference, while another player of
    // the same name is one.
    add(key, record, field, rosterPlayer(team, slot), std::to_string(ROSTERPLAYER(team, static_cast<uint8_t>(slot))));
    name("team", index, record);
  }

  // The last value's record in parts: its label is "name (player 52)" or "name (team 3)".
  void name(const char* kind, int number, const std::string& label) {
    // Works on the value added last, so it has to follow its add() directly. The last " (" is
    // where the label is cut: "Al (Bo) Berg (key 52)" gives "Al (Bo) Berg".
    LeagueValue& v = values.back();
    v.kind = kind;
    v.number = std::to_string(number);
    v.name = label.substr(0, label.rfind(" ("));
  }

  // The editable columns of a record, of the regular season and, for the statistics, of
  // the play-offs (which the column tables of the play-offs point at).
  void columns(int16_t kind, uint16_t record, const std::string& id, const std::string& label) {
    const LISTENTRY entry{record, 0};
    for (int playoffs = 0; playoffs < 2; ++playoffs) {
      FLAG = playoffs ? FLAGPLAYOFFS : 0;
      SELECTCOLUMNTABLES();
      for (int16_t c = 0; c < COLUMNROWS(kind); ++c) {
        const SORTCOLUMN& d = SORTTABLE[kind].COLUMNS[c];
        if (!ISEDITABLE(d)) continue;
        // A column whose offset is the same in both tables holds one value for both seasons; the
        // second pass skips it, or it would be listed twice.
        const bool statistic =
            SORTTABLE[kind].REGULARCOLUMNS[c].OFFSET != SORTTABLE[kind].PLAYOFFCOLUMNS[c].OFFSET;
        if (playoffs && !statistic) continue;
        const std::string text = std::string(playoffs ? "play-off " : "") + SORTTABLE[kind].TEXTS[c];
        add(id + "|" + text, label, text, shown(rinkexport::columnValue(kind, c, entry)));
        name(kind == KINDTEAMS ? "team" : "player", record, label);
      }
    }
    // Puts the regular-season tables back, since the second pass left the play-off ones selected.
    FLAG = 0;
    SELECTCOLUMNTABLES();
  }

  std::vector<LeagueValue> values;
};

const char* const MONTHS[13] = {"", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The index comes from a schedule byte and may be beyond the last team; then the number is shown
// and no code looked up.
std::string teamLabel(int team) {
  return team < MAXTEAMS ? teamCode(team) : "team " + std::to_string(team);
}

}  // namespace

std::vector<LeagueValue> leagueValues() {
  Collector c;
  c.add("league|players", "key.db", "players", std::to_string(playerCount()));
  c.add("league|teams", "teams.db", "teams", std::to_string(MAXTEAMS));

  for (int i = 0; i < playerCount(); ++i) {
    const uint16_t key = static_cast<uint16_t>(i * KEYRECORDSIZE);
    // The position letter picks the column table. If a player is a goalie in only one of two
    // leagues, columns found in just one table show up against "(none)" in the diff.
    const int16_t kind = KEYTABLE[key + POSITION] == GOALIELETTER ? KINDGOALIES : KINDPLAYERS;
    c.columns(kind, key, "player " + std::to_string(key), playerName(key) + " (key " + std::to_string(key) + ")");
  }
  for (int t = 0; t < MAXTEAMS; ++t)
    c.columns(KINDTEAMS, static_cast<uint16_t>(t), "team " + std::to_string(t), teamName(t) + " (team " + std::to_string(t) + ")");

  // Rosters and lines by player name; a line names a roster slot, so it is shown as the
  // player who stands in that slot.
  for (int t = 0; t < MAXTEAMS; ++t) {
    const uint8_t* team = TEAMRECORD(TEAMTABLE, t);
    const std::string label = teamName(t) + " (team " + std::to_string(t) + ")";
    const std::string id = "team " + std::to_string(t) + "|";
    for (int j = 0; j < ROSTERSLOTS; ++j) {
      const std::string f = "roster slot " + std::to_string(j + 1);
      c.place(id + f, label, f, team, j, t);
    }
    // Runs on across the lines, as their places lie one after another in the block: after a first
    // line of 5 places, the second starts at slot 5.
    int slot = 0;
    for (int line = 0; line < LINECOUNT && LINELABEL(line)[LINELABELCOLUMN] != 0; ++line)
      for (int p = 0; p < LINELABEL(line)[LINEPOSITIONS]; ++p, ++slot) {
        const std::string f = std::string(LINETEXT1[line]) + ", place " + std::to_string(p + 1);
        c.place(id + f, label, f, team, team[LINEBLOCK + slot], t);
      }
    for (int s = 0; s < SCRATCHSLOTS; ++s) {
      const std::string f = "scratch " + std::to_string(s + 1);
      c.place(id + f, label, f, team, team[SCRATCHES + s], t);
    }
  }

  // The schedule, game by game in file order, up to its end record.
  int n = 0;
  // The limit is tested before the month byte is read, so a schedule without an end record stops
  // at the table's end.
  for (const uint8_t* g = SCHEDULEGAMES(); g < SCHEDULELIMIT() && g[GAMEMONTH] != SCHEDULEEND;
       g += SCHEDULERECORDSIZE, ++n) {
    const int month = g[GAMEMONTH];
    const std::string date = (month >= 1 && month <= 12 ? MONTHS[month] : "month " + std::to_string(month)) +
                             std::string(" ") + std::to_string(g[GAMEDAY]);
    const std::string f = "game " + std::to_string(n + 1);
    const std::string score = g[FIRSTSCORE] == NOSCORE || g[SECONDSCORE] == NOSCORE
                                  ? "not played"
                                  : std::to_string(g[FIRSTSCORE]) + "-" + std::to_string(g[SECONDSCORE]);
    // A game is one text, such as "Oct 5, ALD - ESG, 3-2", keyed by its position; a game inserted
    // early therefore changes every later key's content.
    c.add("schedule|" + f, "schedule", f,
          date + ", " + teamLabel(g[FIRSTTEAM]) + " - " + teamLabel(g[SECONDTEAM]) + ", " + score);
    c.values.back().kind = "schedule";
  }
  c.add("league|games", "schedule.db", "games", std::to_string(n));
  return c.values;
}

}  // namespace rinkdiff
