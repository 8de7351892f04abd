#pragma once
// HTML text of the site: the one escaping routine every text from the league goes through,
// and the frame every page shares (head, heading, navigation).
#include <cstdint>
#include <string>
#include <vector>

namespace rinksite {

// UTF-8 text made safe as HTML content or as a quoted attribute value: & < > " ' as
// references, control characters as visible escapes ("\x1b"), never raw.
std::string escapeHtml(const std::string& utf8);
// The game's bytes (code page 437) as escaped HTML: converted to UTF-8, then escaped.
std::string leagueText(const std::string& cp437);

struct PageLink {
  const char* FILE;   // "players.html"
  const char* LABEL;  // "Players"
};
// Every page of the site in navigation order.
const std::vector<PageLink>& SITEPAGES();

// The page up to and including <main>, with the navigation marking file as the current
// page; title and heading are UTF-8 (escaped here).
std::string pageStart(const std::string& siteTitle, const std::string& pageTitle, const char* file);
std::string pageEnd();

// The file of team record `team`'s page. The code comes from the league, so it names the
// file only when it is letters and digits (1 to 4) and no other team's code is the same
// ignoring case (file systems that fold case would make two pages one): team-CODE.html;
// otherwise team-N.html, N the record's index.
std::string teamPageFile(int16_t team);
// The team's long name (escaped) as a link to its page.
std::string teamLink(int16_t team);

// The list filter of --where on a table of kind: the attribute data-where="EXPR" that,
// given to rinktool-export as --where beside the table's data-export, writes its rows;
// `also` (a further condition the table keeps to) is joined to it by "and". "" when
// neither applies.
std::string whereAttribute(int16_t kind, const std::string& also = "");
// The line over a table of kind that says what the filter did to it ("Filter: EXPR", or
// that it was not applied and why); "" when no filter is set.
std::string filterNote(int16_t kind);

}  // namespace rinksite
