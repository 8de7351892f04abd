#pragma once
// Reading the site's tables back: a table's markup as column name -> cells (a cell's text,
// tags such as the team link dropped), and the export's CSV alike, so the two compare.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "site/sort_script.h"

namespace sitetest {

// The page without the site's own sort script, which every page carries once. A page that
// lacks it gives a text with a "<script" in it, so a check for none fails there too.
inline std::string withoutSiteScript(const std::string& page) {
  const size_t own = page.find(rinksite::SORTSCRIPT());
  if (own == std::string::npos) return "<script>(the site's own script is missing)</script>";
  return page.substr(0, own) + page.substr(own + rinksite::SORTSCRIPT().size());
}

inline std::string unescape(const std::string& html) {
  static const std::pair<const char*, const char*> refs[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  std::string out;
  for (size_t i = 0; i < html.size();) {
    bool matched = false;
    for (const auto& [ref, text] : refs)
      if (html.compare(i, std::strlen(ref), ref) == 0) {
        out += text;
        i += std::strlen(ref);
        matched = true;
        break;
      }
    if (!matched) out += html[i++];
  }
  return out;
}

// A cell's text as a reader sees it: its tags dropped, its references resolved.
inline std::string cellText(const std::string& html) {
  return unescape(std::regex_replace(html, std::regex("<[^>]*>"), ""));
}

// The rows of the body of the table that starts at `start` of page, each as its cells' texts
// (header cells of a row, <th scope="row">, included).
inline std::vector<std::vector<std::string>> tableRows(const std::string& page, size_t start) {
  const size_t end = page.find("</table>", start);
  const size_t body = page.find("<tbody>", start);
  if (end == std::string::npos || body == std::string::npos || body > end) throw std::runtime_error("no table body");
  const std::string rowsText = page.substr(body, end - body);
  std::vector<std::vector<std::string>> rows;
  const std::regex row("<tr>([\\s\\S]*?)</tr>"), cell("<t[dh][^>]*>([\\s\\S]*?)</t[dh]>");
  for (std::sregex_iterator r(rowsText.begin(), rowsText.end(), row), e; r != e; ++r) {
    const std::string cells = (*r)[1];
    rows.emplace_back();
    for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != e; ++c) rows.back().push_back(cellText((*c)[1]));
  }
  return rows;
}

// A table of the page, found by its opening tag's start, as column name -> cells.
inline std::map<std::string, std::vector<std::string>> tableColumns(const std::string& page, size_t start) {
  const std::string table = page.substr(start, page.find("</table>", start) - start);
  std::vector<std::string> names;
  const std::regex header("data-column=\"([^\"]*)\"");
  const std::string head = table.substr(0, table.find("<tbody>"));
  for (std::sregex_iterator m(head.begin(), head.end(), header), end; m != end; ++m) names.push_back(unescape((*m)[1]));
  std::map<std::string, std::vector<std::string>> columns;
  for (const auto& cells : tableRows(page, start)) {
    EXPECT_EQ(cells.size(), names.size()) << "a row has a cell count unlike its header";
    for (size_t i = 0; i < cells.size(); ++i) columns[i < names.size() ? names[i] : "?"].push_back(cells[i]);
  }
  for (const std::string& n : names) columns[n];  // an empty list still names its columns
  return columns;
}

// The table data-list="list" data-page="number" of the page as column name -> cells.
inline std::map<std::string, std::vector<std::string>> htmlTable(const std::string& page, const std::string& list,
                                                                 int number) {
  const std::string open = "<table data-list=\"" + list + "\" data-page=\"" + std::to_string(number) + "\"";
  const size_t start = page.find(open);
  if (start == std::string::npos) throw std::runtime_error("no table " + open);
  return tableColumns(page, start);
}

// RFC 4180 as the export writes it (CRLF, quoted fields) as column name -> cells.
inline std::map<std::string, std::vector<std::string>> csvTable(const std::string& csv) {
  std::vector<std::vector<std::string>> records(1);
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (quoted) {
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') field += '"', ++i;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().push_back(field), field.clear();
    } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      records.back().push_back(field), field.clear();
      records.emplace_back();
      ++i;
    } else {
      field += c;
    }
  }
  if (records.back().empty()) records.pop_back();
  std::map<std::string, std::vector<std::string>> columns;
  for (size_t r = 1; r < records.size(); ++r)
    for (size_t c = 0; c < records[r].size() && c < records[0].size(); ++c) columns[records[0][c]].push_back(records[r][c]);
  return columns;
}

}  // namespace sitetest
