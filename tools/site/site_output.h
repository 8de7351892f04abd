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

// Run in the league's folder: refuses a site folder that is the league's folder or one the
// list output guard refuses, and makes it if missing as a folder of our own (never through a
// link) with the league folder's permissions and group, so that whoever shares the league
// shares its site. folder is a full path; shown is the name the user gave, for messages.
WriteResult prepareSiteFolder(const std::string& folder, const std::string& shown);

// Writes files into folder (made by prepareSiteFolder) for the league in gameFolder: all of
// them, or (a refusal, an open, write or flush that fails) none, without a temporary left;
// temporaries a killed run left of these names are removed first. Files of other names
// in the folder are never touched.
WriteResult writeSite(const std::string& folder, const std::string& gameFolder, const std::vector<SiteFile>& files);

}  // namespace rinksite
