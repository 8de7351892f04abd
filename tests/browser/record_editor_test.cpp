// The record editor, driven through the scripted console on a small league: every kind of
// column of the three lists, what is stored, what the prompt row shows, and MODIFIED.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "browser/bulk_adjust.h"
#include "browser/record_editor.h"
#include "console/backend.h"
#include "console/screen.h"
#include "db/bytes.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace {

// Team 0 "Alpha" holds one skater and one goalie, so the cursor's first row is the one edited.
struct EditorLeague {
  fixture::League league;
  // Where each player's record starts within KEYTABLE, in bytes. The same value goes to
  // attOffset() and seasonOffset() to find the player's ratings and statistics.
  uint16_t skater, goalie;

  // Only fills the fixture's own copy. Nothing reaches the global tables until a test calls
  // league.install(), so a test can still patch bytes after construction. The expected values in
  // EDITCASES are worked out from the numbers set here.
  EditorLeague() {
    league.team(0, "ALP", "Alpha", "Alp");
    skater = league.player(0, 9, 'C', "Quill", "Skater");
    // The expected points build on these: goals changed to 3 with 4 assists give 7 points. In the
    // play-offs, goals changed to 9 with 1 assist give 10.
    league.stat(skater, GOALS, 7).stat(skater, ASSISTS, 4);
    league.stat(skater, SKATERPLAYOFFS + GOALS, 1).stat(skater, SKATERPLAYOFFS + ASSISTS, 1);
    league.stat(skater, PENALTYMINUTES, 1500);  // beyond the column's limit of 999
    // Speed byte 35 is offered as 5 x 35 + 25 = 200. Agility byte 250 would be 1275, above the
    // column's limit of 995, so the prompt offers 995 while the byte itself stays 250 unless Enter
    // is pressed.
    league.att(skater, SHOOTS, 0).att(skater, SPEED, 35).att(skater, AGILITY, 250);
    goalie = league.player(0, 30, 'G', "Patrick", "Keeper");
    // With goals allowed edited to 4, the average over 2 games is 2.00, stored as 200, and 36
    // saves on 40 shots are .900, stored as 900.
    league.stat(goalie, GAMESPLAYED, 2).stat(goalie, GOALSALLOWED, 3).stat(goalie, SHOTSAGAINST, 40);
    // Glove hand 2 is neither of the values for R and L (0 and 1 in the shoots cases). It is still
    // offered as L, and Enter then turns it into 1. Glove left 10 is offered as 75, hence two
    // backspaces in its case.
    league.att(goalie, GLOVEHAND, 2).att(goalie, GLOVELEFT, 10);
    // Season and play-off games differ (10 and 4), so an edit that lands in the wrong half of the
    // record shows up in the case that checks both.
    league.teamByte(0, TEAMGAMESPLAYED, 10).teamByte(0, TEAMGAMESPLAYED + TEAMPLAYOFFS, 4);
    league.teamByte(0, PENALTYKILLRATING, 50);
  }

  // Any kind but goalies yields the skater, teams included. That does no harm for a team case,
  // because recordAt() ignores the player for the two team tables.
  uint16_t player(int16_t kind) const { return kind == KINDGOALIES ? goalie : skater; }
};

// Shows page `page` of list kind `kind` for team 0 with the column cursor on `column`.
void showList(int16_t kind, int16_t page, int16_t column, bool playoffs = false) {
  // The kind, page and play-off flag are set before the column tables are selected, and the sort
  // type and team before the list is made.
  SORTCNT = kind;
  COLUMNCNT = page;
  // The flag is set here but never cleared here, so a regular season case needs it to be clear
  // already on entry.
  if (playoffs) FLAG |= FLAGPLAYOFFS;
  SELECTCOLUMNTABLES();
  SORTTYPE = kind == KINDTEAMS ? 0 : 3;  // the name columns
  TEAM = 0;
  MAKEPLAYERLIST(0);
  PLAYERCURSORX = column;
}

// The table an expected value is looked up in; recordAt() turns it into the address of the edited
// record.
enum class Where { KEY, ATT, SEASON, TEAM, CARTEAM };

// Bytes expected after the edit, at an offset within the record. A case may list several, also
// values that must not have changed, such as season goals after a play-off edit.
struct Stored {
  Where where;
  int offset;
  std::vector<uint8_t> bytes;
};

// The stored form of a name: text("Bobby", 16) is five letters and eleven zero bytes. Text as long
// as the field or longer is cut at the width and has no terminator.
std::vector<uint8_t> text(const std::string& s, size_t width) {
  std::vector<uint8_t> v(width, 0);
  std::memcpy(v.data(), s.data(), std::min(s.size(), width));
  return v;
}
// Low byte first, as the tables hold their words: 1500 becomes DC 05 and -5 becomes FB FF. Masking
// each half keeps the sign bits of a negative value out of the bytes.
std::vector<uint8_t> word(int16_t value) {
  return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF)};
}

// Points into the live tables, so call it after install(). The two team tables are returned at
// their start, which is the record of team 0, the only team the fixture has.
const uint8_t* recordAt(const EditorLeague& l, int16_t kind, Where where) {
  const uint16_t k = l.player(kind);
  switch (where) {
    case Where::KEY: return KEYTABLE + k;
    case Where::ATT: return ATTTABLE + l.league.attOffset(k);
    case Where::SEASON: return SEASONTABLE + l.league.seasonOffset(k);
    case Where::TEAM: return TEAMTABLE;
    case Where::CARTEAM: return CARTEAMTABLE;
  }
  // Every enumerator returns above; this gives the function a value on the remaining path.
  return nullptr;
}

// One edit: the cell to open, the keys to type, and what the screen, the tables and MODIFIED must
// show afterwards.
struct EditCase {
  const char* what;
  int16_t kind, column;
  bool playoffs;
  std::string keys;
  int row;             // screen row that shows...
  std::string shown;   // ...this text when the editor returns
  std::vector<Stored> stored;
  int16_t modified;
};

// Needed after a refusal message, because the editor waits for a key there before it returns.
// Without it the script would run out.
const char* const WAITKEY = " ";  // answers "Press any key to continue"

// Prompts open with the present value, so a case first erases it with one backspace per character:
// five for Quill, three for speed 200. Enter accepts and Esc abandons that one prompt. The row
// shows what was typed, which can differ from what is stored: rating 27 stores (27 - 25) / 5 = 0,
// rating 102 stores 77 / 5 = 15, and 300 games are held at 255. MODIFIED is expected to be 0
// wherever the stored bytes end up as they were.
const EditCase EDITCASES[] = {
    {"player name pair", KINDPLAYERS, 3, false, "\b\b\b\b\bBobby\r\x1b", 2, "Last name: Skater",
     {{Where::KEY, FIRSTNAME, text("Bobby", 16)}, {Where::KEY, LASTNAME, text("Skater", 16)}}, 1},
    {"Esc at the first name still asks for the last", KINDGOALIES, 3, false,
     "\x1b\b\b\b\b\b\bStone\r", 2, "Last name: Stone",
     {{Where::KEY, FIRSTNAME, text("Patrick", 16)}, {Where::KEY, LASTNAME, text("Stone", 16)}}, 1},
    {"name typed back unchanged", KINDPLAYERS, 3, false, "\bx\bl\r\r", 2, "Last name: Skater",
     {{Where::KEY, FIRSTNAME, text("Quill", 16)}}, 0},
    {"team names and their companion copy", KINDTEAMS, 0, false,
     "\b\b\b\b\bOmega\r\b\b\bOmg\r", 2, "Short name: Omg",
     {{Where::TEAM, LONGNAME, text("Omega", 21)}, {Where::TEAM, SHORTNAME, text("Omg", 13)},
      {Where::CARTEAM, LONGNAME, text("Omega", 21)}, {Where::CARTEAM, SHORTNAME, text("Omg", 13)}},
     1},
    {"position among skater letters", KINDPLAYERS, 1, false, "\bd\r", 2, "Position: d",
     {{Where::KEY, POSITION, {'D'}}}, 1},
    {"position: another letter keeps the old", KINDPLAYERS, 1, false, "\bx\r", 2, "Position: x",
     {{Where::KEY, POSITION, {'C'}}}, 0},
    {"position: Enter on the offered letter", KINDPLAYERS, 1, false, "\r", 2, "Position: C",
     {{Where::KEY, POSITION, {'C'}}}, 0},
    {"a skater can't become a goalie", KINDPLAYERS, 1, false, std::string("\bg\r") + WAITKEY, 1,
     "A skater can't become a goalie", {{Where::KEY, POSITION, {'C'}}}, 0},
    {"a goalie can't become a skater", KINDGOALIES, 1, false, std::string("\bc\r") + WAITKEY, 1,
     "A goalie can't become a skater", {{Where::KEY, POSITION, {'G'}}}, 0},
    {"shoots R to l", KINDPLAYERS, 14, false, "\bl\r", 2, "Shoots: l", {{Where::ATT, SHOOTS, {1}}},
     1},
    {"shoots: another letter keeps the byte", KINDPLAYERS, 14, false, "\bx\r", 2, "Shoots: x",
     {{Where::ATT, SHOOTS, {0}}}, 0},
    {"glove hand 2: Enter on the offered L stores 1", KINDGOALIES, 15, false, "\r", 2,
     "Glove hand: L", {{Where::ATT, GLOVEHAND, {1}}}, 1},
    {"glove hand 2: Esc leaves the byte", KINDGOALIES, 15, false, "\x1b", 2, "Glove hand: L",
     {{Where::ATT, GLOVEHAND, {2}}}, 0},
    {"position: Esc after typing keeps the letter", KINDPLAYERS, 1, false, "\bd\x1b", 2,
     "Position: d", {{Where::KEY, POSITION, {'C'}}}, 0},
    {"jersey number", KINDPLAYERS, 2, false, "\b42\r", 2, "(Min 0 Max 255) Jersey number: 42",
     {{Where::KEY, JERSEYNUMBER, {42}}}, 1},
    {"goals, and points follow at once", KINDPLAYERS, 5, false, "\b3\r", 2,
     "(Min 0 Max 999) Goals: 3",
     {{Where::SEASON, GOALS, word(3)}, {Where::SEASON, POINTS, word(7)}}, 1},
    {"Esc at a number keeps the stored word", KINDPLAYERS, 5, false, "12\x1b", 2,
     "(Min 0 Max 999) Goals:", {{Where::SEASON, GOALS, word(7)}}, 0},
    {"Esc keeps a word beyond the limits", KINDPLAYERS, 8, false, "\x1b", 2,
     "(Min 0 Max 999) Penalty minutes: 999", {{Where::SEASON, PENALTYMINUTES, word(1500)}}, 0},
    {"Enter holds a word beyond the limits", KINDPLAYERS, 8, false, "\r", 2,
     "(Min 0 Max 999) Penalty minutes: 999", {{Where::SEASON, PENALTYMINUTES, word(999)}}, 1},
    {"Esc keeps a rating byte beyond the limits", KINDPLAYERS, 16, false, "\x1b", 2,
     "(Min 25 Max 995) Agility: 995", {{Where::ATT, AGILITY, {250}}}, 0},
    {"a negative plus/minus", KINDPLAYERS, 9, false, "5-\r", 2,
     "(Min -999 Max 999) Plus/minus: -5", {{Where::SEASON, PLUSMINUS, word(-5)}}, 1},
    {"a rating is offered as 5 x byte + 25", KINDPLAYERS, 15, false, "\r", 2,
     "(Min 25 Max 995) Speed: 200", {{Where::ATT, SPEED, {35}}}, 0},
    {"rating 27 stores byte 0", KINDPLAYERS, 15, false, "\b\b\b27\r", 2,
     "(Min 25 Max 995) Speed: 27", {{Where::ATT, SPEED, {0}}}, 1},
    {"rating 100 stores byte 15", KINDPLAYERS, 15, false, "\b\b\b100\r", 2,
     "(Min 25 Max 995) Speed: 100", {{Where::ATT, SPEED, {15}}}, 1},
    {"goalie rating 102 drops the remainder", KINDGOALIES, 16, false, "\b\b102\r", 2,
     "(Min 25 Max 995) Glove left: 102", {{Where::ATT, GLOVELEFT, {15}}}, 1},
    {"goals allowed, and the goalie's average and percentage follow", KINDGOALIES, 6, false,
     "\b4\r", 2, "(Min 0 Max 9999) Goals allowed: 4",
     {{Where::SEASON, GOALSALLOWED, word(4)}, {Where::SEASON, GOALSAGAINSTAVERAGE, word(200)},
      {Where::SEASON, SAVEPERCENTAGE, word(900)}},
     1},
    // The byte statistics of a team are held within what a byte holds, not the table's 9999.
    {"team games played 300 is held at 255", KINDTEAMS, 1, false, "\b\b300\r", 2,
     "(Min 0 Max 255) Games played: 300", {{Where::TEAM, TEAMGAMESPLAYED, {255}}}, 1},
    {"play-off team ties 999 are held at 255", KINDTEAMS, 5, true, "999\r", 2,
     "(Min 0 Max 255) Ties: 999", {{Where::TEAM, TEAMTIES + TEAMPLAYOFFS, {255}}}, 1},
    {"team goals scored is a word: 9999 stays 9999", KINDTEAMS, 6, false, "\b\b9999\r", 2,
     "(Min 0 Max 9999) Goals scored: 9999", {{Where::TEAM, GOALSSCORED, word(9999)}}, 1},
    {"team rating byte, raw", KINDTEAMS, 17, false, "\b\b200\r", 2,
     "(Min 0 Max 255) Penalty killing: 200", {{Where::TEAM, PENALTYKILLRATING, {200}}}, 1},
    {"play-off goals", KINDPLAYERS, 5, true, "\b9\r", 2, "(Min 0 Max 999) Goals: 9",
     {{Where::SEASON, SKATERPLAYOFFS + GOALS, word(9)},
      {Where::SEASON, SKATERPLAYOFFS + POINTS, word(10)},
      {Where::SEASON, GOALS, word(7)}},
     1},
    {"play-off team games played", KINDTEAMS, 1, true, "\b5\r", 2,
     "(Min 0 Max 255) Games played: 5",
     {{Where::TEAM, TEAMGAMESPLAYED + TEAMPLAYOFFS, {5}}, {Where::TEAM, TEAMGAMESPLAYED, {10}}},
     1},
};

TEST(RecordEditor, EditsTheCellUnderTheCursor) {
  for (const EditCase& c : EDITCASES) {
    SCOPED_TRACE(c.what);
    // A fresh league for each case, so an edit made by one case can't alter the values the next
    // one is offered.
    EditorLeague l;
    l.league.install();
    // The page is 0 even for rating columns such as 15 and 16: these cases rely on the editor
    // going by the column in PLAYERCURSORX, not by the page shown.
    showList(c.kind, 0, c.column, c.playoffs);
    ASSERT_NE(CURSORENTRY(), nullptr);
    // Clears what the previous case left, so its prompt can't satisfy the row check below.
    console::screen().reset(25);
    console::ScopedScript script;
    script->keys(c.keys);
    MODIFIED = 0;

    EDITOI();

    // Together with the script ending when a key too many is asked for, this pins the number of
    // prompts: a skipped last name prompt, for example, would leave its keys behind.
    EXPECT_EQ(script->pending(), 0u) << "keys left unread";
    EXPECT_NE(console::screen().rowText(c.row).find(c.shown), std::string::npos)
        << "row " << c.row << ": " << console::screen().rowText(c.row);
    for (const Stored& s : c.stored) {
      // The offset counts from the start of the record, so play-off values need SKATERPLAYOFFS or
      // TEAMPLAYOFFS added in the case itself.
      const uint8_t* at = recordAt(l, c.kind, s.where) + s.offset;
      EXPECT_EQ(std::vector<uint8_t>(at, at + s.bytes.size()), s.bytes) << "at offset " << s.offset;
    }
    EXPECT_EQ(MODIFIED, c.modified);
  }
}

// Computed columns and the player's team cannot be edited: no prompt, no key read, and no
// consistency pass (a deliberately stale points word stays stale).
TEST(RecordEditor, NonEditableColumnsDoNothing) {
  const struct {
    int16_t kind, column;
  } columns[] = {{KINDPLAYERS, 0},  {KINDPLAYERS, 7}, {KINDPLAYERS, 13}, {KINDGOALIES, 0},
                 {KINDGOALIES, 7},  {KINDGOALIES, 14}, {KINDTEAMS, 2},   {KINDTEAMS, 8},
                 {KINDTEAMS, 11},   {KINDTEAMS, 14},  {KINDTEAMS, 16}};
  for (const auto& c : columns) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " column " << c.column);
    EditorLeague l;
    l.league.install();
    showList(c.kind, 0, c.column);
    uint8_t* season = SEASONTABLE + l.league.seasonOffset(l.skater);
    // Goals 7 and assists 4 make 11, so a consistency pass would replace the 99. It has to be
    // planted after install(), which fills the tables from the fixture.
    PUTWORDI(season, POINTS, 99);
    console::screen().reset(25);
    console::ScopedScript script;  // no keys: any prompt would end the script
    MODIFIED = 0;

    EDITOI();

    EXPECT_EQ(GETI16(season, POINTS), 99);
    EXPECT_EQ(MODIFIED, 0);
    // Prompts appear on row 2, so a blank row shows that none was opened.
    EXPECT_EQ(console::screen().rowText(2), std::string(80, ' '));
  }
}

// Names in the files need not end within their field: only the field is offered, and a
// changed name is stored back terminated and padded.
TEST(RecordEditor, NamesWithoutTerminatorStayInTheirField) {
  // Each key string serves two edits in a row: first and last name of the skater, then long and
  // short name of the team. In "shortened by one", a backspace and Enter leave 15 of the 16 X's,
  // and the next Enter accepts the last name as offered.
  const struct {
    const char* what;
    std::string keys;
    std::vector<uint8_t> firstName, longName;
    int16_t modified;
  } cases[] = {
      {"unchanged", "\r\r\r\r", std::vector<uint8_t>(16, 'X'), std::vector<uint8_t>(21, 'Y'), 0},
      {"shortened by one", "\b\r\r\b\r\r", text(std::string(15, 'X'), 16),
       text(std::string(20, 'Y'), 21), 1},
      {"shortened by seven", "\b\b\b\b\b\b\b\r\r\b\b\b\b\b\b\b\r\r",
       text(std::string(9, 'X'), 16), text(std::string(14, 'Y'), 21), 1},
      {"full field accepts no more", "Z\r\rZ\r\r", std::vector<uint8_t>(16, 'X'),
       std::vector<uint8_t>(21, 'Y'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorLeague l;
    // Both fields are filled to their last byte in the fixture before install(), leaving no zero
    // byte to mark the end of the name.
    std::memset(&l.league.key[l.skater + FIRSTNAME], 'X', 16);  // runs on into the last name
    std::memset(&l.league.teams[LONGNAME], 'Y', 21);            // runs on into the short name
    l.league.install();
    console::ScopedScript script;
    script->keys(c.keys);
    // Reset once for both edits. The flag is 1, not 2, when both names change, so it can't be used
    // to count edits.
    MODIFIED = 0;

    showList(KINDPLAYERS, 0, 3);
    EDITOI();
    showList(KINDTEAMS, 0, 0);
    while (CURSORENTRY() && CURSORENTRY()->RECORD != 0) ++PLAYERCURSORY;  // "YYY..." sorts last
    // The loop above also stops when it runs past the last entry; this tells that apart from
    // having found team 0.
    ASSERT_NE(CURSORENTRY(), nullptr);
    EDITOI();

    EXPECT_EQ(script->pending(), 0u);
    const uint8_t* first = KEYTABLE + l.skater + FIRSTNAME;
    EXPECT_EQ(std::vector<uint8_t>(first, first + 16), c.firstName);
    // The last name directly follows the first, so a terminator or padding written past the 16
    // bytes would damage it here. The short name check below does the same for the 21 bytes of the
    // long name.
    EXPECT_EQ(std::vector<uint8_t>(KEYTABLE + l.skater + LASTNAME,
                                   KEYTABLE + l.skater + LASTNAME + 16),
              text("Skater", 16));
    EXPECT_EQ(std::vector<uint8_t>(TEAMTABLE + LONGNAME, TEAMTABLE + LONGNAME + 21), c.longName);
    // The companion table must hold the same bytes as the team table, also in the cases where
    // nothing was changed.
    EXPECT_EQ(std::vector<uint8_t>(CARTEAMTABLE + LONGNAME, CARTEAMTABLE + LONGNAME + 21),
              c.longName);
    EXPECT_EQ(std::vector<uint8_t>(TEAMTABLE + SHORTNAME, TEAMTABLE + SHORTNAME + 13),
              text("Alp", 13));
    EXPECT_EQ(MODIFIED, c.modified);
  }
}

}  // namespace

// A statistics or attribute offset that points past its file: the value there lives only in
// memory and would never be saved, so the editor refuses it; the bulk adjustment skips it.
TEST(RecordEditor, ValuesOutsideTheirFileAreNotEdited) {
  struct Case {
    int16_t kind, page, column;
    int keyField;        // the offset word moved past its file
    const char* message;
  } cases[] = {
      {KINDPLAYERS, 0, 5, SEASONOFFSET, "The value lies outside 'season.db'"},
      {KINDPLAYERS, 1, 15, ATTOFFSET, "The value lies outside 'att.db'"},
  };
  for (const Case& c : cases) {
    EditorLeague l;
    // Just past the end: the first byte of the value lies behind the file's last byte.
    const uint16_t past = static_cast<uint16_t>(c.keyField == SEASONOFFSET ? l.league.season.size()
                                                                           : l.league.att_.size());
    // The offset is stored low byte first in the player's key record. It is patched before
    // install() so that the tables and the list are built with the bad offset in place.
    l.league.key[l.skater + c.keyField] = past & 0xFF;
    l.league.key[l.skater + c.keyField + 1] = past >> 8;
    l.league.install();
    showList(c.kind, c.page, c.column);
    // The table whose file was overrun, matching the offset word that was moved.
    const uint8_t* table = c.keyField == SEASONOFFSET ? SEASONTABLE : ATTTABLE;
    console::ScopedScript script;
    // Enough keys for a number prompt as well as for the wait after a message. How many of them
    // are read is not checked here.
    script->keys("5\r ");
    EDITOI();
    EXPECT_NE(console::screen().rowText(1).find(c.message), std::string::npos)
        << console::screen().rowText(1);
    EXPECT_EQ(MODIFIED, 0);
    // The tables extend beyond the data of their files and hold zeros there, so any nonzero byte
    // in this stretch is a stray write.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(table[past + i], 0) << c.message << " byte " << i;
    // The bulk adjustment works on ratings only, so it is tried just for the moved attribute
    // offset. It uses the list made by showList() above, which still includes this skater; raising
    // a zero byte would leave it nonzero.
    if (c.keyField == ATTOFFSET) {
      MULTIATTRIBUTE(1, 25, 500);  // every listed player one step up
      for (int i = 0; i < 40; ++i) EXPECT_EQ(table[past + i], 0) << "bulk byte " << i;
    }
  }
}
