// rinktool-diff run as a program on two copies of a small league with known edits of every
// kind: it must list exactly those, leave both folders as they were, and say "equal" by
// its status when nothing differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "db/player_layout.h"
#include "db/team_layout.h"
#include "support/league.h"
#include "tool_run.h"

namespace {

using namespace tooltest;

std::vector<std::string> outputLines(const std::string& s) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t next; (next = s.find('\n', at)) != std::string::npos; at = next + 1) lines.push_back(s.substr(at, next - at));
  return lines;
}

struct Leagues {
  fixture::League base;
  uint16_t al, bo, cy;

  Leagues() {
    base.team(0, "ACE", "Aces").team(1, "BEA", "Bears").team(2, "CAT", "Cats");
    al = base.player(0, 11, 'C', "Al", "Zed", 0);
    cy = base.player(0, 12, 'L', "Cy", "Xu", 1);
    bo = base.player(1, 21, 'D', "Bo", "Young", 0);
    base.player(0, 30, 'G', "Gus", "Goal", 2);
    base.stat(al, GOALS, 5).stat(al, ASSISTS, 2).att(al, SPEED, 10);
    base.teamByte(0, LINEBLOCK + 0, 1);  // Cy on the first forward line
    base.teamWord(0, GOALSSCORED, 40);
    base.game(10, 5, 0, 1, 3, 2).game(10, 6, 1, 2).scheduleEnd();
  }
};

TEST(Diff, ListsExactlyTheEditsOfEveryKind) {
  Leagues l;
  fixture::League edited = l.base;
  edited.att(l.al, SPEED, 12);                           // a rating
  edited.stat(l.al, GOALS, 6);                           // a statistic (points follow)
  edited.stat(l.al, SKATERPLAYOFFS + ASSISTS, 2);        // a play-off statistic
  edited.teamWord(0, GOALSSCORED, 41);                   // a team statistic
  // A trade: Al and Bo change places in the rosters.
  edited.teamWord(0, ROSTERSLOT(0), static_cast<int16_t>(l.bo));
  edited.teamWord(1, ROSTERSLOT(0), static_cast<int16_t>(l.al));
  edited.teamByte(0, LINEBLOCK + 1, 1);                  // a line change: Cy also at place 2
  edited.schedule[2 + 6 + 4] = 4;                        // the second game's score
  edited.schedule[2 + 6 + 5] = 1;
  fixture::TempDir a, b, io;
  l.base.writeTo(a.path());
  edited.writeTo(b.path());
  const auto beforeA = folderBytes(a.path()), beforeB = folderBytes(b.path());

  const ToolRun r = run("rinktool-diff", {a.path().string(), b.path().string()}, io.path());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(outputLines(r.out), (std::vector<std::string>{
                                    "Al Zed (key 0): goals: 5 \u2192 6",
                                    "Al Zed (key 0): speed: 75 \u2192 85",
                                    "Al Zed (key 0): play-off assists: 0 \u2192 2",
                                    "Aces (team 0): goals scored: 40 \u2192 41",
                                    "Aces (team 0): roster slot 1: Al Zed \u2192 Bo Young",
                                    "Aces (team 0): Forward line 1, place 2: (empty) \u2192 Cy Xu",
                                    "Bears (team 1): roster slot 1: Bo Young \u2192 Al Zed",
                                    "schedule: game 2: Oct 6, BEA - CAT, not played \u2192 Oct 6, BEA - CAT, 4-1",
                                }))
      << r.out;
  EXPECT_EQ(folderBytes(a.path()), beforeA);
  EXPECT_EQ(folderBytes(b.path()), beforeB);

  // The same differences for scripts.
  const ToolRun csv = run("rinktool-diff", {"--format", "csv", a.path().string(), b.path().string()}, io.path());
  EXPECT_EQ(csv.status, 1);
  // The record in its parts: the kind, the key or team index and the name, each a column.
  EXPECT_EQ(outputLines(csv.out), (std::vector<std::string>{
                                      "kind,key,name,field,old,new\r",
                                      "player,0,Al Zed,goals,5,6\r",
                                      "player,0,Al Zed,speed,75,85\r",
                                      "player,0,Al Zed,play-off assists,0,2\r",
                                      "team,0,Aces,goals scored,40,41\r",
                                      "team,0,Aces,roster slot 1,Al Zed,Bo Young\r",
                                      "team,0,Aces,\"Forward line 1, place 2\",(empty),Cy Xu\r",
                                      "team,1,Bears,roster slot 1,Bo Young,Al Zed\r",
                                      "schedule,,schedule,game 2,\"Oct 6, BEA - CAT, not played\",\"Oct 6, BEA - CAT, 4-1\"\r",
                                  }));
  const ToolRun json = run("rinktool-diff", {"--format=json", a.path().string(), b.path().string()}, io.path());
  EXPECT_EQ(json.status, 1);
  EXPECT_NE(json.out.find("  {\"record\": \"Al Zed (key 0)\", \"field\": \"speed\", \"old\": \"75\", \"new\": \"85\"},\n"),
            std::string::npos) << json.out;
  EXPECT_EQ(outputLines(json.out).size(), 10u);  // [, 8 objects, ]
}

TEST(Diff, EqualLeaguesAndRenamesAndLengths) {
  Leagues l;
  fixture::TempDir a, b, io;
  l.base.writeTo(a.path());
  l.base.writeTo(b.path());
  const ToolRun same = run("rinktool-diff", {a.path().string(), b.path().string()}, io.path());
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "");
  EXPECT_EQ(run("rinktool-diff", {"--format", "json", a.path().string(), b.path().string()}, io.path()).out, "[]\n");

  // A renamed player is one change, not one per roster place and line that holds him; a
  // key table of another length is said so, and the extra player listed.
  fixture::League edited = l.base;
  std::copy_n("Cyril", 6, edited.key.begin() + l.cy + FIRSTNAME);
  edited.player(2, 7, 'R', "Di", "New", 1);
  edited.writeTo(b.path());
  const ToolRun r = run("rinktool-diff", {a.path().string(), b.path().string()}, io.path());
  EXPECT_EQ(r.status, 1);
  const auto lines = outputLines(r.out);
  EXPECT_EQ(lines[0], "key.db: players: 4 \u2192 5");
  EXPECT_EQ(lines[1], "Cy Xu (key 52): name: Cy Xu \u2192 Cyril Xu");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& s) { return s.find("Cyril") != std::string::npos; }), 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Di New (key 208): name: (none) \u2192 Di New"), lines.end()) << r.out;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Cats (team 2): roster slot 2: (empty) \u2192 Di New"), lines.end()) << r.out;
}

TEST(Diff, ErrorsAndUsage) {
  fixture::TempDir a, empty, io;
  Leagues().base.writeTo(a.path());
  const ToolRun missing = run("rinktool-diff", {a.path().string(), empty.path().string()}, io.path());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("Couldn't open 'key.db'"), std::string::npos) << missing.err;
  for (const std::vector<std::string>& args : {std::vector<std::string>{a.path().string()},
                                               {"--format", "xml", a.path().string(), a.path().string()},
                                               {"--sideways", a.path().string(), a.path().string()}}) {
    const ToolRun r = run("rinktool-diff", args, io.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

}  // namespace
