#include "site/site.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "console/console.h"
#include "console/visible_text.h"
#include "db/journal_restore.h"
#include "db/league_names.h"
#include "db/os_files.h"
#include "db/save_commit.h"
#include "db/startup.h"
#include "db/tables.h"
#include "site/index_page.h"
#include "site/list_pages.h"
#include "site/options.h"
#include "site/schedule_page.h"
#include "site/site_output.h"
#include "site/stylesheet.h"
#include "site/team_pages.h"
#include "stats/columns.h"
#include "stats/filter.h"
#include "stats/lists.h"

namespace rinksite {

namespace {

int failWith(int status, const std::string& message) {
  if (status == EXITUSAGE) return USAGEERROR(console::visibleText(message));
  ERRORLINE(console::visibleText(message));
  return status;
}

}  // namespace

int runSite(const std::vector<std::string>& args) {
  Options o;
  if (const int status = parseOptions(args, &o); status >= 0) return status;
  // A mistake in the filter is a usage error, found before any file is read.
  std::string filterError;
  if (!SETLISTFILTERUTF8(o.where, &filterError)) {
    ERRORLINE(console::visibleText(filterError));  // as the export says it: the place and the reason
    return EXITUSAGE;
  }

  // Read the league exactly as the editor's start-up does, in its folder.
  std::string error;
  HeldFolder start;
  if (!start.ok()) return failWith(EXITFILES, std::string("Couldn't open the current folder: ") + std::strerror(errno));
  // The site's folder is made from the league's folder; its name is the one given.
  const std::string siteFolder = ISFULLPATH(o.output) ? o.output : CURRENTFOLDERPATH() + "/" + o.output;
  if (!o.dir.empty() && !CHANGEFOLDER(o.dir))
    return failWith(EXITFILES, "Couldn't open folder '" + o.dir + "': " + std::strerror(errno));
  const std::string leagueFolderName = BASENAMEOF(CURRENTFOLDERPATH());
  CLEARSCREEN(0);
  if (STARTUP(&error) != 0) return failWith(EXITFILES, STARTUPFAILURE(error));
  // A save that is under way or was cut off leaves files of two states: none is published.
  if (const std::string waiting = PENDINGSAVENOTICE(); !waiting.empty())
    return failWith(EXITFILES, waiting + "; nothing written");
  if (JOURNALWAITING())
    ERRORLINE(std::string("note: the league has unsaved edits of the editor in a journal ('") + JOURNALNAME +
              "'); these are the files as last saved");
  const bool siteFolderWasMissing = PATHKIND(siteFolder) == PathKind::MISSING;
  if (const WriteResult made = prepareSiteFolder(siteFolder, o.output); made.status != 0)
    return failWith(made.status, made.message);
  if (!start.back())
    return failWith(EXITFILES, std::string("Couldn't return to the current folder: ") + std::strerror(errno));
  PREPARELISTS();
  if (o.changes && (!OLDSEASONTABLE || !OLDTEAMTABLE)) return failWith(EXITFILES, "No teams.old and/or season.old");

  const std::string title = !o.title.empty() ? o.title
                            : leagueFolderName.empty() || leagueFolderName == "." ? std::string("League")
                                                                                   : leagueFolderName;
  // The site's files, one line each, in the order they are written.
  std::vector<SiteFile> files;
  files.push_back({"index.html", indexPage(o.playoffs, o.changes, o.qualify, title)});
  files.push_back({"players.html", listPage(KINDPLAYERS, o.playoffs, o.changes, title)});
  files.push_back({"goalies.html", listPage(KINDGOALIES, o.playoffs, o.changes, title)});
  files.push_back({"teams.html", listPage(KINDTEAMS, o.playoffs, o.changes, title)});
  for (SiteFile& page : teamPages(o.playoffs, o.changes, title)) files.push_back(std::move(page));
  files.push_back({"schedule.html", schedulePage(title)});
  files.push_back({"style.css", STYLESHEET()});

  const WriteResult written = writeSite(o.output, o.dir.empty() ? "." : o.dir, files);
  if (written.status != 0) {
    // A folder this run made is taken away again when nothing was put in it (only if empty).
    if (siteFolderWasMissing) REMOVEFOLDER(siteFolder);
    return failWith(written.status, written.message);
  }
  return EXITOK;
}

}  // namespace rinksite
