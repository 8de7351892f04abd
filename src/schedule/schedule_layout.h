#pragma once
// Byte offsets of the game records of schedule.db, and the extent of the records a loaded
// schedule holds.
#include <cstdint>

#include "db/tables.h"

// Game records start behind two bytes that the program does not interpret.
constexpr int SCHEDULEFIRSTRECORD = 2;
constexpr int SCHEDULERECORDSIZE = 6;

constexpr int GAMEMONTH = 0;    // u8, 1..12; SCHEDULEEND in the end record
constexpr int GAMEDAY = 1;      // u8, 1..31
constexpr int FIRSTTEAM = 2;    // u8 team index of the team named first
constexpr int SECONDTEAM = 3;   // u8 team index of the team named second
constexpr int FIRSTSCORE = 4;   // u8 goals of the first team; NOSCORE until played
constexpr int SECONDSCORE = 5;  // u8 goals of the second team; NOSCORE until played

// The season runs from October of YEAR to June of the next calendar year.
constexpr int16_t SEASONFIRSTMONTH = 10;
constexpr int16_t SEASONLASTMONTH = 6;

constexpr uint8_t SCHEDULEEND = 255;
constexpr uint8_t NOSCORE = 255;

// The first game record.
inline const uint8_t* SCHEDULEGAMES() { return SCHEDULETABLE + SCHEDULEFIRSTRECORD; }

// Just behind the last whole record inside the file: a file cut short, or one without an
// end record, is read no further than this.
inline const uint8_t* SCHEDULELIMIT() {
  const int length = TABLELENGTH(SCHEDULETABLE);
  const int records =
      length > SCHEDULEFIRSTRECORD ? (length - SCHEDULEFIRSTRECORD) / SCHEDULERECORDSIZE : 0;
  return SCHEDULEGAMES() + records * SCHEDULERECORDSIZE;
}
