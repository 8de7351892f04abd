#include "stats/header_cells.h"

#include <string_view>
#include <vector>

#include "stats/columns.h"

namespace {

struct Word {
  int first, last;  // cells, 0-based
  std::string_view text;
};

// The header line of a page of a kind, or "" for none.
std::string_view headerOf(int16_t kind, int16_t page) {
  if (kind < 0 || kind > 2 || page < 0 || page >= SORTTABLE[kind].PAGECOUNT) return {};
  const char* header = SORTTABLE[kind].HEADERS[page];
  return header ? header : "";
}

std::vector<Word> wordsOf(std::string_view header) {
  std::vector<Word> words;
  for (size_t i = 0; i < header.size();) {
    if (header[i] == ' ') {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < header.size() && header[i] != ' ') ++i;
    words.push_back({static_cast<int>(start), static_cast<int>(i - 1), header.substr(start, i - start)});
  }
  return words;
}

bool hasCells(const SORTCOLUMN& d) { return d.FIRSTX != 0 || d.LASTX != 0; }

// A column with cells whose abbreviation is the word and whose cells meet it; -1 for none.
int16_t columnOverWord(int16_t kind, const Word& w) {
  const LISTKIND& k = SORTTABLE[kind];
  for (int16_t c = 0; c < COLUMNROWS(kind); ++c) {
    const SORTCOLUMN& d = k.REGULARCOLUMNS[c];
    if (hasCells(d) && COLUMNHEADER(kind, c) == w.text && d.FIRSTX <= w.last && d.LASTX >= w.first)
      return c;
  }
  return -1;
}

// The column of words[i]: over its cells, or else the n-th column of the page without
// cells that has this abbreviation, where n counts the same words before it left over.
int16_t columnOfWord(int16_t kind, int16_t page, const std::vector<Word>& words, size_t i) {
  const int16_t over = columnOverWord(kind, words[i]);
  if (over >= 0) return over;
  int before = 0;
  for (size_t j = 0; j < i; ++j)
    if (words[j].text == words[i].text && columnOverWord(kind, words[j]) < 0) ++before;
  const LISTKIND& k = SORTTABLE[kind];
  for (int16_t c = 0; c < COLUMNROWS(kind); ++c) {
    const SORTCOLUMN& d = k.REGULARCOLUMNS[c];
    if (!hasCells(d) && d.PAGE == page && COLUMNHEADER(kind, c) == words[i].text && before-- == 0) return c;
  }
  return -1;
}

}  // namespace

int16_t HEADERCOLUMNAT(int16_t kind, int16_t page, int x) {
  const std::vector<Word> words = wordsOf(headerOf(kind, page));
  for (size_t i = 0; i < words.size(); ++i)
    if (x >= words[i].first && x <= words[i].last) {
      const int16_t column = columnOfWord(kind, page, words, i);
      return column < SORTTABLE[kind].COLUMNCOUNT ? column : -1;  // "over all" is never sorted by
    }
  return -1;
}

bool HEADERCELLS(int16_t kind, int16_t page, int16_t column, int* first, int* last) {
  const std::vector<Word> words = wordsOf(headerOf(kind, page));
  for (size_t i = 0; i < words.size(); ++i)
    if (columnOfWord(kind, page, words, i) == column && column >= 0) {
      *first = words[i].first;
      *last = words[i].last;
      return true;
    }
  return false;
}
