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

}  // namespace sample
