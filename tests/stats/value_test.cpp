// Value access and the derived statistics: typed reads with the Changes difference, the
// per-mille ratio and the per-game average.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "db/tables.h"
#include "stats/derived.h"
#include "stats/state.h"
#include "stats/value.h"

namespace {

// One expression and its result. compute runs only in the loop at the end of the test, so whatever
// it captures by reference and ATTTABLE must last until then.
struct ValueCase {
  const char* what;
  std::function<int()> compute;
  int expected;
};

// A record with the given bytes; old records and ATTTABLE are set up by each case.
std::vector<uint8_t> bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> v;
  for (int x : values) v.push_back(static_cast<uint8_t>(x));
  // Pads with zeros to 64 bytes, so words behind the given ones can be read and are 0.
  v.resize(64, 0);
  return v;
}

// Words at 0 (numerator) and 2 (denominator).
std::vector<uint8_t> ratio(int16_t n, int16_t d) {
  auto v = bytes({});
  PUTWORDI(v.data(), 0, n);
  PUTWORDI(v.data(), 2, d);
  return v;
}

// Runs f with the Changes bit set or cleared and puts FLAG back afterwards. Other bits stay as
// they are, so cases do not influence each other.
int withChanges(bool on, const std::function<int()>& f) {
  const uint16_t saved = FLAG;
  FLAG = on ? static_cast<uint16_t>(FLAG | FLAGCHANGES) : static_cast<uint16_t>(FLAG & ~FLAGCHANGES);
  const int r = f();
  FLAG = saved;
  return r;
}

// Changes mode needs both the flag and an old record; if either is missing the plain value comes
// back. The cases cover both halves of that rule, then the limits of each type.
TEST(ValueAccess, EdgeCases) {
  FLAG = 0;
  // A rating is 25 + 5 * byte: 15 gives 100, 194 gives 995 and 255 gives 1300.
  std::vector<uint8_t> att(300, 0);
  att[0] = 0;
  att[1] = 15;
  att[2] = 194;
  att[3] = 255;
  att.resize(40001, 0);
  // Offset 40000 becomes negative as int16_t. It has to be taken as unsigned to reach this byte,
  // 25 + 5 * 7 = 60, instead of memory in front of the table.
  att[40000] = 7;
  ATTTABLE = NEWTABLE(att);
  ASSERT_NE(ATTTABLE, nullptr);

  // As a word this is -1, as single bytes 255 each: words are signed, bytes are not.
  const auto ffff = bytes({0xFF, 0xFF});
  const auto tenk = bytes({0x10, 0x27});
  // The word is -32768, so taking 1 away leaves 16 bits and wraps to 32767. Byte differences do
  // not wrap: 16 - 255 stays -239.
  const auto cur = bytes({0x00, 0x80, 3});   // word 0x8000, byte 3 at offset 2
  const auto old = bytes({0x01, 0x00, 5});   // word 1, byte 5
  // The zero denominator counts as ratio 0, which inverted is 1000 - 0. In Changes mode the
  // inversion is dropped, so 1/3 against 1/4 gives 333 - 250 = 83 either way, and 0/0 against 0/0
  // gives 0 and not 1000.
  const auto oneOfThree = ratio(1, 3), oneOfFour = ratio(1, 4), zero = ratio(0, 0);
  // 32000 * 1000 = 32000000 does not fit in 16 bits; the low word, 18432, is what remains.
  const auto oneOfTwo = ratio(1, 2), threeOfEight = ratio(3, 8), oneOfOne = ratio(1, 1),
             zeroOfOne = ratio(0, 1), big = ratio(32000, 1);

  const std::vector<ValueCase> cases = {
      {"WORDI FF FF", [&] { return WORDI(ffff.data(), nullptr, 0); }, -1},
      {"WORDI 10 27", [&] { return WORDI(tenk.data(), nullptr, 0); }, 10000},
      {"WORDI old given, Changes clear",
       [&] { return withChanges(false, [&] { return WORDI(tenk.data(), ffff.data(), 0); }); }, 10000},
      {"WORDI Changes on, old null",
       [&] { return withChanges(true, [&] { return WORDI(tenk.data(), nullptr, 0); }); }, 10000},
      {"WORDI Changes: 10000 - (-1)",
       [&] { return withChanges(true, [&] { return WORDI(tenk.data(), ffff.data(), 0); }); }, 10001},
      {"WORDI Changes wraps: 0x8000 - 1",
       [&] { return withChanges(true, [&] { return WORDI(cur.data(), old.data(), 0); }); }, 32767},
      {"WORDI offset -2 reads in front of the pointer",
       [&] { return WORDI(tenk.data() + 2, nullptr, -2); }, 10000},
      {"BYTEI plain", [&] { return BYTEI(cur.data(), old.data(), 2); }, 3},
      {"BYTEI Changes 3 - 5 is a fall of 2",
       [&] { return withChanges(true, [&] { return BYTEI(cur.data(), old.data(), 2); }); }, -2},
      {"BYTEI Changes 5 - 3 is a rise of 2",
       [&] { return withChanges(true, [&] { return BYTEI(old.data(), cur.data(), 2); }); }, 2},
      {"BYTEI Changes 255 - 128",
       [&] { return withChanges(true, [&] { return BYTEI(ffff.data(), cur.data(), 1); }); }, 127},
      {"BYTEI Changes 16 - 255",
       [&] { return withChanges(true, [&] { return BYTEI(tenk.data(), ffff.data(), 0); }); }, -239},
      {"BYTEI plain 255", [&] { return BYTEI(ffff.data(), nullptr, 0); }, 255},
      {"RATING byte 0", [] { return RATING(0); }, 25},
      {"RATING byte 15", [] { return RATING(1); }, 100},
      {"RATING byte 194", [] { return RATING(2); }, 995},
      {"RATING byte 255", [] { return RATING(3); }, 1300},
      {"RATING offset above 32767 reads forward",
       [] { return RATING(static_cast<int16_t>(40000)); }, 60},
      {"R(1,3) rounds to 333", [&] { return PERCENT(oneOfThree.data(), nullptr, 2, 0, 0); }, 333},
      {"R(1,1) is 1000", [&] { return PERCENT(oneOfOne.data(), nullptr, 2, 0, 0); }, 1000},
      {"R(0,1) is 0", [&] { return PERCENT(zeroOfOne.data(), nullptr, 2, 0, 0); }, 0},
      {"R(1,2) is 500", [&] { return PERCENT(oneOfTwo.data(), nullptr, 2, 0, 0); }, 500},
      {"R(3,8) is 375", [&] { return PERCENT(threeOfEight.data(), nullptr, 2, 0, 0); }, 375},
      {"R(32000,1) cut to 16 bits", [&] { return PERCENT(big.data(), nullptr, 2, 0, 0); },
       static_cast<int16_t>(32000000)},
      {"PERCENT3 zero denominator inverted", [&] { return PERCENT3(zero.data(), 2, 0, 1); }, 1000},
      {"PERCENT3 ignores Changes",
       [&] { return withChanges(true, [&] { return PERCENT3(oneOfFour.data(), 2, 0, 1); }); }, 750},
      {"PERCENT zero denominator inverted", [&] { return PERCENT(zero.data(), zero.data(), 2, 0, 1); }, 1000},
      {"PERCENT inverted, Changes, both denominators 0",
       [&] { return withChanges(true, [&] { return PERCENT(zero.data(), zero.data(), 2, 0, 1); }); }, 0},
      {"PERCENT Changes 1/3 against 1/4",
       [&] { return withChanges(true, [&] { return PERCENT(oneOfThree.data(), oneOfFour.data(), 2, 0, 0); }); }, 83},
      {"PERCENT inverted in Changes shows the plain change",
       [&] { return withChanges(true, [&] { return PERCENT(oneOfThree.data(), oneOfFour.data(), 2, 0, 1); }); }, 83},
      {"PERCENT old given but Changes clear",
       [&] { return PERCENT(oneOfThree.data(), oneOfFour.data(), 2, 0, 1); }, 667},
  };
  for (const auto& c : cases) EXPECT_EQ(c.compute(), c.expected) << c.what;
  // Frees the table made above, after the last case has read it.
  RELEASETABLES();
}

// Uses the odd offset 1, so words need no alignment, and checks that the bytes on both sides stay
// 0. 1000 is 0x03E8, low byte first.
TEST(ValueAccess, PutWordStoresLittleEndian) {
  uint8_t record[4] = {};
  PUTWORDI(record, 1, -1);
  EXPECT_EQ(record[1], 0xFF);
  EXPECT_EQ(record[2], 0xFF);
  PUTWORDI(record, 1, 1000);
  EXPECT_EQ(record[1], 0xE8);
  EXPECT_EQ(record[2], 0x03);
  EXPECT_EQ(record[0], 0);
  EXPECT_EQ(record[3], 0);
}

TEST(ValueAccess, Percent2GivesEachRecordItsRatioWithoutChanges) {
  const auto a = ratio(1, 3), b = ratio(1, 4), c = ratio(5, 0), d = ratio(3, 8);
  FLAG = 0;
  // No ratio here is -7, so a result that was never written shows up, the 0 for the zero
  // denominator included.
  int16_t r[4] = {-7, -7, -7, -7};
  withChanges(true, [&] {
    // The numerator offset comes first here, while PERCENT and PERCENT3 take the denominator
    // offset first. Swapped, 1/3 would become 3000.
    PERCENT2(&r[0], &r[1], &r[2], &r[3], a.data(), b.data(), c.data(), d.data(), 0, 2);
    return 0;
  });
  // There are no old records to pass, so Changes has no effect and each result is the plain ratio
  // of its own record.
  EXPECT_EQ(r[0], 333);
  EXPECT_EQ(r[1], 250);
  EXPECT_EQ(r[2], 0);
  EXPECT_EQ(r[3], 375);
}

}  // namespace
