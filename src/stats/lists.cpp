#include "stats/lists.h"

#include <algorithm>
#include <vector>

#include "db/bytes.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/derived.h"
#include "stats/filter.h"
#include "stats/state.h"
#include "stats/value.h"

LISTENTRY PLAYERITABLE[PLAYERITABLESIZE];
int16_t PLAYERLISTLINES = 0;
LISTENTRY TEAMITABLE[TEAMITABLESIZE];
int16_t TEAMLISTLINES = 0;

namespace {

constexpr int TEXTCOMPARE = 20;  // texts compare over at most this many bytes

// Unsigned byte comparison up to the first NUL or 20 bytes.
int compareText(const uint8_t* a, const uint8_t* b) {
  for (int i = 0; i < TEXTCOMPARE; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a[i] == 0) return 0;
  }
  return 0;
}

// A text comparison result in the direction of SORTMODE.
int directed(int c) {
  if (c == 0) return 0;
  if (SORTMODE == 1) return c;
  return c < 0 ? 1 : -1;
}

const uint8_t* keyRecord(uint16_t offset) { return KEYTABLE + offset; }

const SORTCOLUMN* shownColumns() {
  if (SORTCNT < 0 || SORTCNT > 2) return nullptr;
  return SORTTABLE[SORTCNT].COLUMNS;
}

// The descriptor of the sort column, or null when SORTTYPE names no row of the table.
const SORTCOLUMN* sortColumn() {
  const SORTCOLUMN* columns = shownColumns();
  if (!columns || SORTTYPE < 0 || SORTTYPE >= COLUMNROWS(SORTCNT)) return nullptr;
  return &columns[SORTTYPE];
}

// The current and the old record of an entry for a source; old is null where the source
// has no snapshot (or none is loaded).
struct Records {
  const uint8_t* current = nullptr;
  const uint8_t* old = nullptr;
};

Records locate(const LISTENTRY& e, int16_t source) {
  Records r;
  switch (source) {
    case SOURCEKEY:
      r.current = r.old = keyRecord(e.RECORD);
      break;
    case SOURCEATT:
      r.current = r.old = ATTTABLE + GETU16(keyRecord(e.RECORD), ATTOFFSET);
      break;
    case SOURCESEASON: {
      const uint16_t at = GETU16(keyRecord(e.RECORD), SEASONOFFSET);
      r.current = SEASONTABLE + at;
      r.old = OLDSEASONTABLE ? OLDSEASONTABLE + at : nullptr;
      break;
    }
    case SOURCEPLAYERTEAM: {
      const unsigned team = keyRecord(e.RECORD)[PLAYERTEAM];
      r.current = TEAMRECORD(TEAMTABLE, team);
      r.old = OLDTEAMTABLE ? TEAMRECORD(OLDTEAMTABLE, team) : nullptr;
      break;
    }
    case SOURCETEAM:
      r.current = TEAMRECORD(TEAMTABLE, e.RECORD);
      r.old = OLDTEAMTABLE ? TEAMRECORD(OLDTEAMTABLE, e.RECORD) : nullptr;
      break;
    default:
      break;
  }
  return r;
}

// The sort key of one record for a stored numeric column (before the Changes difference).
int16_t storedKey(const uint8_t* record, const SORTCOLUMN& d) {
  if (d.VALUETYPE == TYPEWORD) return GETI16(record, d.OFFSET);
  return record[static_cast<uint16_t>(d.OFFSET)];
}

// The statistics block of a record that the computed columns read: computed columns belong
// to skaters and teams, whose play-off blocks both lie 18 on.
const uint8_t* computedBlock(const uint8_t* record) {
  static_assert(SKATERPLAYOFFS == TEAMPLAYOFFS);
  if (!record) return nullptr;
  return record + ((FLAG & FLAGPLAYOFFS) ? TEAMPLAYOFFS : 0);
}

bool isComputed(const SORTCOLUMN& d) { return ISCOMPUTED(d.OFFSET); }

bool sortsByValue(const SORTCOLUMN& d) {
  return d.SOURCE >= SOURCEKEY && d.SOURCE <= SOURCETEAM;
}

// The key of an entry in the sort column, after the Changes difference.
int16_t entryKey(const LISTENTRY& e, const SORTCOLUMN& d) {
  const Records r = locate(e, d.SOURCE);
  if (isComputed(d))
    return COMPUTEDVALUE(d.OFFSET, computedBlock(r.current),
                         d.DIFFERENCED == 1 ? computedBlock(r.old) : nullptr);
  // The skaters' points column shows goals + assists (the row adds them; the stored word of
  // a snapshot may disagree), so it sorts by that sum too.
  if (SORTCNT == KINDPLAYERS && d.SOURCE == SOURCESEASON &&
      (d.OFFSET == POINTS || d.OFFSET == POINTS + SKATERPLAYOFFS)) {
    const int16_t block = static_cast<int16_t>(d.OFFSET - POINTS);
    const uint8_t* old = d.DIFFERENCED == 1 ? r.old : nullptr;
    return SKATERPOINTS(WORDI(r.current, old, static_cast<int16_t>(GOALS + block)),
                        WORDI(r.current, old, static_cast<int16_t>(ASSISTS + block)));
  }
  int16_t key = storedKey(r.current, d);
  if (d.DIFFERENCED == 1 && CHANGESON(r.old))
    key = static_cast<int16_t>(key - storedKey(r.old, d));
  return key;
}

int compareKeys(int16_t a, int16_t b) {
  if (a == b) return 0;
  if (SORTMODE == 0) return a < b ? 1 : -1;
  return a < b ? -1 : 1;
}

// The walk over key.db: every whole record up to the first whose team and jersey bytes
// are both 0.
template <typename Visit>
void walkKeyRecords(Visit visit) {
  const uint32_t length = TABLELENGTH(KEYTABLE);
  for (uint32_t at = 0; at + KEYRECORDSIZE <= length; at += KEYRECORDSIZE) {
    const uint8_t* k = KEYTABLE + at;
    if (k[PLAYERTEAM] == 0 && k[JERSEYNUMBER] == 0) break;
    visit(static_cast<uint16_t>(at), k);
  }
}

// The fast sort: each entry's column key and the first bytes of its name (or of its text
// column) are packed once into one 64-bit word, so that nearly every comparison is one
// integer comparison; only entries equal in that word compare their whole texts. Ties are
// kept in the walk's order, so the result is the order of a stable sort by name followed
// by a stable sort by column.
struct SortItem {
  uint64_t order;  // key (biased) and 6 name bytes, or 8 text bytes; inverted when descending
  uint16_t index;  // position in the walk
  LISTENTRY entry;
};

// The first n bytes of a text, most significant first, zero from its NUL on: comparing two
// such words compares the texts' first n bytes.
uint64_t textPrefix(const uint8_t* text, int n) {
  uint64_t word = 0;
  int i = 0;
  for (; i < n && text[i]; ++i) word = (word << 8) | text[i];
  if (i == 0) return 0;  // an empty text: a shift by all 64 bits would be undefined
  return word << (8 * (n - i));
}

void sortEntries(LISTENTRY* entries, int count, bool teams) {
  if (count <= 0) return;
  const SORTCOLUMN* d = sortColumn();
  const bool byValue = d && sortsByValue(*d);
  const bool byText = byValue && d->VALUETYPE == TYPETEXT && !isComputed(*d);
  const bool ascending = SORTMODE == 1;

  auto nameOf = [teams](const LISTENTRY& e) {
    return teams ? TEAMRECORD(TEAMTABLE, e.RECORD) + LONGNAME : keyRecord(e.RECORD) + LASTNAME;
  };
  auto textOf = [d](const LISTENTRY& e) { return locate(e, d->SOURCE).current + d->OFFSET; };

  static std::vector<SortItem> items;  // kept between rebuilds: no allocation per sort
  items.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    SortItem& it = items[static_cast<size_t>(i)];
    it.entry = entries[i];
    it.index = static_cast<uint16_t>(i);
    if (byText) {
      it.order = textPrefix(textOf(it.entry), 8);
    } else {
      const int16_t key = byValue ? entryKey(it.entry, *d) : 0;
      const uint64_t biased = static_cast<uint16_t>(key) ^ 0x8000u;  // signed order as unsigned
      it.order = (biased << 48) | textPrefix(nameOf(it.entry), 6);
    }
    if (!ascending) it.order = ~it.order;
  }

  // Entries equal in their packed word: the whole texts decide, then the walk's order.
  auto tied = [&](const SortItem& a, const SortItem& b) {
    int c = byText ? compareText(textOf(a.entry), textOf(b.entry)) : 0;
    if (c == 0) c = compareText(nameOf(a.entry), nameOf(b.entry));
    if (c == 0 && !teams)
      c = compareText(keyRecord(a.entry.RECORD) + FIRSTNAME, keyRecord(b.entry.RECORD) + FIRSTNAME);
    if (c != 0) return ascending ? c < 0 : c > 0;
    return a.index < b.index;
  };
  std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
    if (a.order != b.order) return a.order < b.order;
    return tied(a, b);
  });
  for (int i = 0; i < count; ++i) entries[i] = items[static_cast<size_t>(i)].entry;
}

void renumber(LISTENTRY* entries, int count) {
  for (int i = 0; i < count; ++i) entries[i].LINENUMBER = static_cast<int16_t>(i + 1);
}

}  // namespace

int SORTFUNC1(const LISTENTRY* a, const LISTENTRY* b) {
  const uint8_t* ka = keyRecord(a->RECORD);
  const uint8_t* kb = keyRecord(b->RECORD);
  int c = compareText(ka + LASTNAME, kb + LASTNAME);
  if (c == 0) c = compareText(ka + FIRSTNAME, kb + FIRSTNAME);
  return directed(c);
}

int SORTFUNC3(const LISTENTRY* a, const LISTENTRY* b) {
  return directed(compareText(TEAMRECORD(TEAMTABLE, a->RECORD) + LONGNAME,
                              TEAMRECORD(TEAMTABLE, b->RECORD) + LONGNAME));
}

int SORTFUNC2(const LISTENTRY* a, const LISTENTRY* b) {
  const SORTCOLUMN* d = sortColumn();
  if (!d || !sortsByValue(*d)) return 0;
  if (d->VALUETYPE == TYPETEXT && !isComputed(*d))
    return directed(compareText(locate(*a, d->SOURCE).current + d->OFFSET,
                                locate(*b, d->SOURCE).current + d->OFFSET));
  return compareKeys(entryKey(*a, *d), entryKey(*b, *d));
}

void MAKETEAMLIST() {
  const int count = std::clamp<int>(MAXTEAMS, 0, TEAMITABLESIZE - 1);
  for (int n = 0; n < count; ++n)
    TEAMITABLE[n] = {static_cast<uint16_t>(n), static_cast<int16_t>(n + 1)};
  TEAMITABLE[count].RECORD = LISTEND;
  TEAMLISTLINES = static_cast<int16_t>(count);
  std::stable_sort(TEAMITABLE, TEAMITABLE + count, [](const LISTENTRY& a, const LISTENTRY& b) {
    return SORTFUNC3(&a, &b) < 0;
  });
  renumber(TEAMITABLE, count);
}

void PREPARELISTS() {
  RESETLISTSTATE();
  RESETSORTTABLE();
  SORTCNT = KINDPLAYERS;
  SORTTYPE = SORTTABLE[KINDPLAYERS].SAVEDSORTTYPE;
  PLAYERCURSORX = SORTTABLE[KINDPLAYERS].SAVEDCURSORX;
  SORTMODE = 1;
  MAKETEAMLIST();
  TEAM = TEAMLISTLINES > 0 ? static_cast<int16_t>(TEAMITABLE[0].RECORD) : 0;
  TEAMCNT = 0;
}

void MAKEPLAYERLIST(int16_t bothKinds) {
  if (SORTCNT >= 0 && SORTCNT <= 2) {
    const int16_t page = COLUMNCNT;
    if (page < 0 || page > 2 || SORTTABLE[SORTCNT].CHANGESALLOWED[page] == 0)
      FLAG = static_cast<uint16_t>(FLAG & ~FLAGCHANGES);
  }
  PLAYERCURSORY = 0;
  PLAYERFIRSTLINE = 0;
  int count = 0;

  // The list filter, for the lists the browser shows; the line editor's list of both kinds
  // is the whole team whatever the filter. The walk's entries wait at the end of the table
  // and the filter keeps those that pass, once the table is full and at the end, so that
  // the table's limit counts passing entries only.
  const bool filtered = !bothKinds && LISTFILTERON() && LISTFILTERERROR(SORTCNT).empty();
  int kept = 0;  // [0, kept) passed; [kept, count) wait for the filter
  auto filter = [&]() {
    if (filtered) count = kept + LISTFILTERKEEP(SORTCNT, PLAYERITABLE + kept, count - kept);
    kept = count;
  };
  if (SORTCNT == KINDTEAMS) {
    const int teams = std::clamp<int>(MAXTEAMS, 0, PLAYERITABLESIZE - 1);
    for (int n = 0; n < teams; ++n) {
      PLAYERITABLE[count] = {static_cast<uint16_t>(n), static_cast<int16_t>(count + 1)};
      ++count;
    }
  } else if (KEYTABLE) {
    const bool all = (FLAG & FLAGALL) != 0;
    const bool goalies = SORTCNT == KINDGOALIES;
    walkKeyRecords([&](uint16_t at, const uint8_t* k) {
      if (count >= PLAYERITABLESIZE - 1) filter();
      if (count >= PLAYERITABLESIZE - 1) return;
      if (!all && k[PLAYERTEAM] != TEAM) return;
      if (k[PLAYERTEAM] >= TEAMLISTLINES) return;
      const bool goalie = k[POSITION] == GOALIELETTER;
      if (!bothKinds && goalie != goalies) return;
      PLAYERITABLE[count] = {at, static_cast<int16_t>(count + 1)};
      ++count;
    });
  }
  filter();
  PLAYERITABLE[count].RECORD = LISTEND;
  PLAYERITABLE[count].LINENUMBER = static_cast<int16_t>(LISTEND);
  PLAYERLISTLINES = static_cast<int16_t>(count);
  sortEntries(PLAYERITABLE, count, SORTCNT == KINDTEAMS);
  renumber(PLAYERITABLE, count);
}

const LISTENTRY* CURSORENTRY() {
  const int n = PLAYERFIRSTLINE + PLAYERCURSORY;
  if (n < 0 || n >= PLAYERLISTLINES) return nullptr;
  return &PLAYERITABLE[n];
}
