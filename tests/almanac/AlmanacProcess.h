// SPDX-License-Identifier: GPL-3.0-or-later
// selvane-almanac run as a process in a private folder, with its exit
// status, standard output and standard error.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#ifndef ALMANAC_EXE
#error "ALMANAC_EXE must name the program under test"
#endif

namespace {

// Runs the program under test as a child process and brings back its exit status and both output
// streams. The Almanac fixture makes a fresh folder for each test, Run starts the program inside
// it and waits for its end, and the folder is deleted afterwards. Free helpers read files and pick
// the first day out of JSON output.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Seconds since 1970 of a universal date-time value.
inline double UnixOf(double utc) { return (utc - 25569) * 86400.0; }

inline bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// Output that is not the expected JSON gives an empty object, so a test sees missing fields here
// instead of a crash.
inline QJsonObject FirstDay(const Result& r) {
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out));
  return doc.object()["days"].toArray().at(0).toObject();
}

class Almanac : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/almanac-cli-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  Result Run(const std::vector<std::string>& args, const char* tz = "UTC") {
    const std::string outPath = dir_ + "/.stdout", errPath = dir_ + "/.stderr";
    pid_t pid = fork();
    if (pid == 0) {
      int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      // Output goes to files, not pipes: the parent reads only after the child has ended, and a
      // full pipe would block both.
      dup2(o, 1);
      dup2(e, 2);
      if (chdir(dir_.c_str()) != 0) _exit(126);
      setenv("TZ", tz, 1);
      // No saved place of the machine's user.
      setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
      std::vector<char*> argv;
      std::string exe = ALMANAC_EXE;
      argv.push_back(exe.data());
      // execv wants writable strings, and argv only points into exe and copy, so both must stay
      // alive until the call.
      std::vector<std::string> copy = args;
      for (std::string& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      // Reached only when execv fails. _exit leaves without running the exit handlers and stream
      // flushes copied from the test process.
      _exit(127);
    }
    Result r;
    int st = 0;
    waitpid(pid, &st, 0);
    // A child ended by a signal is reported as -1, which no normal exit gives.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    // Removed so that a test looking into the folder finds only its own files and the program's.
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return r;
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }

  std::string dir_;
};

}  // namespace
