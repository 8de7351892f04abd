// The program's start: every game file into memory, the data variant, the save sets.
#include "db/startup.h"

#include <cstdio>
#include <vector>

#include "console/console.h"
#include "console/formatted.h"
#include "console/options.h"
#include "console/visible_text.h"
#include "db/backups.h"
#include "db/consistency.h"
#include "db/files.h"
#include "db/game_files.h"
#include "db/game_folder.h"
#include "db/journal_restore.h"
#include "db/journal_writer.h"
#include "db/known_files.h"
#include "db/league_lock.h"
#include "db/loader.h"
#include "db/os_files.h"
#include "db/save_commit.h"
#include "db/saving.h"
#include "db/tables.h"
#include "db/team_layout.h"

const std::string AUTHOR = std::string("RINKTOOL ") + VERSION + ", viewer and editor of hockey simulation league files";

namespace {

// Team records beyond this many would outnumber the save-set flags.
constexpr int MAXTEAMRECORDS = 32;


}  // namespace

int STARTUP(std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  error->clear();
  RELEASETABLES();

  for (const GAMEFILE& file : GAMEFILES) {
    if (file.OPTIONAL) continue;  // loaded after the save sets are known
    *file.TABLE = LOADTABLE(file.NAME, error);
    if (!*file.TABLE) return 1;
  }

  // The game's own start-up insists on reading teams.db a second time.
  const std::string teamsName = SAVEFILENAME(GAMEFILES[TEAMSFILE].NAME);
  if (!ISREADABLEFILE(teamsName)) return 20;
  // The count comes from the table as loaded, so every team record lies inside it.
  const int records = TABLELENGTH(TEAMTABLE) / TEAMRECORDSIZE;
  if (records > MAXTEAMRECORDS) {
    *error = FORMATTED("Too many teams in '%s'", GAMEFOLDERPATH(teamsName).c_str());
    return 1;
  }
  YEAR = records == 28 ? 1993 : 1992;
  QRXTYPE = records == 28 ? 1 : 0;
  // A teams.db that is empty or cut short holds no teams, never fewer.
  MAXTEAMS = static_cast<int16_t>(records > 2 ? records - 2 : 0);

  // What a save may replace, as it is now: the five tables as loaded (before the pass
  // below changes them) and the files of every save set.
  for (int i = 0; i < SAVEDFILECOUNT; ++i) {
    const GAMEFILE& file = SAVEDFILE(i);
    NOTEKNOWN(SAVEFILENAME(file.NAME), *file.TABLE, TABLELENGTH(*file.TABLE));
  }
  for (int n = 0; n < MAXTEAMS; ++n) {
    if (!ISREADABLEFILE(GAMEFILENAME(SETFILENAME(GAMEFILES[KEYFILE], n)))) continue;  // a set is known by its key file
    SAVETABLE[n] = 1;
    for (int i = 0; i < SAVEDFILECOUNT; ++i) {
      const std::string name = SETFILENAME(SAVEDFILE(i), n);
      const std::string found = GAMEFILENAME(name);
      NOTEFILENAME(name, found);
      NOTEKNOWN(found, READDISKSTATE(found));
    }
  }

  for (const GAMEFILE& file : GAMEFILES)
    if (file.OPTIONAL) *file.TABLE = LOADTABLE(file.NAME, nullptr);
  // What a snapshot would replace, as it is now: it asks before it overwrites what another
  // program writes there meanwhile.
  for (const SNAPSHOTFILE& snapshot : SNAPSHOTFILES) {
    const std::string name = SAVEFILENAME(GAMEFILES[snapshot.COPY].NAME);
    const uint8_t* old = *GAMEFILES[snapshot.COPY].TABLE;
    NOTEKNOWN(name, old ? STATEOFBYTES(old, TABLELENGTH(old)) : READDISKSTATE(name));
  }
  FIXI();
  return 0;
}

bool LEAGUEHERE() {
  for (const GAMEFILE& file : GAMEFILES)
    if (!file.OPTIONAL && ISREADABLEFILE(GAMEFILENAME(file.NAME))) return true;
  return SAVEPENDING();
}

std::string STARTUPFAILURE(const std::string& error) {
  return error.empty() ? FORMATTED("Couldn't open '%s'", GAMEFILES[TEAMSFILE].NAME) : error;
}

int PREPARELEAGUE(std::string* error) {
  STARTNOTICE.clear();
  // A folder that holds no league (the wrong folder) gets no lock file; start-up then says
  // what is missing.
  if (!ISREADABLEFILE(GAMEFILENAME(GAMEFILES[KEYFILE].NAME)) && !SAVEPENDING()) return 0;
  LOCKLEAGUE();
  // A read-only copy touches nothing: the other copy's save may be under way.
  if (READONLY) return 0;
  std::string failed;
  std::vector<std::string> left;
  const RECOVERY outcome = RECOVERSAVE(&failed, &left);
  if (outcome == RECOVERY::COMPLETED) STARTNOTICE = "The last save was interrupted; it has been completed";
  if (outcome != RECOVERY::NOTHING && outcome != RECOVERY::COMPLETED) {
    *error = RECOVERYFAILURE(outcome, failed);
    return 1;
  }
  REMOVEBACKUPLEFTOVERS(&left);
  if (!left.empty() && STARTNOTICE.empty()) STARTNOTICE = LEFTALONEMESSAGE(left);
  return 0;
}

int MAIN(void (*prepareLists)(), void (*eventLoop)()) {
  CLEARSCREEN(0);
  std::string error;
  int status = PREPARELEAGUE(&error);
  if (status == 0) status = STARTUP(&error);
  if (status != 0) {
    ENDSCREEN();
    if (!error.empty()) ERRORLINE(console::visibleText(error));
    return status;
  }
  CURSOROFF();
  PREPAREJOURNAL();
  prepareLists();
  eventLoop();
  JOURNALEND();
  CLEARSCREEN(0);
  ENDSCREEN();
  std::printf("%s\n", AUTHOR.c_str());
  std::fflush(stdout);
  return 0;
}
