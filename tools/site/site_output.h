#pragma once
// Writing the site's files into its folder: each through the list output's routines (a
// temporary beside it, renamed over it), each checked by the list output guard so that no
// name or link in the folder can lead a page onto the league's files. Every page is written
// and flushed before the first is renamed into place; a failure before then leaves the
// folder as it was, without temporaries.
#include <string>
#include <utility>
#include <vector>

namespace rinksite {

struct SiteFile {
  std::string name;   // a bare file name in the site's folder: "players.html"
  std::string bytes;
};

struct WriteResult {
  int status = 0;       // 0, EXITFILES or EXITUSAGE
  std::string message;  // the error line when status is not 0
};

// Writes files into folder (made if missing, as a folder of our own, never through a link)
// for the league in gameFolder.
WriteResult writeSite(const std::string& folder, const std::string& gameFolder, const std::vector<SiteFile>& files);

}  // namespace rinksite
