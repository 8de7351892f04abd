/*
 * Supplies the page frame, the links and the escaped text from which the site's pages are put
 * together. League text passes through leagueText into escapeHtml, and the functions that build
 * markup call these themselves, so their results must not be escaped again. Team links take their
 * address from teamPageFile, which depends on the codes of all teams in the loaded league. The
 * filter functions read the list filter's current state at each call.
 */
#include "site/html.h"

#include <cctype>

#include "console/cp437.h"
#include "console/visible_text.h"
#include "db/names.h"
#include "db/tables.h"
#include "stats/filter.h"
#include "export/writers.h"
#include "site/sort_script.h"

namespace rinksite {

std::string escapeHtml(const std::string& utf8) {
  const std::string visible = console::visibleText(utf8);
  std::string out;
  out.reserve(visible.size());
  // Working byte by byte is enough: in UTF-8 every byte of a longer character is 128 or more, so
  // none can be mistaken for one of these five.
  for (char c : visible) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string leagueText(const std::string& cp437) { return escapeHtml(console::cp437ToUtf8(cp437)); }

const std::vector<PageLink>& SITEPAGES() {
  static const std::vector<PageLink> pages = {
      {"index.html", "Standings"}, {"players.html", "Players"}, {"goalies.html", "Goalies"},
      {"teams.html", "Teams"}, {"schedule.html", "Schedule"}};
  return pages;
}

std::string pageStart(const std::string& siteTitle, const std::string& pageTitle, const char* file) {
  const std::string site = escapeHtml(siteTitle), page = escapeHtml(pageTitle);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" + page + " \xE2\x80\x93 " + site + "</title>\n"
      "<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n"
      "<header>\n<p class=\"site\">" + site + "</p>\n<nav>\n<ul>\n";
  for (const PageLink& p : SITEPAGES()) {
    // Compares the text, not the pointers. A page outside the navigation, such as a team's, marks
    // no entry.
    const bool current = std::string(p.FILE) == file;
    out += std::string("<li><a href=\"") + p.FILE + "\"" + (current ? " aria-current=\"page\"" : "") + ">" +
           p.LABEL + "</a></li>\n";
  }
  out += "</ul>\n</nav>\n</header>\n<main>\n<h1>" + page + "</h1>\n";
  return out;
}

// The sort script runs once the tables above it are read; it is the page's only script.
std::string pageEnd() { return "</main>\n" + SORTSCRIPT() + "</body>\n</html>\n"; }

namespace {

std::string folded(std::string s) {
  // std::tolower is undefined for negative values other than EOF, which a plain char above 127 may
  // be, hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The test for 128 and above is needed because some locales count such bytes as letters.
bool plainCode(const std::string& code) {
  if (code.empty() || code.size() > 4) return false;
  for (char c : code)
    if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 128) return false;
  return true;
}

}  // namespace

std::string teamPageFile(int16_t team) {
  const std::string code = TEAMCODETEXT(team, TEAMCODECHARACTERS);
  // If two teams have the codes Bos and BOS, neither is unique and both pages are named by number.
  bool unique = plainCode(code);
  for (int16_t other = 0; unique && other < MAXTEAMS; ++other)
    if (other != team && folded(TEAMCODETEXT(other, TEAMCODECHARACTERS)) == folded(code)) unique = false;
  return "team-" + (unique ? code : std::to_string(team)) + ".html";
}

std::string whereAttribute(int16_t kind, const std::string& also) {
  // A filter that cannot apply to this kind of list counts as none, so its text does not reach the
  // attribute.
  const bool filtered = LISTFILTERON() && LISTFILTERERROR(kind).empty();
  if (!filtered && also.empty()) return "";
  // The brackets keep the filter together when a condition is joined to it: a filter X and GP>=5
  // give (X) and GP>=5. Either one alone stays as it is.
  const std::string where = !filtered ? also : also.empty() ? LISTFILTERTEXT() : "(" + LISTFILTERTEXT() + ") and " + also;
  return " data-where=\"" + leagueText(where) + "\"";
}

std::string filterNote(int16_t kind) {
  if (!LISTFILTERON()) return "";
  const std::string why = LISTFILTERERROR(kind);
  return why.empty() ? "<p class=\"filter\">" + leagueText(LISTFILTERTITLE(kind)) + "</p>\n"
                     : "<p class=\"filter\">Filter not applied here: " + leagueText(why) + "</p>\n";
}

std::string teamLink(int16_t team) {
  return "<a href=\"" + escapeHtml(teamPageFile(team)) + "\">" +
         leagueText(TEAMNAME(team, TEAMNAMECHARACTERS)) + "</a>";
}

}  // namespace rinksite
