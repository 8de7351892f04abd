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

// Closes every output still open; their temporaries go with them.
void abandonAll(std::vector<OUTPUTFILE>* outputs) {
  for (OUTPUTFILE& out : *outputs) ABANDONOUTPUT(&out);
}

}  // namespace

WriteResult prepareSiteFolder(const std::string& folder, const std::string& shown) {
  // The league's folder itself (by any name) would put the pages among its files.
  FILEID site, league;
  if (FILEIDENTITY(folder, &site) && FILEIDENTITY(".", &league) && site == league)
    return refusal("'" + shown + "' is the league's folder");
  if (const std::string r = OUTPUTREFUSAL(folder, "."); !r.empty()) return refusal(r);
  if (PATHKIND(folder) == PathKind::REGULAR || PATHKIND(folder) == PathKind::DEVICE)
    return fail(EXITFILES, "Couldn't write the site into '" + shown + "': not a folder; nothing written");
  if (!MAKEFOLDER(folder))
    return fail(EXITFILES, "Couldn't make the folder '" + shown + "': " + std::strerror(errno) + "; nothing written");
  return {};
}

WriteResult writeSite(const std::string& folder, const std::string& gameFolder, const std::vector<SiteFile>& files) {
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
  // Only now is any page put in place.
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (!FINISHOUTPUT(&outputs[i])) {
      const int error = errno;
      for (size_t j = i + 1; j < outputs.size(); ++j) ABANDONOUTPUT(&outputs[j]);
      return fail(EXITFILES, "Write error on file '" + folder + "/" + files[i].name + "': " + std::strerror(error));
    }
  }
  return {};
}

}  // namespace rinksite
