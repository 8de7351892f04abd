#include "site/site_output.h"

#include <cerrno>
#include <cstring>

#include "db/os_files.h"
#include "db/output_guard.h"
#include "site/options.h"

namespace rinksite {

namespace {

WriteResult fail(int status, const std::string& message) { return {status, message}; }

WriteResult refusal(const std::string& text) {
  return fail(EXITUSAGE, text + "; the league's files are never written");
}

// Closes every output not yet in place; their temporaries go with them.
void abandonAll(std::vector<OUTPUTFILE>* outputs) {
  for (OUTPUTFILE& out : *outputs) ABANDONOUTPUT(&out);
}

// A run killed before its renames leaves its temporaries behind (nothing of the old site is
// touched by then). The next run removes them: only regular files of ours, no link, whose
// name is a temporary of one of the pages it writes, so no file of the user's matches.
// Whose a file is, is judged from inside the site's folder (its owner, root or us, or its
// group where that may write it), never from the folder the program was started in: a
// shared /tmp would vouch for any account's file there.
// False when the program could not return to the folder it was in.
bool removeStaleTemporaries(const std::string& folder, const std::vector<SiteFile>& files) {
  HeldFolder start;
  if (!start.ok() || !CHANGEFOLDER(folder)) return true;  // none removed: a later run may
  for (const FOLDERENTRY& entry : FOLDERENTRIES(".")) {
    if (entry.KIND != ENTRYKIND::REGULAR || !entry.TRUSTED) continue;
    for (const SiteFile& file : files)
      if (ISOUTPUTTEMPORARYOF(entry.NAME, file.name)) {
        REMOVEOWNFILE(entry.NAME);
        break;
      }
  }
  return start.back();
}

}  // namespace

WriteResult prepareSiteFolder(const std::string& folder, const std::string& shown) {
  // The league's folder itself (by any name) would put the pages among its files.
  FILEID site, league;
  if (FILEIDENTITY(folder, &site) && FILEIDENTITY(".", &league) && site == league)
    return refusal("'" + shown + "' is the league's folder");
  // The refusal names the folder as the user gave it, not as made a full path.
  if (std::string r = OUTPUTREFUSAL(folder, "."); !r.empty()) {
    if (const std::string full = "'" + folder + "'"; r.compare(0, full.size(), full) == 0)
      r.replace(0, full.size(), "'" + shown + "'");
    return refusal(r);
  }
  if (PATHKIND(folder) == PathKind::REGULAR || PATHKIND(folder) == PathKind::DEVICE)
    return fail(EXITFILES, "Couldn't write the site into '" + shown + "': not a folder; nothing written");
  // A folder that is there already is the user's, as it is: its permissions stay (a web
  // server's folder made private would stop serving the site). Only a trusted one is
  // written into, as MAKEFOLDER would find it.
  std::string named = folder;  // "site/" names the folder "site"
  while (named.size() > 1 && named.back() == '/') named.pop_back();
  // A link is never written through, however it is named: "site/" would follow what
  // "site" refuses, into a folder another account chose.
  if (ENTRYKINDOF(named) == ENTRYKIND::LINK)
    return fail(EXITFILES, "Couldn't write the site into '" + shown +
                               "': a symbolic link, not a folder (name the folder it leads to); nothing written");
  if (ENTRYKINDOF(named) == ENTRYKIND::FOLDER) {
    for (const FOLDERENTRY& entry : FOLDERENTRIES(FOLDEROF(named)))
      if (entry.NAME == BASENAMEOF(named))
        return entry.KIND == ENTRYKIND::FOLDER && entry.TRUSTED
                   ? WriteResult{}
                   : fail(EXITFILES, "Couldn't make the folder '" + shown + "': " + std::strerror(EPERM) +
                                         "; nothing written");
  }
  if (!MAKEFOLDER(named))
    return fail(EXITFILES, "Couldn't make the folder '" + shown + "': " + std::strerror(errno) + "; nothing written");
  return {};
}

WriteResult writeSite(const std::string& folder, const std::string& gameFolder, const std::vector<SiteFile>& files) {
  if (!removeStaleTemporaries(folder, files))
    return fail(EXITFILES, std::string("Couldn't return to the current folder: ") + std::strerror(errno) +
                               "; nothing written");
  std::vector<OUTPUTFILE> outputs;
  outputs.reserve(files.size());
  for (const SiteFile& file : files) {
    const std::string path = folder + "/" + file.name;
    if (const std::string r = OUTPUTREFUSAL(path, gameFolder); !r.empty()) {
      abandonAll(&outputs);
      return refusal(r);
    }
    if (PATHKIND(path) == PathKind::OTHER) {
      abandonAll(&outputs);
      return fail(EXITFILES, "Couldn't open '" + path + "' for writing: not a file or a device (a folder, a "
                             "named pipe or a socket); nothing written");
    }
    outputs.emplace_back();
    OUTPUTFILE& out = outputs.back();
    if (!OPENOUTPUT(path, false, &out)) {
      const int error = errno;
      outputs.pop_back();
      abandonAll(&outputs);
      return fail(EXITFILES, "Couldn't open '" + path + "' for writing: " + std::strerror(error) + "; nothing written");
    }
    // Checked again on what was opened: a name swapped since the first check cannot slip through.
    if (const std::string r = OUTPUTREFUSAL(path, gameFolder, &out); !r.empty()) {
      abandonAll(&outputs);
      return refusal(r);
    }
    if (!WRITEOUTPUT(out, file.bytes)) {
      const int error = errno;
      abandonAll(&outputs);
      return fail(EXITFILES, "Write error on file '" + path + "': " + std::strerror(error) + "; nothing written");
    }
  }
  // Every page whole on the disk under its temporary name before any is put in place: a
  // failure up to here leaves the site as it was.
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (!SYNCOUTPUT(&outputs[i])) {
      const int error = errno;
      abandonAll(&outputs);
      return fail(EXITFILES, "Write error on file '" + folder + "/" + files[i].name + "': " + std::strerror(error) +
                                 "; nothing written");
    }
  }
  // Only renames are left, each of which replaces one page whole.
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (!PLACEOUTPUT(&outputs[i])) {
      const int error = errno;
      abandonAll(&outputs);
      return fail(EXITFILES, "Couldn't put '" + folder + "/" + files[i].name + "' in place: " + std::strerror(error) +
                                 "; " + std::to_string(i) + " of the " + std::to_string(files.size()) +
                                 " files are new, the others as they were");
    }
  }
  return {};
}

}  // namespace rinksite
