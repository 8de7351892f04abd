// The list filter: its language (precedence, quoting, numbers of each scale, negative
// changes, lists of values) judged by the lists MAKEPLAYERLIST builds on a small league
// whose values are known, and its errors with their places.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/cp437_case.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/cell_value.h"
#include "stats/column_names.h"
#include "stats/columns.h"
#include "stats/filter.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"

namespace {

using Names = std::vector<std::string>;

// Two teams. Skaters (GP, G, shots -> PCT, +/-, speed byte -> rating 5 b + 25):
//   Ann Lindberg ALP D  20  2  20 -> 10.0  -4  4 -> 45
//   Bob Berg     BET D  25  5  48 -> 10.4   3  5 -> 50   (4 play-off games)
//   Cal Smith    ALP C  19 10  95 -> 10.5   0 10 -> 75
//   Dan Olsen    BET L  30  0   0 ->  0.0   0  0 -> 25
// Goalies (GP, GA, SA -> GAA, save percentage): Gus Keeper ALP 10 25 250 -> 2.50 0.900;
// Hal Stopper BET 12 24 400 -> 2.00 0.940. Teams: Alpha 3 wins 1 tie (7 points), 25 PIM
// in 4 games (6.3); Beta Town 1 win (2 points), 30 PIM in 4 (7.5). The snapshot: Ann had 0
// goals (a change of +2), Bob +/- 7 (a change of -4).
struct FilterLeague {
  fixture::League lg{4};
  FilterLeague() {
    lg.team(0, "ALP", "Alpha").team(1, "BET", "Beta Town");
    struct S { int team; char pos; const char* first; const char* last; int gp, g, shots, pm, speed; };
    std::vector<uint16_t> keys;
    for (S s : {S{0, 'D', "Ann", "Lindberg", 20, 2, 20, -4, 4}, S{1, 'D', "Bob", "Berg", 25, 5, 48, 3, 5},
                S{0, 'C', "Cal", "Smith", 19, 10, 95, 0, 10}, S{1, 'L', "Dan", "Olsen", 30, 0, 0, 0, 0}}) {
      const uint16_t k = lg.player(s.team, 10 + static_cast<int>(keys.size()), s.pos, s.first, s.last);
      lg.stat(k, GAMESPLAYED, static_cast<int16_t>(s.gp)).stat(k, GOALS, static_cast<int16_t>(s.g));
      lg.stat(k, SHOTS, static_cast<int16_t>(s.shots)).stat(k, PLUSMINUS, static_cast<int16_t>(s.pm));
      lg.att(k, SPEED, static_cast<uint8_t>(s.speed));
      keys.push_back(k);
    }
    lg.stat(keys[1], GAMESPLAYED + SKATERPLAYOFFS, 4);
    const uint16_t gus = lg.player(0, 30, 'G', "Gus", "Keeper");
    const uint16_t hal = lg.player(1, 31, 'G', "Hal", "Stopper");
    lg.stat(gus, GAMESPLAYED, 10).stat(gus, GOALSALLOWED, 25).stat(gus, SHOTSAGAINST, 250);
    lg.stat(hal, GAMESPLAYED, 12).stat(hal, GOALSALLOWED, 24).stat(hal, SHOTSAGAINST, 400);
    lg.teamByte(0, TEAMWINS, 3).teamByte(0, TEAMTIES, 1).teamByte(1, TEAMWINS, 1);
    lg.teamByte(0, TEAMGAMESPLAYED, 4).teamWord(0, TEAMPENALTYMINUTES, 25);
    lg.teamByte(1, TEAMGAMESPLAYED, 4).teamWord(1, TEAMPENALTYMINUTES, 30);
    lg.snapshot();
    lg.oldStat(keys[0], GOALS, 0).oldStat(keys[1], PLUSMINUS, 7);
  }
};

class Filter : public ::testing::Test {
 protected:
  void SetUp() override {
    league.lg.install();
    std::string error;
    ASSERT_TRUE(SETLISTFILTER("", &error));
  }
  void TearDown() override {
    std::string error;
    SETLISTFILTER("", &error);
  }

  // The names of kind's list over all teams under flags and the filter set now, sorted.
  static Names listed(int16_t kind, uint16_t flags = 0) {
    SORTCNT = kind;
    COLUMNCNT = 0;
    SORTTYPE = SORTTABLE[kind].SAVEDSORTTYPE;
    FLAG = static_cast<uint16_t>(FLAGALL | flags);
    SELECTCOLUMNTABLES();
    MAKEPLAYERLIST(0);
    Names out;
    for (int i = 0; i < PLAYERLISTLINES; ++i) {
      const LISTENTRY& e = PLAYERITABLE[i];
      if (kind == KINDTEAMS) {
        out.emplace_back(reinterpret_cast<const char*>(TEAMRECORD(TEAMTABLE, e.RECORD) + LONGNAME));
      } else {
        const char* k = reinterpret_cast<const char*>(KEYTABLE + e.RECORD);
        out.push_back(std::string(k + FIRSTNAME) + " " + std::string(k + LASTNAME));
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  FilterLeague league;
};

const Names ANN = {"Ann Lindberg"}, BOB = {"Bob Berg"}, CAL = {"Cal Smith"}, DAN = {"Dan Olsen"};
Names operator+(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  return a;
}

struct PassCase {
  const char* text;
  int16_t kind;
  uint16_t flags;
  Names expected;
};

TEST_F(Filter, ListsHoldTheEntriesThatPass) {
  const uint16_t PO = FLAGPLAYOFFS, CH = FLAGCHANGES;
  const Names GUS = {"Gus Keeper"}, HAL = {"Hal Stopper"}, ALPHA = {"Alpha"}, BETA = {"Beta Town"};
  const std::vector<PassCase> cases = {
      // text columns, any case, whole text or contained
      {"P=D", KINDPLAYERS, 0, ANN + BOB},
      {"p = d", KINDPLAYERS, 0, ANN + BOB},
      {"position!=D", KINDPLAYERS, 0, CAL + DAN},
      {"T=ALP", KINDPLAYERS, 0, ANN + CAL},
      {"T=alp,BET", KINDPLAYERS, 0, ANN + BOB + CAL + DAN},
      {"team != ALP", KINDPLAYERS, 0, BOB + DAN},
      {"name~berg", KINDPLAYERS, 0, ANN + BOB},
      {"name~BERG", KINDPLAYERS, 0, ANN + BOB},
      {"name='bob berg'", KINDPLAYERS, 0, BOB},
      {"name~\"n l\"", KINDPLAYERS, 0, ANN},
      {"first_name=Cal", KINDPLAYERS, 0, CAL},
      // precedence: and before or; parentheses; not
      {"P=D and GP>=25 or P=C", KINDPLAYERS, 0, BOB + CAL},
      {"P=C or P=D and GP>=25", KINDPLAYERS, 0, BOB + CAL},
      {"P=D and (GP>=25 or P=C)", KINDPLAYERS, 0, BOB},
      {"not P=D", KINDPLAYERS, 0, CAL + DAN},
      {"not (P=D or GP>=30) and G>=0", KINDPLAYERS, 0, CAL},
      {"P=D AND NOT T=BET", KINDPLAYERS, 0, ANN},
      // "and" chains, narrowed a condition at a time: "not" of one condition folds in, "not"
      // of a chain does not; an empty list after the first condition
      {"not not P=D and GP>=25", KINDPLAYERS, 0, BOB},
      {"not (P=D and GP>=25)", KINDPLAYERS, 0, ANN + CAL + DAN},
      {"G>=0 and not (P=D and GP>=25)", KINDPLAYERS, 0, ANN + CAL + DAN},
      {"(P=D and GP>=20) and (not SPD>=50 and T=ALP)", KINDPLAYERS, 0, ANN},
      {"not name~berg and GP>=0", KINDPLAYERS, 0, CAL + DAN},
      {"GP>=0 and not name~zzzz", KINDPLAYERS, 0, ANN + BOB + CAL + DAN},
      {"not first_name!=cal and GP>=0", KINDPLAYERS, 0, CAL},
      {"first_name!=ann and not GP<20", KINDPLAYERS, 0, BOB + DAN},
      {"T=alp,BET and not P=C,L", KINDPLAYERS, 0, ANN + BOB},
      {"not GP=20,30 and G>=0", KINDPLAYERS, 0, BOB + CAL},
      {"GP>=100 and name~berg", KINDPLAYERS, 0, {}},
      {"not +/-<0 and not G>=1", KINDPLAYERS, CH, CAL + DAN},
      // numbers: whole, one decimal, lists, export names quoted, negative values
      {"GP>=20", KINDPLAYERS, 0, ANN + BOB + DAN},
      {"GP<20", KINDPLAYERS, 0, CAL},  // each operator at its edge: 19, 20, 25, 30
      {"GP<=19", KINDPLAYERS, 0, CAL},
      {"GP>25", KINDPLAYERS, 0, DAN},
      {"GP>=30", KINDPLAYERS, 0, DAN},
      {"GP!=25", KINDPLAYERS, 0, ANN + CAL + DAN},
      {"not GP=25", KINDPLAYERS, 0, ANN + CAL + DAN},
      {"GP=20,30", KINDPLAYERS, 0, ANN + DAN},
      {"GP!=20,30", KINDPLAYERS, 0, BOB + CAL},
      {"'games played'>25", KINDPLAYERS, 0, DAN},
      {"PCT>=10.5", KINDPLAYERS, 0, CAL},
      {"PCT=10.4", KINDPLAYERS, 0, BOB},
      {"PCT>=10", KINDPLAYERS, 0, ANN + BOB + CAL},
      {"PCT<10.0", KINDPLAYERS, 0, DAN},
      {"+/-=-4", KINDPLAYERS, 0, ANN},
      {"\"plus/minus\">=0", KINDPLAYERS, 0, BOB + CAL + DAN},
      {"SPD<50", KINDPLAYERS, 0, ANN + DAN},
      {"SPD=50", KINDPLAYERS, 0, BOB},
      // play-offs and Changes: the values the rows show then
      {"GP>=1", KINDPLAYERS, PO, BOB},
      {"G>=1", KINDPLAYERS, CH, ANN},
      {"+/-<0", KINDPLAYERS, CH, BOB},
      {"+/-=-4", KINDPLAYERS, CH, BOB},
      // goalies: two and three decimals; T is the team there, ties by name
      {"GAA<2.5", KINDGOALIES, 0, HAL},
      {"GAA<=2.50", KINDGOALIES, 0, GUS + HAL},
      {"PCT>=0.905", KINDGOALIES, 0, HAL},
      {"PCT=0.9", KINDGOALIES, 0, GUS},
      {"T=BET", KINDGOALIES, 0, HAL},
      {"ties=0", KINDGOALIES, 0, GUS + HAL},
      // teams: computed columns, the code, T as ties
      {"PT>=7", KINDTEAMS, 0, ALPHA},
      {"AVG<7", KINDTEAMS, 0, ALPHA},
      {"AVG=7.5", KINDTEAMS, 0, BETA},
      {"team=BET", KINDTEAMS, 0, BETA},
      {"T=1", KINDTEAMS, 0, ALPHA},
      {"name~town", KINDTEAMS, 0, BETA},
  };
  for (const PassCase& c : cases) {
    std::string error;
    ASSERT_TRUE(SETLISTFILTER(c.text, &error)) << c.text << ": " << error;
    EXPECT_EQ(LISTFILTERERROR(c.kind), "") << c.text;
    EXPECT_EQ(listed(c.kind, c.flags), c.expected) << c.text;
  }
}

// One filter set once, the lists rebuilt as play-offs and Changes are switched on and off:
// each list reads the values of its own settings, never those of the list before.
TEST_F(Filter, OneFilterFollowsThePlayOffsAndChangesOfEachRebuild) {
  const uint16_t PO = FLAGPLAYOFFS, CH = FLAGCHANGES;
  struct Step { uint16_t flags; Names expected; };
  const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
      {"GP>=1", {{0, ANN + BOB + CAL + DAN}, {PO, BOB}, {0, ANN + BOB + CAL + DAN}, {PO, BOB}}},
      {"G>=1", {{0, ANN + BOB + CAL}, {CH, ANN}, {0, ANN + BOB + CAL}, {CH, ANN}}},
  };
  for (const auto& [text, steps] : cases) {
    std::string error;
    ASSERT_TRUE(SETLISTFILTER(text, &error)) << error;
    for (size_t i = 0; i < steps.size(); ++i)
      EXPECT_EQ(listed(KINDPLAYERS, steps[i].flags), steps[i].expected) << text << ", step " << i;
  }
}

// The search for a contained text, on names built to meet each of its paths: a match late
// in a long name, across the joining blank, in any case, a first byte that is no letter,
// and a byte next to a near miss that a word-wide search could take for a match.
TEST(FilterText, ContainedTextsAreFoundWhereTheyAreAndNowhereElse) {
  fixture::League lg(3);  // one team: the records past the last are not teams
  lg.team(0, "ALP", "Alpha");
  const char* const names[][2] = {
      {"Maximilian", "Wolfensteinberg"},  // 26 bytes: the match at 22 is in the third word
      {"Ka@n", "Lee"},                    // 'a' then '@' (0x40, one off 'a' with 0x20 set)
      {"Zo{b", "Ek"},                     // 'o' then '{' ('z' + 1): 'zb' is not in it
      {"ANNE", "O'NEIL"},
  };
  for (int i = 0; i < 4; ++i) lg.player(0, 10 + i, 'C', names[i][0], names[i][1]);
  lg.install();
  const Names MAX = {"Maximilian Wolfensteinberg"}, KAN = {"Ka@n Lee"}, ZOB = {"Zo{b Ek"},
              ANNE = {"ANNE O'NEIL"};
  const std::vector<std::pair<const char*, Names>> cases = {
      {"name~berg", MAX},
      {"name~BERG", MAX},
      {"name~'n w'", MAX},  // across the blank
      {"name~'maximilian wolfensteinberg'", MAX},
      {"name~'maximilian wolfensteinbergs'", {}},  // one longer than the name
      {"name~an", MAX + ANNE},                      // not Ka@n: '@' is no 'a'
      {"name~@n", KAN},
      {"name~ob", {}},                              // not Zo{b
      {"name~'o{b'", ZOB},
      {"name~\"o'n\"", ANNE},
      {"name~''", MAX + KAN + ZOB + ANNE},
      {"name='anne o''neil'", {}},                   // no escapes: the quote ends at the second '
      {"name=\"anne o'neil\"", ANNE},
      {"name!=\"anne o'neil\" and name~e", MAX + KAN + ZOB},
  };
  for (const auto& [text, expected] : cases) {
    std::string error;
    if (!SETLISTFILTER(text, &error)) {
      EXPECT_TRUE(expected.empty()) << text << " refused: " << error;
      continue;
    }
    SORTCNT = KINDPLAYERS;
    COLUMNCNT = 0;
    SORTTYPE = SORTTABLE[KINDPLAYERS].SAVEDSORTTYPE;
    FLAG = FLAGALL;
    SELECTCOLUMNTABLES();
    MAKEPLAYERLIST(0);
    Names got;
    for (int i = 0; i < PLAYERLISTLINES; ++i) {
      const char* k = reinterpret_cast<const char*>(KEYTABLE + PLAYERITABLE[i].RECORD);
      got.push_back(std::string(k + FIRSTNAME) + " " + std::string(k + LASTNAME));
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << text;
  }
  std::string error;
  SETLISTFILTER("", &error);
}

// The filter skips reading a row's text when a byte the wanted text needs is in none of the
// stored bytes it is made of (TEXTMAYHOLD). On names whose raw fields meet each edge (full
// 16-byte fields without a NUL, empty first or last names, trailing blanks, bytes past the
// NUL, bytes of the upper half, any case), every search and comparison is judged against
// the text as COLUMNTEXT defines it, and TEXTMAYHOLD is never false for a byte the text holds.
TEST(FilterText, TheSkippedReadAgreesWithTheTextOnRawNames) {
  fixture::League lg(3);
  lg.team(0, "ALP", "Alpha");
  struct Raw { std::string first, last; };  // 16 bytes each, as stored
  auto field = [](std::string s) { s.resize(NAMEFIELDSIZE, '\0'); return s; };
  const std::vector<Raw> raws = {
      {"ABCDEFGHIJKLMNOP", "QRSTUVWXYZabcdeq"},             // no NUL in either field
      {field(""), field("Zed")},                              // empty first name
      {field("Quinn"), field("")},                            // empty last name
      {field("Ann  "), field("Lee   ")},                      // trailing blanks in each
      {field("Ola") .replace(4, 3, "zzq"), field("Vik")},     // bytes past the NUL are no text
      {field("\x8e\x81ke"), field("J\xf6rg")},                 // code page 437's upper half
      {field("\x99sten"), field("\x84lv")},                    // an accented capital, a small one
      {field("maX"), field("ZZ top")},                        // a match across the blank
  };
  std::vector<uint16_t> keys;
  for (size_t i = 0; i < raws.size(); ++i) {
    const uint16_t k = lg.player(0, 10 + static_cast<int>(i), 'C', "x", "y");
    std::copy(raws[i].first.begin(), raws[i].first.end(), lg.key.begin() + k + FIRSTNAME);
    std::copy(raws[i].last.begin(), raws[i].last.end(), lg.key.begin() + k + LASTNAME);
    keys.push_back(k);
  }
  lg.install();
  SORTCNT = KINDPLAYERS;
  COLUMNCNT = 0;
  FLAG = FLAGALL;
  SELECTCOLUMNTABLES();
  auto lower = [](std::string s) {  // any case, as the find folds it
    for (char& c : s) c = static_cast<char>(console::cp437Lower(static_cast<uint8_t>(c)));
    return s;
  };
  const int16_t name = COLUMNSNAMED(KINDPLAYERS, "name").at(0);
  const std::vector<std::pair<const char*, int16_t>> columns = {
      {"name", name}, {"first_name", FIRSTNAMECOLUMN}, {"last_name", LASTNAMECOLUMN}};
  const std::vector<std::string> needles = {"zzq", "q", "p", "opq", "pq", "z", "zed", "x z", "\x8e\x81",
                                            "J\xd6rg", "\xf6", "\x94s", "\x99STEN \x8eL", "\x8e", "\x9a", "n l", "ann", "lee", "quinn", "x zz", "e"};
  int skipped = 0;
  for (uint16_t k : keys) {
    const LISTENTRY e{k, 1};
    for (const auto& [column, index] : columns) {
      std::string text;
      COLUMNTEXT(KINDPLAYERS, index, e, &text);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      const std::string folded = lower(text);
      for (int c = 1; c < 256; ++c) {
        const char lc = lower(std::string(1, static_cast<char>(c)))[0];
        const bool inText = folded.find(lc) != std::string::npos && c != ' ';
        const bool may = TEXTMAYHOLD(TEXTREADERFOR(KINDPLAYERS, index), e, static_cast<uint8_t>(lc));
        EXPECT_TRUE(may || !inText) << column << " of '" << text << "', byte " << c;
        skipped += !may;
      }
      for (const std::string& needle : needles) {
        std::string error;
        for (const char* op : {"~", "="}) {
          const std::string filter = std::string(column) + op + "'" + needle + "'";
          ASSERT_TRUE(SETLISTFILTER(filter, &error)) << filter << ": " << error;
          const std::string want = lower(needle);
          const bool expected = *op == '~' ? folded.find(want) != std::string::npos : folded == want;
          EXPECT_EQ(LISTFILTERPASSES(KINDPLAYERS, e), expected) << filter << " on '" << text << "'";
        }
      }
    }
  }
  // The check is no constant true: most bytes are absent from these short names.
  EXPECT_GT(skipped, 0);
  std::string error;
  SETLISTFILTER("", &error);
}

TEST_F(Filter, RefusedTextsSayWhereAndWhy) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"GPP>3", "unknown column 'GPP' at 1"},
      {"P=D and GPP>3", "unknown column 'GPP' at 9"},
      {"name='\x94\x94' and GPP>1", "unknown column 'GPP' at 15"},  // code page 437: a byte a character
      {"GP>=abc", "expected a number after '>=' at 5"},
      {"GP>=", "expected a value after '>=' at 5"},
      {"GP 20", "expected an operator (= != < <= > >= ~) after 'GP' at 4"},
      {"(GP>=2", "the '(' is not closed at 1"},
      {"GP>=2)", "expected 'and', 'or' or the end, not ')' at 6"},
      {"GP>=2 P=D", "expected 'and', 'or' or the end, not 'P=D' at 7"},
      {"P=D and", "expected a column at 8"},
      {"name~'berg", "the quote is not closed at 6"},
      {"GP~2", "'~' needs a text column; 'GP' is a number at 3"},
      {"P<D", "'<' needs a number column; 'P' is a text at 2"},
      {"GP>=20.5", "'20.5' has too many decimals ('GP' prints none) at 5"},
      {"GP>=10,20", "a list of values needs '=' or '!=', not '>=' at 8"},
      {"GP>=1234567890", "number '1234567890' too large at 5"},
      {"SPD<50 and AVG<7", "no column 'AVG' in the players list"},  // in no list together
  };
  std::string error;
  ASSERT_TRUE(SETLISTFILTER("P=D", &error));
  for (const auto& [text, message] : cases) {
    error.clear();
    EXPECT_FALSE(SETLISTFILTER(text, &error)) << text;
    EXPECT_EQ(error, message) << text;
    EXPECT_EQ(LISTFILTERTEXT(), "P=D") << "a refused text keeps the filter: " << text;
  }
  EXPECT_EQ(listed(KINDPLAYERS), ANN + BOB);
}

// A filter from a command line is UTF-8: it is taken to code page 437, which the names are
// in (so that name~ö finds the byte 0x94), its places are counted in its characters, and
// its messages come back as UTF-8; a character the code page lacks is refused at its place.
TEST_F(Filter, AUtf8FilterComparesInTheNamesCodePage) {
  std::string error;
  ASSERT_TRUE(SETLISTFILTERUTF8("name~\xc3\xb6 or T=\xc3\x89S", &error)) << error;
  EXPECT_EQ(LISTFILTERTEXT(), "name~\x94 or T=\x90S");
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"name='\xc3\xb6\xc3\xb6' and GPP>1", "unknown column 'GPP' at 15"},
      {"\xc3\xb6>1", "unknown column '\xc3\xb6' at 1"},
      {"name~'\xe2\x82\xac'", "'\xe2\x82\xac', a character the league's names cannot hold, at 7"},
      {"name~\xff", "a byte that is not UTF-8 at 6"},
  };
  for (const auto& [text, message] : cases) {
    error.clear();
    EXPECT_FALSE(SETLISTFILTERUTF8(text, &error)) << text;
    EXPECT_EQ(error, message) << text;
    EXPECT_EQ(LISTFILTERTEXT(), "name~\x94 or T=\x90S") << "a refused text keeps the filter: " << text;
  }
}

// A filter whose columns one kind lacks (or names ambiguously, or with more decimals than it
// prints) is set, says why for that kind, and leaves that kind's list whole.
TEST_F(Filter, AKindTheFilterDoesNotFitIsShownWhole) {
  struct KindCase { const char* text; int16_t kind; const char* error; };
  const std::vector<KindCase> cases = {
      {"SPD<50", KINDTEAMS, "no column 'SPD' in the teams list"},
      {"PCT>=10.55", KINDPLAYERS, "'10.55' has too many decimals ('PCT' prints 1) at 6"},
      {"PCT>=10.55", KINDTEAMS,
       "column 'PCT' is ambiguous in the teams list: 'penalty killing percentage' or 'power play "
       "percentage' at 1"},
      {"SHT>3", KINDPLAYERS, "column 'SHT' is ambiguous in the players list: 'shots' or 'shoots' at 1"},
  };
  const Names whole[3] = {listed(KINDPLAYERS), listed(KINDGOALIES), listed(KINDTEAMS)};
  for (const KindCase& c : cases) {
    std::string error;
    ASSERT_TRUE(SETLISTFILTER(c.text, &error)) << c.text << ": " << error;
    EXPECT_EQ(LISTFILTERERROR(c.kind), c.error) << c.text;
    EXPECT_EQ(listed(c.kind), whole[c.kind]) << c.text;
    EXPECT_EQ(LISTFILTERTITLE(c.kind), "") << c.text;
  }
  // The goalies' PCT has three decimals: there the same text filters.
  std::string error;
  ASSERT_TRUE(SETLISTFILTER("PCT>=0.905", &error));
  EXPECT_EQ(listed(KINDGOALIES), Names{"Hal Stopper"});
  EXPECT_EQ(LISTFILTERTITLE(KINDGOALIES), "Filter: PCT>=0.905");
}

TEST_F(Filter, BlanksClearAndTheLineEditorsListIsNeverFiltered) {
  std::string error;
  ASSERT_TRUE(SETLISTFILTER("P=D", &error));
  EXPECT_TRUE(LISTFILTERON());
  // The line editor lists the whole team, goalies included, whatever the filter.
  SORTCNT = KINDPLAYERS;
  FLAG = 0;
  TEAM = 0;
  SELECTCOLUMNTABLES();
  MAKEPLAYERLIST(1);
  EXPECT_EQ(PLAYERLISTLINES, 3);  // Ann, Cal and Gus
  ASSERT_TRUE(SETLISTFILTER(" \t ", &error));
  EXPECT_FALSE(LISTFILTERON());
  EXPECT_EQ(LISTFILTERTEXT(), "");
  EXPECT_EQ(listed(KINDPLAYERS), ANN + BOB + CAL + DAN);
}

}  // namespace
