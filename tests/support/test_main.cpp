// The main of every test program. The tests run in a fresh temporary folder of their own,
// and the program fails when the folder it was started from changed meanwhile: a test that
// saves or writes "here" would otherwise overwrite whatever it was run from, a league too.
// Being main itself, this cannot be left out of a program the way an unreferenced object
// of a static library would be.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// What is compared of each entry: links as links (their target's times are not ours).
struct Entry {
  fs::file_type type = fs::file_type::none;
  std::uintmax_t size = 0;
  fs::file_time_type mtime{};
  std::string linkTarget;
  bool operator==(const Entry&) const = default;
};

struct Listing {
  fs::file_time_type folderMtime{};  // changes with an entry made and removed again
  std::map<std::string, Entry> entries;
};

bool listFolder(const fs::path& dir, Listing* out, std::string* error) {
  std::error_code ec;
  out->folderMtime = fs::last_write_time(dir, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  fs::directory_iterator it(dir, ec);
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::error_code e;
    Entry entry;
    entry.type = fs::symlink_status(p, e).type();
    if (entry.type == fs::file_type::symlink) {
      entry.linkTarget = fs::read_symlink(p, e).string();
    } else {
      if (entry.type == fs::file_type::regular) entry.size = fs::file_size(p, e);
      entry.mtime = fs::last_write_time(p, e);
    }
    out->entries.emplace(p.filename().string(), entry);
  }
  if (ec) *error = ec.message();
  return !ec;
}

// The differences, one "added/removed/changed NAME" each; empty when there are none.
std::string differences(const Listing& before, const Listing& after) {
  std::string out;
  auto note = [&](const char* what, const std::string& name) {
    out += out.empty() ? "" : ", ";
    out += what;
    out += " '" + name + "'";
  };
  for (const auto& [name, entry] : before.entries) {
    const auto now = after.entries.find(name);
    if (now == after.entries.end())
      note("removed", name);
    else if (!(now->second == entry))
      note("changed", name);
  }
  for (const auto& [name, entry] : after.entries)
    if (!before.entries.contains(name)) note("added", name);
  if (out.empty() && before.folderMtime != after.folderMtime)
    out = "an entry made and removed again";
  return out;
}

// A new folder of a random name under the system's temporary folder, or empty.
fs::path makeRunFolder() {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return {};
  // The clock as well: some C++ libraries' random_device repeats itself on Windows.
  std::mt19937_64 random(std::random_device{}() ^
                         static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "rinktest-run-%08llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFF));
    const fs::path candidate = base / name;
    if (fs::create_directory(candidate, ec)) {
      fs::permissions(candidate, fs::perms::owner_all, ec);
      return candidate;
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::error_code ec;
  const fs::path start = fs::current_path(ec);
  if (ec) {
    std::fprintf(stderr, "test guard: the current folder: %s\n", ec.message().c_str());
    return 1;
  }
  Listing before;
  std::string error;
  if (!listFolder(start, &before, &error)) {
    std::fprintf(stderr, "test guard: cannot list '%s': %s\n", start.string().c_str(), error.c_str());
    return 1;
  }
  const fs::path run = makeRunFolder();
  if (!run.empty()) fs::current_path(run, ec);
  if (run.empty() || ec) {
    std::fprintf(stderr, "test guard: no temporary folder to run the tests in\n");
    if (!run.empty()) fs::remove(run, ec);
    return 1;
  }

  int status = RUN_ALL_TESTS();

  fs::current_path(start, ec);  // out of the run folder, so that it can be removed
  Listing after;
  if (!listFolder(start, &after, &error)) {
    std::fprintf(stderr, "test guard: cannot list '%s' again: %s\n", start.string().c_str(),
                 error.c_str());
    status = 1;
  } else if (const std::string changed = differences(before, after); !changed.empty()) {
    std::fprintf(stderr, "test guard: FAILED: the tests wrote into the folder they were started from (%s): %s\n",
                 start.string().c_str(), changed.c_str());
    status = 1;
  }
  fs::remove_all(run, ec);
  if (ec)
    std::fprintf(stderr, "test guard: the temporary folder '%s' is left: %s\n", run.string().c_str(),
                 ec.message().c_str());
  return status;
}
