#pragma once
// schedule.html: the season month by month as the schedule screen's calendar draws it, game
// days marked, and under each month the games of its days with their results.
#include <cstdint>
#include <string>
#include <vector>

namespace rinksite {

// One date of the season and its games as the schedule screen lists them (GAMESOFDATE).
struct SeasonDate {
  int16_t month = 0, day = 0, year = 0;
  std::vector<const uint8_t*> games;  // game records of schedule.db
};

// Every date from 1 October of YEAR to 30 June of the next year, in order.
std::vector<SeasonDate> seasonDates();

// "Thursday, 1. October 1992", the schedule screen's header of the date.
std::string dateText(const SeasonDate& date);
// The anchor of the date's games on schedule.html: "d1992-10-01".
std::string dateAnchor(const SeasonDate& date);
// A team a game names: its link, or "?" for an index that names no listed team.
std::string gameTeam(uint8_t index);
// "3 – 2" for a played game (neither score NOSCORE), else "".
std::string gameResult(const uint8_t* game);

std::string schedulePage(const std::string& siteTitle);

}  // namespace rinksite
