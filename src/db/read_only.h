#pragma once
// Whether this copy of the program holds the league read-only (another copy has it open
// for writing). Until that mode exists, always false: the status line asks only here.
bool LEAGUEREADONLY();
