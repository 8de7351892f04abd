#include "stats/cell_value.h"

#include <bit>
#include <cstring>
#include <utility>

#include "db/bytes.h"
#include "db/field_text.h"
#include "db/names.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/derived.h"
#include "stats/state.h"
#include "stats/value.h"

// Sums and differences of values wrap to 16 bits below, as the rows print them.

namespace {

const uint8_t* teamRecord(const uint8_t* table, unsigned index) {
  return table ? TEAMRECORD(table, index) : nullptr;
}

bool playoffs() { return (FLAG & FLAGPLAYOFFS) != 0; }

// The length of a stored field of WIDTH bytes: up to its first NUL. Eight bytes at a time
// and without a branch on the text, as the lengths of names differ from row to row: the
// lowest byte of a word that (v - 0x01..01) & ~v & 0x80..80 flags is its first zero byte.
// The bytes past the field's end in its last word count as non-zero.
template <size_t WIDTH>
size_t fieldLength(const uint8_t* field) {
  if constexpr (std::endian::native != std::endian::little) {
    size_t n = 0;
    while (n < WIDTH && field[n]) ++n;
    return n;
  } else {
    size_t n = 0, open = ~size_t{0};  // open: no NUL met yet (all ones), else 0
    for (size_t at = 0; at < WIDTH; at += 8) {
      uint64_t v = ~uint64_t{0};
      std::memcpy(&v, field + at, WIDTH - at < 8 ? WIDTH - at : 8);
      const uint64_t zero = (v - 0x0101010101010101u) & ~v & 0x8080808080808080u;
      const size_t length = static_cast<size_t>(std::countr_zero(zero)) / 8;  // 8 when none
      n += length & open;
      open &= size_t{0} - (length >> 3);
    }
    return n < WIDTH ? n : WIDTH;
  }
}

// A stored field of WIDTH bytes appended at out + n: up to its first NUL; the new length.
// The whole width is copied (one move of a known size; out has the room), the length cut.
template <size_t WIDTH>
size_t appendField(char* out, size_t n, const uint8_t* field) {
  std::memcpy(out + n, field, WIDTH);
  return n + fieldLength<WIDTH>(field);
}
static_assert(PLAYERNAMECAPACITY <= COLUMNTEXTCAPACITY && TEAMNAMECHARACTERS <= COLUMNTEXTCAPACITY &&
              TEAMCODESIZE <= COLUMNTEXTCAPACITY);

// Decimals of the derived values that the rows print as scaled integers; the goalies'
// stored average (hundredths) and save percentage (thousandths) are recognised by their
// regular-season offsets, which the column keeps in both tables.
int decimalsOf(int16_t kind, int16_t column) {
  const SORTCOLUMN& d = SORTTABLE[kind].REGULARCOLUMNS[column];
  switch (d.OFFSET) {
    case CALCSHOOTINGPCT:
    case CALCPENALTYKILLPCT:
    case CALCPOWERPLAYPCT:
    case CALCPIMAVERAGE:
      return 1;
    default:
      break;
  }
  if (kind == KINDGOALIES && d.SOURCE == SOURCESEASON) {
    if (d.OFFSET == GOALSAGAINSTAVERAGE) return 2;
    if (d.OFFSET == SAVEPERCENTAGE) return 3;
  }
  return 0;
}

// The hand columns ("shoots", "glove hand") are the attribute byte 0, shown as a letter.
bool isHand(const SORTCOLUMN& d) { return d.SOURCE == SOURCEATT && d.OFFSET == SHOOTS; }

}  // namespace

int COLUMNDECIMALS(int16_t kind, int16_t column) {
  if (column < 0 || column >= COLUMNROWS(kind)) return 0;
  return decimalsOf(kind, column);
}

bool COLUMNISTEXT(int16_t kind, int16_t column) {
  if (column < 0) return true;  // the extra columns are names and codes
  if (column >= COLUMNROWS(kind)) return false;
  const SORTCOLUMN& d = SORTTABLE[kind].REGULARCOLUMNS[column];
  if (kind == KINDTEAMS) return d.VALUETYPE == TYPETEXT && !ISCOMPUTED(d.OFFSET);
  switch (d.SOURCE) {
    case SOURCEPLAYERTEAM:
    case SOURCENAME:
      return true;
    case SOURCEKEY:
      return d.OFFSET == POSITION;
    case SOURCEATT:
      return isHand(d);
    default:
      return false;
  }
}

TEXTREADER TEXTREADERFOR(int16_t kind, int16_t column) {
  TEXTREADER r;
  switch (column) {
    case FIRSTNAMECOLUMN: r.how = TEXTREADER::FIRSTNAME; return r;
    case LASTNAMECOLUMN: r.how = TEXTREADER::LASTNAME; return r;
    case TEAMCODECOLUMN: r.how = TEXTREADER::TEAMCODE; return r;
    default: break;
  }
  if (kind < 0 || kind > 2 || !COLUMNISTEXT(kind, column)) return r;
  // The team's one text column is its long name.
  if (kind == KINDTEAMS) return r.how = TEXTREADER::TEAMNAME, r;
  switch (SORTTABLE[kind].COLUMNS[column].SOURCE) {
    case SOURCEPLAYERTEAM: r.how = TEXTREADER::PLAYERTEAM; break;  // one column, its code
    case SOURCENAME: r.how = TEXTREADER::NAME; break;
    case SOURCEKEY: r.how = TEXTREADER::POSITION; break;
    case SOURCEATT: r.how = TEXTREADER::HAND; break;
    default: break;
  }
  return r;
}

size_t READTEXT(const TEXTREADER& r, const LISTENTRY& entry, char* out) {
  using R = TEXTREADER;
  const uint8_t* key = KEYTABLE + entry.RECORD;
  switch (r.how) {
    case R::FIRSTNAME: return appendField<NAMEFIELDSIZE>(out, 0, key + FIRSTNAME);
    case R::LASTNAME: return appendField<NAMEFIELDSIZE>(out, 0, key + LASTNAME);
    case R::NAME: return PLAYERNAMEINTO(entry.RECORD, out);
    case R::PLAYERTEAM: return appendField<TEAMCODESIZE>(out, 0, TEAMRECORD(TEAMTABLE, key[PLAYERTEAM]) + TEAMCODE);
    case R::TEAMCODE: return appendField<TEAMCODESIZE>(out, 0, TEAMRECORD(TEAMTABLE, entry.RECORD) + TEAMCODE);
    case R::TEAMNAME:
      return appendField<TEAMNAMECHARACTERS>(out, 0, TEAMRECORD(TEAMTABLE, entry.RECORD) + LONGNAME);
    case R::POSITION: return appendField<1>(out, 0, key + POSITION);
    case R::HAND: out[0] = ATTTABLE[GETU16(key, ATTOFFSET)] == 0 ? 'R' : 'L'; return 1;
    case R::NONE: break;
  }
  return 0;
}

namespace {

// Whether any of the WIDTH bytes at field, past a NUL too, is c in either case (fold: the
// 0x20 bits, for a lower-case letter; spread: c in every byte). A word v holds one exactly
// when x = (v | fold) ^ spread has a zero byte, and (x - 0x01..01) & ~x & 0x80..80 is then
// non-zero (only which byte it flags may be wrong). The last word may overlap the one before.
template <size_t WIDTH, size_t AT>
[[gnu::always_inline]] inline uint64_t wordHits(const uint8_t* field, uint64_t fold, uint64_t spread) {
  constexpr uint64_t ones = 0x0101010101010101u;
  constexpr size_t from = WIDTH < 8 ? 0 : AT + 8 <= WIDTH ? AT : WIDTH - 8;
  uint64_t v = spread ^ ~uint64_t{0};  // a short field's missing bytes are never c
  std::memcpy(&v, field + from, WIDTH < 8 ? WIDTH : 8);
  const uint64_t x = (v | fold) ^ spread;
  return (x - ones) & ~x & (0x80 * ones);
}

// Unrolled whatever the optimisation level: the words are few and known.
template <size_t WIDTH, size_t... WORD>
bool fieldMayHold(const uint8_t* field, uint64_t fold, uint64_t spread, std::index_sequence<WORD...>) {
  return (wordHits<WIDTH, 8 * WORD>(field, fold, spread) | ...) != 0;
}
template <size_t WIDTH>
bool fieldMayHold(const uint8_t* field, uint64_t fold, uint64_t spread) {
  return fieldMayHold<WIDTH>(field, fold, spread, std::make_index_sequence<(WIDTH + 7) / 8>{});
}

}  // namespace

bool TEXTMAYHOLD(const TEXTREADER& r, const LISTENTRY& entry, uint8_t c) {
  using R = TEXTREADER;
  if (c == 0 || c == ' ' || c >= 0x80) return true;  // NUL ends the fields; a blank joins the name
  const uint64_t ones = 0x0101010101010101u;
  const uint64_t fold = c >= 'a' && c <= 'z' ? 0x20 * ones : 0;
  const uint64_t spread = c * ones;
  const uint8_t* key = KEYTABLE + entry.RECORD;
  switch (r.how) {
    case R::FIRSTNAME: return fieldMayHold<NAMEFIELDSIZE>(key + FIRSTNAME, fold, spread);
    case R::LASTNAME: return fieldMayHold<NAMEFIELDSIZE>(key + LASTNAME, fold, spread);
    case R::NAME:
      // The two fields lie side by side: one scan over both.
      static_assert(LASTNAME == FIRSTNAME + NAMEFIELDSIZE);
      return fieldMayHold<2 * NAMEFIELDSIZE>(key + FIRSTNAME, fold, spread);
    case R::PLAYERTEAM:
      return fieldMayHold<TEAMCODESIZE>(TEAMRECORD(TEAMTABLE, key[PLAYERTEAM]) + TEAMCODE, fold, spread);
    case R::TEAMCODE: return fieldMayHold<TEAMCODESIZE>(TEAMRECORD(TEAMTABLE, entry.RECORD) + TEAMCODE, fold, spread);
    case R::TEAMNAME:
      return fieldMayHold<TEAMNAMECHARACTERS>(TEAMRECORD(TEAMTABLE, entry.RECORD) + LONGNAME, fold, spread);
    case R::POSITION:
    case R::HAND:  // a letter made, not stored
    case R::NONE: break;
  }
  return true;
}

void COLUMNTEXT(int16_t kind, int16_t column, const LISTENTRY& entry, std::string* out) {
  char text[COLUMNTEXTCAPACITY];
  out->assign(text, READTEXT(TEXTREADERFOR(kind, column), entry, text));
}

NUMBERREADER NUMBERREADERFOR(int16_t kind, int16_t column) {
  NUMBERREADER r;
  if (kind < 0 || kind > 2 || COLUMNISTEXT(kind, column) || column >= COLUMNROWS(kind)) return r;
  const SORTCOLUMN& d = SORTTABLE[kind].COLUMNS[column];
  r.offset = d.OFFSET;
  r.decimals = decimalsOf(kind, column);
  if (kind == KINDTEAMS) {
    // Statistics of the shown block; ratings (not differenced) always as stored.
    r.block = playoffs() ? TEAMPLAYOFFS : 0;
    r.differenced = d.DIFFERENCED == 1;
    if (d.OFFSET == CALCTEAMPOINTS) r.how = NUMBERREADER::TEAMPOINTS;
    else if (ISCOMPUTED(d.OFFSET)) r.how = NUMBERREADER::TEAMCOMPUTED;
    else r.how = d.VALUETYPE == TYPEWORD ? NUMBERREADER::TEAMWORD : NUMBERREADER::TEAMBYTE;
    return r;
  }
  r.block = playoffs() ? (kind == KINDGOALIES ? GOALIEPLAYOFFS : SKATERPLAYOFFS) : 0;
  switch (d.SOURCE) {
    case SOURCEKEY: r.how = NUMBERREADER::KEYBYTE, r.decimals = 0; break;
    case SOURCEATT: r.how = NUMBERREADER::RATING, r.decimals = 0; break;
    case SOURCESEASON:
      if (d.OFFSET == CALCSHOOTINGPCT) r.how = NUMBERREADER::SHOOTINGPCT, r.decimals = 1;
      // The skater row adds goals and assists itself rather than showing the stored word.
      else if (kind == KINDPLAYERS && SORTTABLE[kind].REGULARCOLUMNS[column].OFFSET == POINTS)
        r.how = NUMBERREADER::SKATERPOINTS, r.decimals = 0;
      else r.how = NUMBERREADER::SEASONWORD;
      break;
    default: r.decimals = 0; break;
  }
  return r;
}

int READNUMBER(const NUMBERREADER& r, const LISTENTRY& e) {
  using R = NUMBERREADER;
  if (r.how >= R::TEAMPOINTS) {
    const uint8_t* team = teamRecord(TEAMTABLE, e.RECORD);
    const uint8_t* old = teamRecord(OLDTEAMTABLE, e.RECORD);
    const uint8_t* b = team + r.block;
    const uint8_t* ob = old ? old + r.block : nullptr;
    const uint8_t* from = r.differenced ? old : nullptr;
    switch (r.how) {
      case R::TEAMPOINTS: return TEAMPOINTS(BYTEI(b, ob, TEAMWINS), BYTEI(b, ob, TEAMTIES));
      case R::TEAMCOMPUTED: return COMPUTEDVALUE(r.offset, b, ob);
      case R::TEAMWORD: return WORDI(team, from, r.offset);
      default: return BYTEI(team, from, r.offset);
    }
  }
  const uint8_t* key = KEYTABLE + e.RECORD;
  if (r.how == R::KEYBYTE) return key[static_cast<uint16_t>(r.offset)];
  if (r.how == R::RATING) return RATING(static_cast<int16_t>(GETU16(key, ATTOFFSET) + r.offset));
  if (r.how == R::ZERO) return 0;
  const uint16_t seasonOffset = GETU16(key, SEASONOFFSET);
  const uint8_t* season = SEASONTABLE + seasonOffset;
  const uint8_t* old = OLDSEASONTABLE ? OLDSEASONTABLE + seasonOffset : nullptr;
  switch (r.how) {
    case R::SHOOTINGPCT:
      return COMPUTEDVALUE(CALCSHOOTINGPCT, season + r.block, old ? old + r.block : nullptr);
    case R::SKATERPOINTS:
      return SKATERPOINTS(WORDI(season, old, static_cast<int16_t>(GOALS + r.block)),
                          WORDI(season, old, static_cast<int16_t>(ASSISTS + r.block)));
    default:
      return WORDI(season, old, r.offset);
  }
}

CellValue COLUMNVALUE(int16_t kind, int16_t column, const LISTENTRY& entry) {
  CellValue v;
  if (COLUMNISTEXT(kind, column)) {
    v.isText = true;
    COLUMNTEXT(kind, column, entry, &v.text);
    return v;
  }
  const NUMBERREADER r = NUMBERREADERFOR(kind, column);
  v.number = READNUMBER(r, entry);
  v.decimals = r.decimals;
  return v;
}

std::vector<int16_t> EXTRACOLUMNS(int16_t kind) {
  if (kind == KINDTEAMS) return {TEAMCODECOLUMN};
  return {FIRSTNAMECOLUMN, LASTNAMECOLUMN};
}

const char* EXTRACOLUMNNAME(int16_t column) {
  switch (column) {
    case FIRSTNAMECOLUMN: return "first_name";
    case LASTNAMECOLUMN: return "last_name";
    case TEAMCODECOLUMN: return "team";
    default: return "?";
  }
}
