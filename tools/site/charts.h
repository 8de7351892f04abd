#pragma once
// Charts of the site as inline SVG, drawn here: no script, no library, no external file.
// The geometry is in small pure functions so that it can be checked without a league.
#include <cstdint>
#include <string>
#include <vector>

namespace rinksite {

// The length of a bar for value on a scale from 0 to maximum drawn over width: 0 for a
// value at or below 0 and for a maximum at or below 0 (no division by zero), width for a
// value at or above maximum.
double barLength(int value, int maximum, double width);

// A linear scale over the values low..high, which always include 0, drawn over width.
struct Axis {
  int low = 0, high = 0;
  double width = 0;
  // The position of value (clamped to low..high); every value is at 0 when low == high.
  double at(int value) const;
};
// The axis for values from minimum to maximum: widened to take in 0, so that a bar always
// starts at the zero line and a negative value lies to its left.
Axis axisFor(int minimum, int maximum, double width);

// A bar from the zero line to value: its left edge and its width (never negative).
struct Span {
  double x = 0, width = 0;
};
Span barFromZero(const Axis& axis, int value);

// One team of the standings chart; name is already escaped HTML text.
struct StandingsBar {
  std::string name;
  int points = 0;
  int goalDifference = 0;
};
// The standings chart of index.html as a <figure>: one row per team in the order given,
// a bar of its points and a small bar of its goal difference about a zero line, with a
// <title>, a <desc> holding every number and a <figcaption>.
std::string standingsChart(const std::vector<StandingsBar>& teams);

// The ratings of team record `team` (the teams list's ratings page) beside the league's
// average of each over every team, as a <figure> with <title>, <desc> and <figcaption>.
// The average is rounded to one decimal, halves away from zero. Reads the loaded league.
std::string teamRatingsChart(int16_t team);

}  // namespace rinksite
