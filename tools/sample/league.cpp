/*
 * Runs the two model stages in order, teams and players before the season that is played with
 * them, then moves the finished byte images out. A game file id selects one of those images for
 * the caller.
 */
#include "sample/league.h"

#include <utility>

#include "sample/model.h"

namespace sample {

Files generateLeague(const Options& options) {
  Model model(options);
  buildTeamsAndPlayers(model);
  playSeason(model);
  return std::move(model.files);
}

const std::vector<uint8_t>& bytesOf(const Files& files, GAMEFILEID file) {
  switch (file) {
    case KEYFILE: return files.key;
    case ATTFILE: return files.att;
    case SEASONFILE: return files.season;
    case SCHEDULEFILE: return files.schedule;
    case TEAMSFILE: return files.teams;
    case CARTEAMSFILE: return files.carteams;
    case OLDSEASONFILE: return files.seasonOld;
    case OLDTEAMSFILE:
    case GAMEFILECOUNT: break;
  }
  return files.teamsOld;
}

}  // namespace sample
