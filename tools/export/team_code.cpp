/*
 * Turns a team index into its trimmed code, and a typed code back into a position in TEAMITABLE.
 * The lookup compares codes made by teamCode, so padding blanks never matter. TEAMITABLE must be
 * filled before findTeam is called.
 */
#include "export/team_code.h"

#include <cctype>
#include <vector>

#include "db/names.h"
#include "stats/lists.h"

namespace rinkexport {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string teamCode(int16_t team) {
  std::string s = TEAMCODETEXT(team);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

int findTeam(const std::string& wanted, std::string* error) {
  const std::string w = lower(wanted);
  // Whole codes win: the three-character pass runs only when no code equals the input. Several
  // matches in either pass end the search as ambiguous.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> matches;
    for (int i = 0; i < TEAMLISTLINES; ++i) {
      const std::string code = lower(teamCode(static_cast<int16_t>(TEAMITABLE[i].RECORD)));
      if (pass == 0 ? code == w : (w.size() == 3 && code.substr(0, 3) == w)) matches.push_back(i);
    }
    // A position in the list, not the team's RECORD.
    if (matches.size() == 1) return matches[0];
    if (matches.size() > 1) {
      std::string list;
      for (int i : matches) {
        const int16_t team = static_cast<int16_t>(TEAMITABLE[i].RECORD);
        list += (list.empty() ? "" : ", ") + teamCode(team) + " (" + TEAMNAME(team, TEAMNAMECHARACTERS) + ")";
      }
      *error = "team code '" + wanted + "' is ambiguous: " + list;
      return -1;
    }
  }
  *error = "unknown team code '" + wanted + "'";
  return -1;
}

}  // namespace rinkexport
