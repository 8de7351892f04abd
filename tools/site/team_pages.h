#pragma once
// team-CODE.html, one page per team: its skaters and goalies (every page of each list, as
// the export's --team writes them), its lines as the line editor shows them and its games.
#include <cstdint>
#include <string>
#include <vector>

#include "site/site_output.h"

namespace rinksite {

// The code that the export's --team takes for this team and finds this team by, or "" when
// it finds another, none or several (codes equal ignoring case), or the code is no single
// plain argument (blanks, a leading '-', bytes outside printable ASCII).
std::string exportTeamCode(int16_t team);

// The sets of lines as the line editor names them: "Forward line 1" to "4" are one set.
struct LineSet {
  std::string title;        // "Forward lines"
  std::vector<int> lines;   // indexes of LINETEXT1
};
std::vector<LineSet> lineSets();

std::string teamPage(int16_t team, bool playoffs, bool changes, const std::string& siteTitle);

// A page for every listed team, named by teamPageFile.
std::vector<SiteFile> teamPages(bool playoffs, bool changes, const std::string& siteTitle);

}  // namespace rinksite
