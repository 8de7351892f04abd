/*
 * Carries figures between programs as lines of text and prints them as one table. A figure is
 * written as seven tab-separated fields and read back by the same order, so the writer and the
 * parser must change together. The table derives ratio and verdict from value, limit and target,
 * where zero means that there is no limit or no target.
 */
#include "report.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace bench {

namespace {
constexpr char TAG[] = "figure";

// Keeps about three digits: 0.5 gives 0.50, 12.34 gives 12.3 and 250 gives 250; bytes and KiB are
// shown whole.
std::string number(double v, const std::string& unit) {
  char text[32];
  if (unit == "bytes" || unit == "KiB")
    std::snprintf(text, sizeof text, "%.0f %s", v, unit.c_str());
  else
    std::snprintf(text, sizeof text, v >= 100 ? "%.0f %s" : v >= 10 ? "%.1f %s" : "%.2f %s", v,
                  unit.c_str());
  return text;
}
}  // namespace

std::string serialise(const Figure& f) {
  std::ostringstream out;
  // 17 significant digits bring a double back unchanged through strtod.
  out.precision(17);
  out << TAG << '\t' << f.name << '\t' << f.value << '\t' << f.limit << '\t' << f.unit << '\t'
      << f.limitName << '\t' << f.target;
  return out.str();
}

bool parse(const std::string& line, Figure* f) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  // Lines without the tag or with another field count are refused before f is touched. An empty
  // limitName still counts as a field, since the target follows it.
  if (fields.size() != 7 || fields[0] != TAG) return false;
  f->name = fields[1];
  f->value = std::strtod(fields[2].c_str(), nullptr);
  f->limit = std::strtod(fields[3].c_str(), nullptr);
  f->unit = fields[4];
  f->limitName = fields[5];
  f->target = std::strtod(fields[6].c_str(), nullptr);
  return true;
}

int printTable(const std::vector<Figure>& figures) {
  int missed = 0;
  std::printf("\n%-36s %12s  %-40s %12s %7s %8s\n", "figure", "value", "limit", "", "ratio",
              "target");
  std::printf("%s\n", std::string(120, '-').c_str());
  for (const Figure& f : figures) {
    const double ratio = f.limit > 0 ? f.value / f.limit : 0;
    std::string verdict;
    char target[24] = "";
    if (f.target > 0) {
      std::snprintf(target, sizeof target, "<= %.1f", f.target);
      // Equality meets the target: 6 against a limit of 2 is 3.00x and passes <= 3.0.
      const bool met = ratio <= f.target;
      verdict = met ? "ok" : "MISSED";
      if (!met) ++missed;
    }
    char ratioText[16] = "-";
    if (f.limit > 0) std::snprintf(ratioText, sizeof ratioText, "%.2fx", ratio);
    std::printf("%-36s %12s  %-40s %12s %7s %8s %s\n", f.name.c_str(),
                number(f.value, f.unit).c_str(), f.limit > 0 ? f.limitName.c_str() : "-",
                f.limit > 0 ? number(f.limit, f.unit).c_str() : "", ratioText, target,
                verdict.c_str());
  }
  std::printf("\n");
  return missed;
}

}  // namespace bench
