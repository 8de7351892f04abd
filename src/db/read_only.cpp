/*
 * Answers with a constant; the READONLY flag that saving.cpp sets is not consulted.
 */
#include "db/read_only.h"

bool LEAGUEREADONLY() { return false; }
