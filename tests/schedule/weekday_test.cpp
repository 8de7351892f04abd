/*
 * Checks GETWEEKDAY, which returns 0 for Monday up to 6 for Sunday and also sets February's length
 * in the global MONTHLEN for the year asked about. Fixed dates come first, then the month table,
 * then a day-by-day comparison with std::chrono. MONTHLEN reflects the latest call, so it has to
 * be read before the next one.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "schedule/calendar.h"

namespace {

struct WeekdayCase {
  int16_t day, month, year, weekday;
};

TEST(Weekday, WorkedValues) {
  const WeekdayCase cases[] = {
      {1, 10, 1992, 3},   // Thursday
      {15, 2, 1993, 0},   // Monday
      {1, 1, 1993, 4},    // Friday
      {31, 12, 1992, 3},  // Thursday
  };
  for (const auto& c : cases)
    EXPECT_EQ(GETWEEKDAY(c.day, c.month, c.year), c.weekday)
        << c.day << "." << c.month << "." << c.year;
}

TEST(Weekday, SetsFebruaryForTheYearAskedAbout) {
  // 1900 and 2100 divide by 100 but not by 400, so they have 28 days; 2000 has 29. The order goes
  // from 29 to 28 and back, so a February that is set but not restored fails.
  const struct {
    int16_t year, february;
  } cases[] = {{1992, 29}, {2000, 29}, {1900, 28}, {1993, 28}, {2100, 28}, {1996, 29}};
  const int16_t others[] = {31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (const auto& c : cases) {
    GETWEEKDAY(10, 6, c.year);  // any date of the year sets it, not only one in February
    EXPECT_EQ(MONTHLEN[1], c.february) << c.year;
    for (int m = 0; m < 12; ++m) {
      if (m == 1) continue;
      EXPECT_EQ(MONTHLEN[m], others[m]) << "month " << m + 1;
    }
  }
}

TEST(Weekday, AgreesWithTheGregorianCalendarFrom1900To2100) {
  using namespace std::chrono;
  const sys_days first{year{1900} / March / 1}, last{year{2100} / February / 28};
  int mismatches = 0;
  for (sys_days d = first; d <= last; d += days{1}) {
    const year_month_day ymd{d};
    const int16_t expected = static_cast<int16_t>(weekday{d}.iso_encoding() - 1);
    const int16_t got = GETWEEKDAY(static_cast<int16_t>(static_cast<unsigned>(ymd.day())),
                                   static_cast<int16_t>(static_cast<unsigned>(ymd.month())),
                                   static_cast<int16_t>(static_cast<int>(ymd.year())));
    // The count rises only on a mismatch, and just the first five are printed; the total still
    // fails the test below.
    if (got != expected && ++mismatches <= 5)
      ADD_FAILURE() << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month())
                    << "-" << static_cast<unsigned>(ymd.day()) << ": " << got << " instead of "
                    << expected;
    const int16_t february = ymd.year().is_leap() ? 29 : 28;
    if (MONTHLEN[1] != february && ++mismatches <= 5)
      ADD_FAILURE() << "February of " << static_cast<int>(ymd.year()) << " has " << MONTHLEN[1];
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
