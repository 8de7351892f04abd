// Team, player and goalie rows: one golden row per kind and page in the regular season,
// the play-offs and Changes mode, each under its header line; every value in the cells of
// its column descriptor; and rows of untrusted records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "browser/list_view.h"
#include "browser/player_rows.h"
#include "browser/team_rows.h"
#include "console/console.h"
#include "console/screen.h"
#include "db/bytes.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"

namespace {

using fixture::League;

constexpr uint16_t PO = FLAGPLAYOFFS, CH = FLAGCHANGES;

struct RowLeague {
  League lg;
  // Byte offsets of the two players' records in KEYTABLE, not indexes.
  uint16_t skater, goalie;
  RowLeague() {
    lg.team(0, "ASH", "Ashford Gulls").team(1, "MOO", "Moorland Kites");
    skater = lg.player(0, 87, 'C', "Aaro", "Virta");
    goalie = lg.player(1, 35, 'G', "Olli", "Kask");
    lg.snapshot();
    // Writes the values in the order of the offsets below. The block is added to each offset, so 0
    // reaches the regular season and SKATERPLAYOFFS the play-offs; old chooses the earlier tables
    // that Changes mode subtracts.
    auto skate = [&](int block, std::vector<int16_t> v, bool old) {
      const int offsets[] = {GAMESPLAYED, GOALS, ASSISTS, PENALTYMINUTES, PLUSMINUS,
                             POWERPLAYGOALS, SHORTHANDEDGOALS, SHOTS};
      for (size_t i = 0; i < v.size(); ++i)
        old ? lg.oldStat(skater, block + offsets[i], v[i]) : lg.stat(skater, block + offsets[i], v[i]);
    };
    // Points and percentage are not given here but expected in the row: PT is 456 + 321 = 777, and
    // PCT is 456 goals in 912 shots, 500 per thousand.
    skate(0, {123, 456, 321, 654, -12, 111, 222, 912}, false);
    skate(SKATERPLAYOFFS, {101, 202, 303, 404, 115, 606, 707, 808}, false);
    // The earlier values behind the Changes row: GP shows 123 - 100 = 23 and SHT 912 - 1000 = -88.
    // PCT is the difference of the two percentages, 500 - 450 = 50.
    skate(0, {100, 450, 300, 600, -20, 100, 200, 1000}, true);
    const int skaterAtt[] = {SPEED, AGILITY, WEIGHT, SHOTPOWER, CHECKING, STICKHANDLING, ACCURACY,
                             PASSING, OFFENSIVEAWARENESS, DEFENSIVEAWARENESS, AGGRESSIVENESS,
                             ENDURANCE, SHOOTPASSBIAS};
    lg.att(skater, SHOOTS, 1);
    // Ratings are shown as 5 * b + 25, so the bytes 15 to 27 appear as 100 to 160 in steps of 5. A
    // value in the wrong column is therefore noticed.
    for (int i = 0; i < 13; ++i) lg.att(skater, skaterAtt[i], static_cast<uint8_t>(15 + i));
    // 5 * 194 + 25 = 995, close to the most that three cells can hold.
    lg.att(skater, FACEOFFS, 194);

    // Like skate, but the last two offsets are written only when the list is long enough: the loop
    // stops at the end of v.
    auto guard = [&](int block, std::vector<int16_t> v, bool old) {
      const int offsets[] = {GAMESPLAYED, MINUTESPLAYED, GOALSALLOWED, WINS, LOSSES, TIES,
                             SHUTOUTS, EMPTYNETS, SHOTSAGAINST, GOALSAGAINSTAVERAGE, SAVEPERCENTAGE};
      for (size_t i = 0; i < v.size(); ++i)
        old ? lg.oldStat(goalie, block + offsets[i], v[i]) : lg.stat(goalie, block + offsets[i], v[i]);
    };
    // Nine values, so the average and save percentage are left unset. The row must show 250 goals
    // * 60 * 100 / 6000 minutes = 250, and 2750 saves of 3000 as 917.
    guard(0, {100, 6000, 250, 50, 40, 10, 5, 3, 3000}, false);
    guard(GOALIEPLAYOFFS, {12, 720, 31, 8, 4, 0, 1, 2, 400}, false);
    // The earlier average and percentage are given outright, so Changes shows 250 - 222 = 28 and
    // 917 - 926 = -9.
    guard(0, {90, 5400, 200, 45, 35, 10, 4, 3, 2700, 222, 926}, true);
    const int goalieAtt[] = {GLOVELEFT, GLOVERIGHT, STICKLEFT, STICKRIGHT, PUCKCONTROL, GOALIESPEED,
                             GOALIEAGILITY, GOALIEWEIGHT, GOALIEOFFENSIVEAWARENESS,
                             GOALIEDEFENSIVEAWARENESS};
    lg.att(goalie, GLOVEHAND, 0);
    for (int i = 0; i < 10; ++i) lg.att(goalie, goalieAtt[i], static_cast<uint8_t>(30 + i));

    // The first four values go into single bytes and the other seven into 16-bit words. Both loops
    // have fixed counts, so v must hold eleven values.
    auto teamStats = [&](int block, std::vector<int> v, bool old) {
      const int bytes[] = {TEAMGAMESPLAYED, TEAMWINS, TEAMLOSSES, TEAMTIES};
      const int words[] = {GOALSSCORED, TEAMGOALSALLOWED, SHORTHANDEDTIMES, POWERPLAYGOALSALLOWED,
                           POWERPLAYADVANTAGES, TEAMPOWERPLAYGOALS, TEAMPENALTYMINUTES};
      for (int i = 0; i < 4; ++i)
        old ? lg.oldTeamByte(0, block + bytes[i], static_cast<uint8_t>(v[i]))
            : lg.teamByte(0, block + bytes[i], static_cast<uint8_t>(v[i]));
      for (int i = 0; i < 7; ++i)
        old ? lg.oldTeamWord(0, block + words[i], static_cast<int16_t>(v[4 + i]))
            : lg.teamWord(0, block + words[i], static_cast<int16_t>(v[4 + i]));
    };
    // Expected from these: PT 2 * 40 + 12 = 92, GD 1234 - 987 = 247, the power play 88 of 400 =
    // 220 per thousand, and AVG 1111 / 82 in tenths, 135.
    teamStats(0, {82, 40, 30, 12, 1234, 987, 345, 60, 400, 88, 1111}, false);
    teamStats(TEAMPLAYOFFS, {20, 12, 6, 2, 70, 50, 50, 10, 60, 15, 300}, false);
    // One loss more than in the current values, so that Changes has to show 30 - 31 = -1. The
    // points there are 92 - 87 = 5.
    teamStats(0, {80, 38, 31, 11, 1200, 990, 340, 60, 390, 85, 1100}, true);
    const int ratings[] = {PENALTYKILLRATING, POWERPLAYRATING, SHOOTINGRATING, SKATINGRATING,
                           PASSINGRATING, DEFENSERATING, CHECKINGRATING, GOALTENDINGRATING};
    // Team ratings are shown as stored, without the 5 * b + 25 of the players. The 255 below is
    // the highest a byte holds and must not come out negative.
    for (int i = 0; i < 8; ++i) lg.teamByte(0, ratings[i], static_cast<uint8_t>(101 + i));
    lg.teamByte(0, OVERALLRATING, 255);
  }
};

// One entry on window line 0, showing the given record as line number 42 (players 1).
void showEntry(int16_t kind, uint16_t record, int16_t lineNumber) {
  SORTCNT = kind;
  PLAYERITABLE[0] = {record, lineNumber};
  // The end mark follows directly, so the list has one entry and any line below it lies past the
  // end.
  PLAYERITABLE[1].RECORD = LISTEND;
  PLAYERLISTLINES = 1;
  PLAYERFIRSTLINE = 0;
  PLAYERCURSORY = 0;
}

// The bytes one row writes to the list output: the text, then exactly one line feed.
std::string rowText(int16_t page, uint16_t flag) {
  COLUMNCNT = page;
  FLAG = flag;
  // It takes no arguments and can only work from shared state, so the page and flag are set before
  // the call.
  SELECTCOLUMNTABLES();
  std::string out = fixture::printed([] {
    if (SORTCNT == KINDTEAMS) SHOWONETEAM(); else SHOWONEPLAYER();
  });
  // find gives the first line feed, so requiring it at the last position rules out a second one
  // anywhere in the row.
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  if (!out.empty()) out.pop_back();
  return out;
}

struct Golden {
  const char* what;
  // 0 for skaters, 1 for goalies, 2 for teams: the index into SORTTABLE.
  int16_t kind;
  int16_t page;
  uint16_t flag;
  const char* header;
  const char* row;
};

TEST(Rows, GoldenRowsUnderTheirHeaders) {
  RowLeague r;
  r.lg.install();
  SCREENYORIGIN = 3;
  // clang-format off
  const Golden goldens[] = {
      {"skater statistics", 0, 0, 0,
       "Cnt T   P No Name                    GP   G   A  PT PIM +/- PPG SHG SHT  PCT ",
       "  1 ASH C 87 Aaro Virta             123 456 321 777 654 -12 111 222 912  500 "},
      {"skater statistics, play-offs", 0, 0, PO,
       "Cnt T   P No Name                    GP   G   A  PT PIM +/- PPG SHG SHT  PCT ",
       "  1 ASH C 87 Aaro Virta             101 202 303 505 404 115 606 707 808  250 "},
      {"skater statistics, changes", 0, 0, CH,
       "Cnt T   P No Name                    GP   G   A  PT PIM +/- PPG SHG SHT  PCT ",
       "  1 ASH C 87 Aaro Virta              23   6  21  27  54   8  11  22 -88   50 "},
      {"skater ratings (the same in every mode)", 0, 1, PO | CH,
       "Cnt T   P No     SHT SPD AGI WGT POW CHK STH ACC PAS OFF DEF AGG END BIA FAC ",
       "  1 ASH C 87      L  100 105 110 115 120 125 130 135 140 145 150 155 160 995 "},
      {"goalie statistics", 1, 0, 0,
       "Cnt T   P No Name             GP  MIN   GA   GAA   W   L  T SO EN   SA   PCT ",
       "  1 MOO G 35 Olli Kask       100 6000  250   250  50  40 10  5  3 3000   917"},
      {"goalie statistics, play-offs", 1, 0, PO,
       "Cnt T   P No Name             GP  MIN   GA   GAA   W   L  T SO EN   SA   PCT ",
       "  1 MOO G 35 Olli Kask        12  720   31   258   8   4  0  1  2  400   922"},
      {"goalie statistics, changes", 1, 0, CH,
       "Cnt T   P No Name             GP  MIN   GA   GAA   W   L  T SO EN   SA   PCT ",
       "  1 MOO G 35 Olli Kask        10  600   50    28   5   5  0  1  0  300    -9"},
      {"goalie ratings", 1, 1, PO | CH,
       "Cnt T   P No                     HND GLE GRI SLE SRI PCK SPD AGI WGT OFF DEF ",
       "  1 MOO G 35                      R  175 180 185 190 195 200 205 210 215 220 "},
      {"team page 0", 2, 0, 0,
       "Cnt Name                               GP   PT    W    L    T   GF   GA   GD ",
       " 42 Ashford Gulls                      82   92   40   30   12 1234  987  247"},
      {"team page 0, play-offs", 2, 0, PO,
       "Cnt Name                               GP   PT    W    L    T   GF   GA   GD ",
       " 42 Ashford Gulls                      20   26   12    6    2   70   50   20"},
      {"team page 0, changes: a fall of one shows -1", 2, 0, CH,
       "Cnt Name                               GP   PT    W    L    T   GF   GA   GD ",
       " 42 Ashford Gulls                       2    5    2   -1    1   34   -3   37"},
      {"team page 1", 2, 1, 0,
       "Cnt Name                              TSH PPGA  PCT  ADV  PPG  PCT  PIM  AVG ",
       " 42 Ashford Gulls                     345   60  826  400   88  220 1111  135 "},
      {"team page 1, play-offs", 2, 1, PO,
       "Cnt Name                              TSH PPGA  PCT  ADV  PPG  PCT  PIM  AVG ",
       " 42 Ashford Gulls                      50   10  800   60   15  250  300  150 "},
      {"team page 1, changes", 2, 1, CH,
       "Cnt Name                              TSH PPGA  PCT  ADV  PPG  PCT  PIM  AVG ",
       " 42 Ashford Gulls                       5    0   -2   10    3    2   11   -3 "},
      {"team ratings (the same in every mode)", 2, 2, PO | CH,
       "Cnt Name                          PK   PP  SHT  SKT PASS  DEF  CHK GOAL  ALL ",
       " 42 Ashford Gulls                101  102  103  104  105  106  107  108  255 "},
  };
  // clang-format on
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.what);
    EXPECT_STREQ(SORTTABLE[g.kind].HEADERS[g.page], g.header);
    // A team is named by its index, a player by the byte offset of his key record.
    const uint16_t record = g.kind == 2 ? 0 : g.kind == 1 ? r.goalie : r.skater;
    showEntry(g.kind, record, g.kind == 2 ? 42 : 1);
    EXPECT_EQ(rowText(g.page, g.flag), g.row);
  }
  // The ratings rows ignore both modes.
  showEntry(2, 0, 42);
  EXPECT_EQ(rowText(2, 0), rowText(2, PO | CH));
  showEntry(0, r.skater, 1);
  EXPECT_EQ(rowText(1, 0), rowText(1, PO | CH));
}

// The value a column shows for a record, formatted as the row shows it, read through the
// column's own descriptor (so the descriptors and the row formats are checked together).
std::string columnValue(int16_t kind, const SORTCOLUMN& d, const LISTENTRY& e) {
  const uint8_t* key = KEYTABLE + e.RECORD;
  switch (d.SOURCE) {
    case SOURCENAME:
      return std::string(reinterpret_cast<const char*>(key + FIRSTNAME)) + " " +
             reinterpret_cast<const char*>(key + LASTNAME);
    case SOURCEKEY:
      if (d.OFFSET == POSITION) return std::string(1, static_cast<char>(key[POSITION]));
      return std::to_string(key[d.OFFSET]);
    case SOURCEATT: {
      // The key record holds the offset of the player's attribute record; the column's offset
      // counts from there.
      const uint8_t b = ATTTABLE[GETU16(key, ATTOFFSET) + d.OFFSET];
      // Offset 0 is the hand, shown as a letter. The other attributes are scaled ratings.
      if (d.OFFSET == 0) return b ? "L" : "R";
      return std::to_string(5 * b + 25);
    }
    case SOURCESEASON:
      return std::to_string(GETI16(SEASONTABLE + GETU16(key, SEASONOFFSET), d.OFFSET));
    case SOURCEPLAYERTEAM:
      // Exactly three bytes are taken, so the team code needs no NUL.
      return std::string(reinterpret_cast<const char*>(TEAMTABLE + TEAMRECORDSIZE * key[PLAYERTEAM]), 3);
    default: {
      // For team rows RECORD is an index and has to be multiplied by the record size, unlike the
      // byte offset of a player.
      const uint8_t* team = TEAMTABLE + TEAMRECORDSIZE * e.RECORD;
      if (d.VALUETYPE == TYPETEXT) return reinterpret_cast<const char*>(team + d.OFFSET);
      if (d.VALUETYPE == TYPEWORD) return std::to_string(GETI16(team, d.OFFSET));
      (void)kind;
      return std::to_string(team[d.OFFSET]);
    }
  }
}

TEST(Rows, EveryValueStandsInTheCellsOfItsColumn) {
  RowLeague r;
  r.lg.install();
  for (uint16_t flag : {uint16_t{0}, PO}) {
    for (int16_t kind = 0; kind < 3; ++kind) {
      for (int16_t page = 0; page < SORTTABLE[kind].PAGECOUNT; ++page) {
        showEntry(kind, kind == 2 ? 0 : kind == 1 ? r.goalie : r.skater, 1);
        const std::string row = rowText(page, flag);
        // Read after rowText has selected the tables for this flag. columnValue is not told the
        // mode, so play-off values match only if the descriptor's own offset leads to them.
        const SORTCOLUMN* columns = SORTTABLE[kind].COLUMNS;
        for (int c = 0; c < COLUMNROWS(kind); ++c) {
          const SORTCOLUMN& d = columns[c];
          // A column with both ends at 0 has no cells on its page. One end alone proves nothing,
          // since cell 0 is a valid start.
          if (d.PAGE != page || (d.FIRSTX == 0 && d.LASTX == 0)) continue;
          SCOPED_TRACE("kind " + std::to_string(kind) + " page " + std::to_string(page) +
                       " column " + std::to_string(c) + " flag " + std::to_string(flag));
          const std::string value = columnValue(kind, d, PLAYERITABLE[0]);
          const size_t width = static_cast<size_t>(d.LASTX - d.FIRSTX + 1);
          // Stops the test here if the row is too short, before the cells are cut out of it.
          ASSERT_LT(static_cast<size_t>(d.LASTX), row.size());
          std::string cells = row.substr(static_cast<size_t>(d.FIRSTX), width);
          if (d.VALUETYPE == TYPETEXT) {  // texts from the left, after at most one blank
            if (!cells.empty() && cells[0] == ' ') cells.erase(0, 1);
            EXPECT_EQ(cells.substr(0, value.size()), value);
            EXPECT_EQ(cells.find_first_not_of(' ', value.size()), std::string::npos);
          } else {  // numbers and letters fill their cells from the right
            ASSERT_LE(value.size(), width);
            EXPECT_EQ(cells, std::string(width - value.size(), ' ') + value);
          }
          // For a column starting at cell 0 this wraps round to a huge index, so it is used only
          // behind the FIRSTX > 0 check.
          const size_t before = static_cast<size_t>(d.FIRSTX) - 1, after = static_cast<size_t>(d.LASTX) + 1;
          if (d.FIRSTX > 0 && d.VALUETYPE != TYPETEXT) {
            EXPECT_EQ(row[before], ' ');
          }
          // Some rows end with their last value and have no blank after it.
          if (after < row.size()) {
            EXPECT_EQ(row[after], ' ');
          }
        }
      }
    }
  }
  FLAG = 0;
}

TEST(Rows, UntrustedRecordsStayInsideTheirFields) {
  RowLeague r;
  r.lg.install();
  uint8_t* key = KEYTABLE + r.skater;
  // Both name fields are filled to the last byte without a NUL, so only the field size can end the
  // text.
  for (int b = 0; b < NAMEFIELDSIZE; ++b) key[FIRSTNAME + b] = 'F';
  for (int b = 0; b < NAMEFIELDSIZE; ++b) key[LASTNAME + b] = 'L';
  key[PLAYERTEAM] = 255;  // a team record in the zero guard: no team code
  key[POSITION] = 0;
  showEntry(0, r.skater, 1);
  const std::string stats = rowText(0, 0);
  EXPECT_EQ(stats.size(), 77u);
  // The unknown team and the zero position leave blanks. The text before the values is cut at 35
  // cells, which leaves five of the last name's letters.
  EXPECT_EQ(stats.substr(0, 35), "  1       87 FFFFFFFFFFFFFFFF LLLLL");
  EXPECT_EQ(stats.substr(35), " 123 456 321 777 654 -12 111 222 912  500 ");

  // A team code and a long name that fill their fields without NUL.
  uint8_t* team = TEAMTABLE;
  for (int b = 0; b < 5; ++b) team[TEAMCODE + b] = 'C';
  // Every byte differs, so the last letter shown tells where reading stopped: 'u' is the 21st, the
  // end of the field.
  for (int b = 0; b < LONGNAMESIZE; ++b) team[LONGNAME + b] = static_cast<uint8_t>('a' + b);
  key[PLAYERTEAM] = 0;
  key[POSITION] = 'D';
  EXPECT_EQ(rowText(1, 0).substr(0, 16), "  1 CCC D 87    ");
  showEntry(2, 0, 42);
  EXPECT_EQ(rowText(2, 0).substr(0, 32), " 42 abcdefghijklmnopqrstu       ");
  EXPECT_EQ(rowText(0, 0).substr(0, 37), " 42 abcdefghijklmnopqrstu            ");

  // A jersey of three digits shifts the names, never the values.
  key[JERSEYNUMBER] = 123;
  showEntry(0, r.skater, 1);
  const std::string wide = rowText(0, 0);
  // The third digit moves the names one cell right. The cut at 35 cells then drops one more letter
  // of the last name, and the values stay in place.
  EXPECT_EQ(wide.substr(0, 16), "  1 CCC D 123 FF");
  EXPECT_EQ(wide.substr(35), stats.substr(35));
}

TEST(Rows, ColoursAndTheEndOfTheList) {
  RowLeague r;
  r.lg.install();
  CLEARSCREEN(0);
  SCREENYORIGIN = 3;
  auto draw = [](uint16_t flag, int16_t team, uint8_t background) {
    FLAG = flag;
    TEAM = team;
    SETCOLOR(7, background);
    if (SORTCNT == KINDTEAMS) SHOWONETEAM(); else SHOWONEPLAYER();
    return console::screen().attrAt(1, 5);
  };
  COLUMNCNT = 0;
  showEntry(0, r.skater, 1);
  EXPECT_EQ(draw(FLAGALL, 0, 0), 0x02);   // own team, over all teams: green
  EXPECT_EQ(draw(0, 0, 0), 0x07);         // the team's own list: grey
  EXPECT_EQ(draw(FLAGALL, 1, 6), 0x67);   // another team, on the cursor line
  EXPECT_EQ(console::screen().rowText(5).substr(0, 23), "  1 ASH C 87 Aaro Virta");
  showEntry(2, 0, 42);
  EXPECT_EQ(draw(0, 0, 6), 0x62);         // the selected team is green whatever FLAGALL says
  EXPECT_EQ(draw(FLAGALL, 1, 0), 0x07);

  // Past the end: 77 blanks in the colour as it was.
  PLAYERCURSORY = 2;
  SETCOLOR(12, 0);
  SHOWONETEAM();
  EXPECT_EQ(console::screen().rowText(7), std::string(80, ' '));
  EXPECT_EQ(console::screen().attrAt(77, 7), 0x0C);
  // Cell 78 still has the grey of the cleared screen, which shows that the blanks stop at 77.
  EXPECT_EQ(console::screen().attrAt(78, 7), 0x07);
  EXPECT_EQ(OLDFRONT, 12);
  // The flag is global, so it is put back for the tests that run afterwards.
  FLAG = 0;
}

}  // namespace
