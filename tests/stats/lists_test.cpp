// Building and sorting the lists: filters, the end of the key walk, direction and ties,
// name and team columns, computed columns, Changes mode, and the fast sort against the
// comparators on random leagues.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"

namespace {

using fixture::League;
using Names = std::vector<std::string>;

// What a list shows, by name: "First Last" for players, the long name for teams.
Names shown() {
  // The names are read up to their NUL, so this suits the hand-made leagues; the random ones hold
  // names without NUL and are compared by RECORD instead.
  Names out;
  for (int i = 0; i < PLAYERLISTLINES; ++i) {
    const LISTENTRY& e = PLAYERITABLE[i];
    EXPECT_EQ(e.LINENUMBER, i + 1);
    // RECORD means two things: for teams it is a record number, to be multiplied by
    // TEAMRECORDSIZE, and for players it is already a byte offset into KEYTABLE.
    if (SORTCNT == KINDTEAMS) {
      out.emplace_back(reinterpret_cast<const char*>(TEAMTABLE + TEAMRECORDSIZE * e.RECORD + LONGNAME));
    } else {
      const char* k = reinterpret_cast<const char*>(KEYTABLE + e.RECORD);
      out.push_back(std::string(k + FIRSTNAME) + " " + std::string(k + LASTNAME));
    }
  }
  // The list carries an end mark one past its last line, even when it is empty, so a list of n
  // lines needs room for n + 1 entries.
  EXPECT_EQ(PLAYERITABLE[PLAYERLISTLINES].RECORD, LISTEND);
  return out;
}

// Three listed teams whose codes run against their long names; the records 3 and 4 are
// the two unlisted ones at the end of teams.db.
struct SortLeague {
  // Five records leave three listed teams, because the last two in the file do not count.
  League lg{5};
  // Byte offsets of the players' key records. They serve as the handle for setting statistics and
  // attributes.
  uint16_t adam, bob, carl, dan, eve, fred, gus, hal, ian;
  SortLeague() {
    lg.team(0, "CCC", "Alphas").team(1, "BBB", "Bravos").team(2, "AAA", "Chargers");
    adam = lg.player(0, 11, 'C', "Adam", "Smith");
    bob = lg.player(0, 12, 'D', "Bob", "Smith");
    carl = lg.player(0, 13, 'L', "Carl", "Jones");
    dan = lg.player(0, 30, 'G', "Dan", "Brown");
    eve = lg.player(0, 31, 'G', "Eve", "Young");
    fred = lg.player(1, 14, 'R', "Fred", "Allen");
    gus = lg.player(1, 15, 'C', "Gus", "Zane");
    hal = lg.player(1, 35, 'G', "Hal", "King");
    ian = lg.player(2, 16, 'C', "Ian", "Moore");
    lg.player(3, 17, 'C', "Unlisted", "Three", -1);
    // goals and shots now, goals and shots in the snapshot
    lg.snapshot();
    // Worked shooting percentages, now against snapshot: Adam 500 and 500, Bob 250 and 125, Carl 0
    // and 0 as he has no shots. Plain order is therefore Adam, Bob, Carl, while the changes 0,
    // 125, 0 put Bob first and leave Adam and Carl to the name.
    struct S { uint16_t k; int g, sh, og, osh; };
    for (S s : {S{adam, 5, 10, 1, 2}, S{bob, 5, 20, 5, 40}, S{carl, 7, 0, 2, 0}, S{fred, 2, 4, 2, 4},
                S{gus, 9, 30, 3, 30}, S{ian, 0, 0, 0, 0}}) {
      lg.stat(s.k, GOALS, static_cast<int16_t>(s.g)).stat(s.k, SHOTS, static_cast<int16_t>(s.sh));
      lg.oldStat(s.k, GOALS, static_cast<int16_t>(s.og)).oldStat(s.k, SHOTS, static_cast<int16_t>(s.osh));
    }
    // Play-off goals allowed decide the goalies' play-off order, regular ones the other.
    lg.stat(dan, GOALSALLOWED, 10).stat(eve, GOALSALLOWED, 20).stat(hal, GOALSALLOWED, 30);
    // The two orders must differ: the regular 10, 20, 30 give Hal, Eve, Dan from the top, and the
    // play-off 9, 1, 5 give Dan, Hal, Eve.
    lg.stat(dan, GOALSALLOWED + GOALIEPLAYOFFS, 9).stat(eve, GOALSALLOWED + GOALIEPLAYOFFS, 1)
        .stat(hal, GOALSALLOWED + GOALIEPLAYOFFS, 5);
    // Goals would put Carl first, speed puts Bob first, so a sort on the wrong column shows.
    lg.att(adam, SPEED, 3).att(bob, SPEED, 9).att(carl, SPEED, 6);
    // Teams: penalty killing, power play, points, goal difference, penalty minutes.
    struct T { int t, ppga, tsh, ppg, adv, w, ti, gf, ga, gp, pim; };
    // Results for Alphas, Bravos, Chargers: penalty killing 800, 1000, 500; power play 250, 750,
    // 0; points 7, 8, 10; goal difference 10, 0, -22; penalty minutes per game 5, 2, 8.
    for (T x : {T{0, 2, 10, 1, 4, 3, 1, 20, 10, 6, 30}, T{1, 0, 0, 3, 4, 2, 4, 15, 15, 6, 12},
                T{2, 5, 10, 0, 0, 5, 0, 8, 30, 5, 40}}) {
      lg.teamWord(x.t, POWERPLAYGOALSALLOWED, static_cast<int16_t>(x.ppga))
          .teamWord(x.t, SHORTHANDEDTIMES, static_cast<int16_t>(x.tsh))
          .teamWord(x.t, TEAMPOWERPLAYGOALS, static_cast<int16_t>(x.ppg))
          .teamWord(x.t, POWERPLAYADVANTAGES, static_cast<int16_t>(x.adv))
          .teamByte(x.t, TEAMWINS, static_cast<uint8_t>(x.w))
          .teamByte(x.t, TEAMTIES, static_cast<uint8_t>(x.ti))
          .teamWord(x.t, GOALSSCORED, static_cast<int16_t>(x.gf))
          .teamWord(x.t, TEAMGOALSALLOWED, static_cast<int16_t>(x.ga))
          .teamByte(x.t, TEAMGAMESPLAYED, static_cast<uint8_t>(x.gp))
          .teamWord(x.t, TEAMPENALTYMINUTES, static_cast<int16_t>(x.pim));
    }
    // Snapshot of the teams: Alphas 1 of 5 short-handed goals allowed, Bravos nothing,
    // Chargers nothing; points and ratings move too.
    lg.oldTeamWord(0, POWERPLAYGOALSALLOWED, 1).oldTeamWord(0, SHORTHANDEDTIMES, 5);
    // A zero denominator gives the ratio 0. Penalty killing in Changes mode is then 200 - 200 = 0
    // for Alphas, 0 for Bravos and 500 - 0 for Chargers, and the tie at 0 falls to the name,
    // Bravos before Alphas when descending.
    lg.oldTeamWord(1, SHORTHANDEDTIMES, 0).oldTeamWord(2, POWERPLAYGOALSALLOWED, 0)
        .oldTeamWord(2, SHORTHANDEDTIMES, 0);
    // A win counts two and a tie one, so the old points are 0, 6 and 2 against 7, 8 and 10 now.
    lg.oldTeamByte(0, TEAMWINS, 0).oldTeamByte(0, TEAMTIES, 0);    // +7 points
    lg.oldTeamByte(1, TEAMWINS, 2).oldTeamByte(1, TEAMTIES, 2);    // +2 points
    lg.oldTeamByte(2, TEAMWINS, 1).oldTeamByte(2, TEAMTIES, 0);    // +8 points
    lg.teamByte(0, PENALTYKILLRATING, 10).teamByte(1, PENALTYKILLRATING, 20)
        .teamByte(2, PENALTYKILLRATING, 30);
    // The differences would be 10, -5 and 30 and would put Alphas before Bravos. The expected
    // order follows the values 10, 20, 30, which proves that ratings are not subtracted in Changes
    // mode.
    lg.oldTeamByte(0, PENALTYKILLRATING, 0).oldTeamByte(1, PENALTYKILLRATING, 25)
        .oldTeamByte(2, PENALTYKILLRATING, 0);
  }
};

// One sort with its settings and the list it must give. Mode 1 is ascending and 0 descending; team
// matters only while FLAGALL is clear. The last three members have defaults, so most rows stop at
// the expected names.
struct SortCase {
  const char* what;
  int16_t kind, column, mode;
  uint16_t flag;
  int16_t team;
  Names expected;
  int16_t page = 0;
  // Runs before install(), so the tables are built from the changed bytes.
  std::function<void(League&)> before = nullptr;  // on the fixture's bytes
  std::function<void()> after = nullptr;          // on the installed tables
};

// Each row sets the sort state by hand, builds one list and checks the names, the cursor reset and
// the Changes flag. Unlisted Three belongs to an unlisted team and appears in no expected list,
// not even with FLAGALL.
TEST(ListBuilding, SortAndFilterCases) {
  const uint16_t CH = FLAGCHANGES, ALL = FLAGALL, PO = FLAGPLAYOFFS;
  // Kinds are 0 players, 1 goalies, 2 teams. Ties follow the direction of the sort: Adam and Bob
  // Smith both have 5 goals, so Bob comes first descending and Adam first ascending. In the row
  // that ends the walk, record 5 is Fred, so Gus and Ian behind him vanish too.
  const std::vector<SortCase> cases = {
      {"goals descending, ties Z to A", 0, 5, 0, 0, 0, {"Carl Jones", "Bob Smith", "Adam Smith"}},
      {"goals ascending, ties A to Z", 0, 5, 1, 0, 0, {"Adam Smith", "Bob Smith", "Carl Jones"}},
      {"name ascending: last, then first", 0, 3, 1, 0, 0, {"Carl Jones", "Adam Smith", "Bob Smith"}},
      {"name descending", 0, 3, 0, 0, 0, {"Bob Smith", "Adam Smith", "Carl Jones"}},
      {"team column orders by team code", 0, 0, 1, ALL, 0,
       {"Ian Moore", "Fred Allen", "Gus Zane", "Carl Jones", "Adam Smith", "Bob Smith"}},
      {"teams by name order by long name", 2, 0, 1, 0, 0, {"Alphas", "Bravos", "Chargers"}},
      {"teams by name descending", 2, 0, 0, 0, 0, {"Chargers", "Bravos", "Alphas"}},
      {"a team without a name sorts first by name", 2, 0, 1, 0, 0, {"", "Alphas", "Chargers"}, 0,
       [](League& lg) { lg.team(1, "", ""); }},
      {"a team without a code sorts first by team", 0, 0, 1, ALL, 0,
       {"Fred Allen", "Gus Zane", "Ian Moore", "Carl Jones", "Adam Smith", "Bob Smith"}, 0,
       [](League& lg) { lg.team(1, "", "Bravos"); }},
      {"shooting percentage, computed", 0, 13, 0, 0, 0, {"Adam Smith", "Bob Smith", "Carl Jones"}},
      {"shooting percentage as change", 0, 13, 0, CH, 0, {"Bob Smith", "Adam Smith", "Carl Jones"}},
      {"goals as change", 0, 5, 0, CH, 0, {"Carl Jones", "Adam Smith", "Bob Smith"}},
      {"a rating sorts by its value in Changes mode", 0, 15, 0, CH, 0,
       {"Bob Smith", "Carl Jones", "Adam Smith"}},
      {"team rating sorts by its value in Changes mode", 2, 17, 0, CH, 0,
       {"Chargers", "Bravos", "Alphas"}},
      {"penalty killing: no short-handed times is 1000", 2, 11, 0, 0, 0,
       {"Bravos", "Alphas", "Chargers"}},
      {"penalty killing as change of the plain ratio", 2, 11, 0, CH, 0,
       {"Chargers", "Bravos", "Alphas"}},
      {"power play percentage", 2, 14, 0, 0, 0, {"Bravos", "Alphas", "Chargers"}},
      {"team points", 2, 2, 0, 0, 0, {"Chargers", "Bravos", "Alphas"}},
      {"team points as change", 2, 2, 0, CH, 0, {"Chargers", "Alphas", "Bravos"}},
      {"goal difference", 2, 8, 1, 0, 0, {"Chargers", "Bravos", "Alphas"}},
      {"penalty minutes per game", 2, 16, 0, 0, 0, {"Chargers", "Alphas", "Bravos"}},
      {"goalies: goals allowed", 1, 6, 0, ALL, 0, {"Hal King", "Eve Young", "Dan Brown"}},
      {"goalies: play-off goals allowed", 1, 6, 0, ALL | PO, 0, {"Dan Brown", "Hal King", "Eve Young"}},
      {"a team without goalies has an empty goalie list", 1, 3, 1, 0, 2, {}},
      {"filter by team", 0, 3, 1, 0, 1, {"Fred Allen", "Gus Zane"}},
      {"changes are cleared on a page that forbids them", 0, 5, 0, CH, 0,
       {"Carl Jones", "Bob Smith", "Adam Smith"}, 1},
      {"a record with team and jersey 0 ends the walk", 0, 3, 1, ALL, 0,
       {"Carl Jones", "Adam Smith", "Bob Smith"}, 0, nullptr,
       [] { KEYTABLE[5 * KEYRECORDSIZE + PLAYERTEAM] = 0; KEYTABLE[5 * KEYRECORDSIZE + JERSEYNUMBER] = 0; }},
      {"a player of team number 200 never shows", 0, 3, 1, ALL, 0,
       {"Fred Allen", "Ian Moore", "Gus Zane"}, 0, nullptr,
       [] { for (int r = 0; r < 3; ++r) KEYTABLE[r * KEYRECORDSIZE + PLAYERTEAM] = 200; }},
      {"a trailing partial record is no record", 0, 3, 1, ALL, 0,
       {"Fred Allen", "Carl Jones", "Ian Moore", "Adam Smith", "Bob Smith", "Gus Zane"}, 0,
       [](League& lg) { lg.key.insert(lg.key.end(), 30, 'x'); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for every row, because before and after alter bytes that the next row must
    // find unchanged.
    SortLeague s;
    if (c.before) c.before(s.lg);
    s.lg.install();
    if (c.after) c.after();
    FLAG = c.flag;
    // The column tables are chosen from FLAG, so this has to follow the assignment above; the
    // play-off goalie row depends on it.
    SELECTCOLUMNTABLES();
    SORTCNT = c.kind;
    SORTTYPE = c.column;
    SORTMODE = c.mode;
    TEAM = c.team;
    COLUMNCNT = c.page;
    // Values other than 0, so that the zeros checked below can only come from MAKEPLAYERLIST.
    PLAYERCURSORY = 5;
    PLAYERFIRSTLINE = 7;
    // With 0 the list holds only the kind in SORTCNT: players without the goalies, or goalies
    // alone.
    MAKEPLAYERLIST(0);
    EXPECT_EQ(shown(), c.expected);
    EXPECT_EQ(PLAYERCURSORY, 0);
    EXPECT_EQ(PLAYERFIRSTLINE, 0);
    // Building the list also changes FLAG: page 0 keeps Changes, page 1 drops it. The row for page
    // 1 therefore sorts by the plain goals 7, 5, 5 and not by the changes 5, 4, 0.
    EXPECT_EQ(FLAG & FLAGCHANGES, c.page == 0 ? c.flag & FLAGCHANGES : 0);
  }
}

TEST(ListBuilding, BothKindsAndTheTeamList) {
  SortLeague s;
  s.lg.install();
  // install() has already built the team list, with no call to MAKEPLAYERLIST.
  EXPECT_EQ(TEAMLISTLINES, 3);
  EXPECT_EQ(TEAM, 0);  // "Alphas" comes first by name
  SORTCNT = KINDPLAYERS;
  SORTTYPE = 2;  // jersey number
  SORTMODE = 1;
  TEAM = 0;
  // The argument 1 puts players and goalies of the team into one list, here by jersey 11, 12, 13,
  // 30, 31.
  MAKEPLAYERLIST(1);
  EXPECT_EQ(shown(), (Names{"Adam Smith", "Bob Smith", "Carl Jones", "Dan Brown", "Eve Young"}));

  // The entry under the cursor is first line plus cursor row: 1 + 3 = 4, the last of five lines.
  // One row further, index 5 is the end mark, which must give null and not an entry.
  PLAYERCURSORY = 3;
  PLAYERFIRSTLINE = 1;
  ASSERT_NE(CURSORENTRY(), nullptr);
  EXPECT_EQ(CURSORENTRY(), &PLAYERITABLE[4]);
  PLAYERCURSORY = 4;
  EXPECT_EQ(CURSORENTRY(), nullptr);

  // The start-up settings pick the first team by name, whatever its number.
  League lg(5);
  // By long name the order is Mikes, Zebras, Zulus, by code it would start with AA. Team 1 is
  // neither the first record nor the first code, so only the long name can select it.
  lg.team(0, "ZZ", "Zulus").team(1, "MM", "Mikes").team(2, "AA", "Zebras");
  lg.installTables();
  // Whatever state a run left behind, the one start-up routine sets all of it.
  FLAG = FLAGALL | FLAGCHANGES | FLAGPLAYOFFS;
  // Switches to the play-off columns, so that the later check of COLUMNS against REGULARCOLUMNS
  // tests a real change back.
  SELECTCOLUMNTABLES();
  SORTCNT = KINDTEAMS;
  COLUMNCNT = 2;
  SORTTYPE = 7;
  SORTMODE = 0;
  PLAYERCURSORX = 9;
  PLAYERCURSORY = 4;
  PLAYERFIRSTLINE = 20;
  TEAMCNT = 5;
  // Each kind remembers its own sort column and page. Stale values in a kind that is not shown
  // must be reset as well.
  SORTTABLE[KINDGOALIES].SAVEDSORTTYPE = 9;
  SORTTABLE[KINDGOALIES].SAVEDPAGE = 1;
  PREPARELISTS();
  EXPECT_EQ(FLAG, 0);
  EXPECT_EQ(SORTCNT, KINDPLAYERS);
  EXPECT_EQ(COLUMNCNT, 0);
  EXPECT_EQ(SORTTYPE, PLAYERCOLNAME);
  EXPECT_EQ(SORTMODE, 1);
  EXPECT_EQ(PLAYERCURSORX, PLAYERCOLPOSITION);
  EXPECT_EQ(PLAYERCURSORY, 0);
  EXPECT_EQ(PLAYERFIRSTLINE, 0);
  EXPECT_EQ(TEAM, 1);
  EXPECT_EQ(TEAMCNT, 0);
  EXPECT_EQ(SORTTABLE[KINDGOALIES].SAVEDSORTTYPE, GOALIECOLNAME);
  EXPECT_EQ(SORTTABLE[KINDGOALIES].SAVEDPAGE, 0);
  for (const LISTKIND& kind : SORTTABLE) EXPECT_EQ(kind.COLUMNS, kind.REGULARCOLUMNS);
  // RECORD keeps the team number while the position gives the alphabetical order, so the two must
  // not be mixed up.
  EXPECT_EQ(TEAMITABLE[0].RECORD, 1);
  EXPECT_EQ(TEAMITABLE[1].RECORD, 2);
  EXPECT_EQ(TEAMITABLE[2].RECORD, 0);
  EXPECT_EQ(TEAMITABLE[2].LINENUMBER, 3);
  EXPECT_EQ(TEAMITABLE[3].RECORD, LISTEND);
}

// teams.db may hold up to 86 records: the team list keeps to its room for 74 teams.
TEST(ListBuilding, TeamListKeepsWithinItsRoom) {
  League big(86);
  big.install();
  ASSERT_EQ(MAXTEAMS, 84);
  // One entry of the table is kept for the end mark, so the list is cut at TEAMITABLESIZE - 1
  // teams rather than written past its end.
  EXPECT_EQ(TEAMLISTLINES, TEAMITABLESIZE - 1);
  EXPECT_EQ(TEAMITABLE[TEAMITABLESIZE - 1].RECORD, LISTEND);
  SORTCNT = KINDTEAMS;
  SORTTYPE = 0;
  MAKEPLAYERLIST(0);
  // The sorted list has room of its own and is not cut: all 84 teams are in it.
  EXPECT_EQ(PLAYERLISTLINES, 84);

  // A single record is fewer than the two that do not count; the number of teams must come out as
  // none and not as a negative loop limit or size.
  League none(1);  // no team at all
  none.install();
  EXPECT_EQ(TEAMLISTLINES, 0);
  EXPECT_EQ(TEAMITABLE[0].RECORD, LISTEND);
  // SORTCNT is still KINDTEAMS from above, so this builds an empty team list.
  MAKEPLAYERLIST(0);
  EXPECT_EQ(PLAYERLISTLINES, 0);
}

// ---- The fast sort against the comparators ----

// A random league: names from a small pool (ties), some without NUL in their 16 bytes or
// with bytes above 127, small statistics (ties, negatives), a snapshot, bad team numbers.
League randomLeague(std::mt19937& rng, int players, int teamRecords) {
  League lg(teamRecords);
  const char* pool[] = {"Ab", "Abc", "B", "Zed", "a", "\xe9t\xe9", "Ab"};
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // The two records at the end of teams.db are not listed teams, and they get no name here.
  const int maxTeams = teamRecords - 2;
  for (int t = 0; t < maxTeams; ++t) {
    std::string name = std::string(pool[pick(7)]) + pool[pick(7)];
    if (pick(8) == 0) name = std::string(20, static_cast<char>('A' + pick(3)));
    lg.team(t, std::string(1, static_cast<char>('A' + pick(4))), name);
    if (pick(8) == 0) {  // a long name without NUL: equal over the 20 bytes that count
      uint8_t* field = lg.teams.data() + static_cast<size_t>(t) * TEAMRECORDSIZE + LONGNAME;
      std::fill(field, field + LONGNAMESIZE, 'Q');
      // Byte 20 is the first one past the twenty that count. Two such teams differ only there and
      // must still tie.
      field[20] = static_cast<uint8_t>('a' + pick(3));
    }
  }
  for (int i = 0; i < players; ++i) {
    // One player in ten gets a number from maxTeams to maxTeams + 2: the two unlisted records and
    // one beyond the file.
    const int team = pick(10) == 0 ? maxTeams + pick(3) : pick(maxTeams);
    const char pos = "CLRDG"[pick(5)];
    // Jerseys run from 1 to 99 and never 0, since team 0 with jersey 0 would end the walk early
    // and shorten the list.
    const uint16_t k = lg.player(team, 1 + pick(99), pos, pool[pick(7)], pool[pick(7)], -1);
    if (pick(10) == 0)
      for (int b = 0; b < NAMEFIELDSIZE; ++b) lg.key[k + LASTNAME + b] = static_cast<uint8_t>('M' + pick(2));
  }
  // Comes before the filling loops, which then give the current and the old bytes different random
  // values.
  lg.snapshot();
  for (size_t i = 0; i < lg.season.size(); ++i) lg.season[i] = static_cast<uint8_t>(pick(4));
  for (size_t i = 0; i < lg.seasonOld.size(); ++i) lg.seasonOld[i] = static_cast<uint8_t>(pick(4));
  for (size_t i = 1; i < lg.season.size(); i += 2)
    if (pick(6) == 0) lg.season[i] = 0xFF;  // a few negative words
  // Five possible values over 150 players make ties certain, and ties are where two sorts are most
  // likely to disagree.
  for (size_t i = 0; i < lg.att_.size(); ++i) lg.att_[i] = static_cast<uint8_t>(pick(5));
  for (int t = 0; t < maxTeams; ++t)
    for (int off = TEAMGAMESPLAYED; off < ROSTER; ++off) {
      // Current and old bytes are drawn separately, so team changes may be positive, negative or
      // zero.
      lg.teams[static_cast<size_t>(t) * TEAMRECORDSIZE + off] = static_cast<uint8_t>(pick(5));
      lg.teamsOld[static_cast<size_t>(t) * TEAMRECORDSIZE + off] = static_cast<uint8_t>(pick(5));
    }
  for (int t = 0; t < maxTeams; ++t)
    for (int off = PENALTYKILLRATING; off < TEAMRECORDSIZE; ++off)
      lg.teams[static_cast<size_t>(t) * TEAMRECORDSIZE + off] = static_cast<uint8_t>(pick(4));
  return lg;
}

// The order the comparators define: a stable sort by name, then a stable sort by column.
std::vector<LISTENTRY> referenceOrder() {
  std::vector<LISTENTRY> v(PLAYERITABLE, PLAYERITABLE + PLAYERLISTLINES);
  // Undoes the order under test by going back to record order. Entries equal in both name and
  // column then stay in that order, and the fast sort has to match this too.
  std::sort(v.begin(), v.end(), [](const LISTENTRY& a, const LISTENTRY& b) { return a.RECORD < b.RECORD; });
  // Teams and players have different name comparators. No direction is applied here; it has to
  // come from the comparators themselves.
  auto byName = SORTCNT == KINDTEAMS ? SORTFUNC3 : SORTFUNC1;
  std::stable_sort(v.begin(), v.end(), [&](const LISTENTRY& a, const LISTENTRY& b) { return byName(&a, &b) < 0; });
  // The column goes last because a stable sort keeps the name order among equal values. With the
  // two passes swapped the name would become the main key.
  std::stable_sort(v.begin(), v.end(), [](const LISTENTRY& a, const LISTENTRY& b) { return SORTFUNC2(&a, &b) < 0; });
  return v;
}

TEST(ListBuilding, FastSortAgreesWithTheComparators) {
  // A fixed seed repeats the same leagues and settings on every run, so a failure can be
  // reproduced.
  std::mt19937 rng(20240611);
  int compared = 0;
  for (int round = 0; round < 12; ++round) {
    // Alternates between 26 and 24 listed teams.
    League lg = randomLeague(rng, 150, round % 2 ? 28 : 26);
    lg.install();
    for (int trial = 0; trial < 60; ++trial) {
      const int16_t kind = static_cast<int16_t>(rng() % 3);
      FLAG = static_cast<uint16_t>((rng() % 2 ? FLAGCHANGES : 0) | (rng() % 2 ? FLAGPLAYOFFS : 0) |
                                   (rng() % 3 ? FLAGALL : 0));
      SELECTCOLUMNTABLES();
      SORTCNT = kind;
      // COLUMNROWS bounds the draw to columns that exist for this kind.
      SORTTYPE = static_cast<int16_t>(rng() % static_cast<unsigned>(COLUMNROWS(kind)));
      SORTMODE = static_cast<int16_t>(rng() % 2);
      COLUMNCNT = static_cast<int16_t>(rng() % static_cast<unsigned>(SORTTABLE[kind].PAGECOUNT));
      TEAM = static_cast<int16_t>(rng() % static_cast<unsigned>(TEAMLISTLINES));
      MAKEPLAYERLIST(static_cast<int16_t>(rng() % 4 == 0));
      // Taken after MAKEPLAYERLIST, which may clear Changes for the chosen page. The comparators
      // read the same globals and must see the FLAG that the fast sort used.
      const auto expected = referenceOrder();
      ASSERT_EQ(static_cast<size_t>(PLAYERLISTLINES), expected.size());
      for (int i = 0; i < PLAYERLISTLINES; ++i) {
        ASSERT_EQ(PLAYERITABLE[i].RECORD, expected[static_cast<size_t>(i)].RECORD)
            << "kind " << kind << " column " << SORTTYPE << " mode " << SORTMODE << " flag " << FLAG
            << " row " << i;
        ASSERT_EQ(PLAYERITABLE[i].LINENUMBER, i + 1);
      }
      compared += PLAYERLISTLINES;
    }
  }
  // Empty lists agree trivially. Over 12 * 60 = 720 trials this asks for about 14 lines on
  // average.
  EXPECT_GT(compared, 10000);  // the trials did sort real lists
}

// The largest league: every record of a full key.db, all teams, a computed column as
// the sort key in Changes mode.
TEST(ListBuilding, LargestLeagueHoldsEveryRecord) {
  std::mt19937 rng(7);
  League lg = randomLeague(rng, 64511 / KEYRECORDSIZE, 32);
  for (size_t k = 0; k < lg.key.size(); k += KEYRECORDSIZE) {
    // Teams 0 to 29 are exactly the listed ones of 32 records, so no player is left out for a bad
    // team number.
    lg.key[k + PLAYERTEAM] = static_cast<uint8_t>(k / KEYRECORDSIZE % 30);
    lg.key[k + POSITION] = 'C';
    // Any jersey but 0 will do: every thirtieth record belongs to team 0 and would otherwise end
    // the walk.
    lg.key[k + JERSEYNUMBER] = 9;
  }
  lg.install();
  FLAG = FLAGALL | FLAGCHANGES;
  SORTCNT = KINDPLAYERS;
  SORTTYPE = 13;
  SORTMODE = 0;
  MAKEPLAYERLIST(0);
  // With FLAGALL, listed teams and no goalies, nothing is filtered out, so a shorter list means
  // lost records.
  EXPECT_EQ(PLAYERLISTLINES, 64511 / KEYRECORDSIZE);
  EXPECT_EQ(PLAYERITABLE[PLAYERLISTLINES].RECORD, LISTEND);
  const auto expected = referenceOrder();
  for (int i = 0; i < PLAYERLISTLINES; ++i)
    ASSERT_EQ(PLAYERITABLE[i].RECORD, expected[static_cast<size_t>(i)].RECORD) << i;
}

}  // namespace
