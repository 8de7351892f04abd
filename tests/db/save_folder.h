#pragma once
// A league in a folder of its own, started up there, for the tests of saving as one set.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/screen.h"
#include "db/known_files.h"
#include "db/saving.h"
#include "db/startup.h"
#include "db/tables.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace fs = std::filesystem;
using fixture::InDir;
using fixture::readFile;
using fixture::TempDir;

namespace savefolder {

using Bytes = std::vector<uint8_t>;
inline const char* const SAVED[] = {"teams.db", "carteams.db", "season.db", "key.db", "att.db",
                             "teams.03", "carteams.03", "season.03", "key.03", "att.03"};

inline void writeBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline std::string row(int r) {
  std::string text = console::screen().rowText(r);
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}
inline Bytes bytesOf(const uint8_t* table) { return Bytes(table, table + TABLELENGTH(table)); }

// A manifest of the program's own format naming, for each replacement, the game file, its
// temporary's name and the new bytes.
struct ManifestEntry {
  std::string name, temporary;
  Bytes bytes;
};
inline std::string manifestOf(const std::vector<ManifestEntry>& entries) {
  std::string text("rinktool-save 2", 16);
  const auto field = [&](const std::string& value) { text.append(value.c_str(), value.size() + 1); };
  for (const ManifestEntry& e : entries) {
    field(e.name);
    field(e.temporary);
    field(std::to_string(e.bytes.size()));
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(HASHBYTES(e.bytes.data(), e.bytes.size())));
    field(hash);
  }
  field("end");
  return text;
}

inline std::set<std::string> entriesOf(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// A league in its own folder with save set 3 (a copy of the main files), started up there.
struct Folder {
  TempDir dir;
  InDir in{dir.path()};
  std::map<std::string, Bytes> before;

  Folder() {
    fixture::League league;
    for (int t = 0; t < 26; ++t) {
      league.team(t, "C" + std::to_string(t), "Club " + std::to_string(t));
      league.player(t, 9, 'C', "Sid", "Skater" + std::to_string(t));
    }
    league.scheduleEnd();
    league.writeTo(dir.path());
    for (const char* stem : {"teams", "carteams", "season", "key", "att"})
      fs::copy_file(std::string(stem) + ".db", std::string(stem) + ".03");
    // What the consistency pass would change is put on disk first, so that only the
    // tests' own edits make a file differ.
    start();
    for (const char* name : SAVED) {
      const std::string stem = std::string(name).substr(0, std::string(name).find('.'));
      const uint8_t* table = stem == "teams" ? TEAMTABLE : stem == "carteams" ? CARTEAMTABLE
                             : stem == "season" ? SEASONTABLE : stem == "key" ? KEYTABLE : ATTTABLE;
      writeBytes(name, bytesOf(table));
    }
    start();
    for (const char* name : SAVED) before[name] = readFile(name);
  }
  void start() {
    std::string error;
    EXPECT_EQ(STARTUP(&error), 0) << error;
  }
  // Saves (answering the questions with answers, then any key); the message it ends on.
  std::string save(const std::string& answers = "") {
    console::ScopedScript script;
    script->keys(answers + " ");
    SAVE(0);
    EXPECT_EQ(script->pending(), 0u);
    return row(1);
  }
};

}  // namespace savefolder
