#pragma once
// Running one of the command-line tools beside the editor, in a folder, with standard
// output and error kept apart.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/league.h"

namespace tooltest {

namespace fs = std::filesystem;

inline std::string toolPath(const std::string& name) {
  return (fs::path(RINKTOOL_BINARY).parent_path() / name).string();
}

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Runs program (a path) with args in folder cwd, environment (assignments followed by a
// blank) put before it.
inline ToolRun runProgram(const std::string& program, const std::vector<std::string>& args,
                          const fs::path& cwd, const std::string& environment = "") {
  fixture::TempDir io;
  std::string command = "cd " + quote(cwd.string()) + " && " + environment + quote(program);
  for (const auto& a : args) command += " " + quote(a);
  command += " >" + quote((io.path() / "out").string()) + " 2>" + quote((io.path() / "err").string());
  const int raw = std::system(command.c_str());
  ToolRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = fixture::readText(io.path() / "out");
  r.err = fixture::readText(io.path() / "err");
  return r;
}

inline ToolRun run(const std::string& tool, const std::vector<std::string>& args, const fs::path& cwd) {
  return runProgram(toolPath(tool), args, cwd, "ASAN_OPTIONS=detect_leaks=0 ");
}

// Every file of a folder by name, with its bytes; the lock's empty file, which the copy that
// locks a league makes once and leaves in place, is not one of the league's.
inline std::map<std::string, std::string> folderBytes(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename() != ".rinktool-lock")
      files[e.path().filename().string()] = fixture::readText(e.path());
  return files;
}

// The sample league written into dir by the generator.
inline void sampleLeague(const fs::path& dir) {
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + quote(RINKTOOL_SAMPLE) + " " + quote(dir.string()) + " >/dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("rinktool-sample failed");
}

}  // namespace tooltest
