#pragma once
// Writing the recovery journal while a league is open for writing. Each command's change
// is noted as it is made and written, with one flush, when the program next waits for a
// key; a completed save removes the journal, the end of a run puts it aside.
#include <cstdint>
#include <string>
#include <vector>

#include "db/journal.h"

// The files the journal applies to, as the program knows them now (loaded or saved).
std::vector<JOURNALFILE> JOURNALIDENTITY();
// Starts journaling this run's changes (not in a read-only copy). nameIsOurs: the name is
// free or holds the journal being restored, so the journal may be put there; otherwise
// nothing is written.
void JOURNALBEGIN(bool nameIsOurs);
// A change the history recorded: ranges as in JOURNALRECORD, holding the new bytes.
void JOURNALNOTE(const std::string& what, int16_t place, const std::vector<uint8_t>& ranges);
// Writes and flushes the changes noted since the last flush; false when that failed (the
// journal then stops for the run, or until the next save, and JOURNALPROBLEM says why).
bool JOURNALFLUSH();
// Past a save's commit point: the files hold the tables, so the journal is removed and a
// new one starts on the files as saved.
void JOURNALSAVED();
// The run ends: with unsaved changes the journal goes into the run's backup folder,
// without any it is removed.
void JOURNALEND();
// Why the journal stopped, once (then empty).
std::string TAKEJOURNALPROBLEM();
// Bytes written to the journal this run (its header and records).
uint64_t JOURNALBYTES();
// Forgets the journal without touching its file (tests, the fuzzer, the benchmarks).
void JOURNALRESET();
