// SPDX-License-Identifier: GPL-3.0-or-later
// The examples of the README's almanac section, run as a shell would run
// them, must print what the README shows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef ALMANAC_EXE
#error "ALMANAC_EXE must name the program under test"
#endif
#ifndef SELVANE_SOURCE_DIR
#error "SELVANE_SOURCE_DIR must name the source tree"
#endif

namespace {

struct Example {
  std::string command;
  std::string output;
};

// The "$ " lines of the indented blocks of the section, each with the lines
// that follow it up to the next command or the end of the block.
std::vector<Example> ExamplesOf(const std::string& readme, const std::string& heading) {
  std::vector<Example> out;
  const size_t start = readme.find("\n" + heading + "\n");
  if (start == std::string::npos) return out;
  const size_t end = readme.find("\n## ", start + 1);
  std::stringstream section(readme.substr(start, end - start));
  bool inBlock = false;
  for (std::string line; std::getline(section, line);) {
    const bool indented = line.rfind("    ", 0) == 0;
    if (!indented) {
      inBlock = false;
      continue;
    }
    const std::string text = line.substr(4);
    if (text.rfind("$ ", 0) == 0) {
      out.push_back({text.substr(2), ""});
      inBlock = true;
    } else if (inBlock) {
      out.back().output += text + "\n";
    }
  }
  return out;
}

std::string Dirname(const std::string& path) { return path.substr(0, path.rfind('/')); }

TEST(ReadmeAlmanac, ExamplesPrintWhatTheReadmeShows) {
  std::ifstream f(std::string(SELVANE_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(f.good());
  std::stringstream text;
  text << f.rdbuf();
  const std::vector<Example> examples = ExamplesOf(text.str(), "## The almanac");
  ASSERT_GE(examples.size(), 5u);

  char tmpl[] = "/tmp/almanac-readme-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string path = Dirname(ALMANAC_EXE) + ":" + std::getenv("PATH");
  for (const Example& e : examples) {
    // A fixed zone, no saved place, the C locale, the examples' own folder.
    const std::string command = "cd '" + dir + "' && export PATH='" + path +
                                "' TZ=UTC LC_ALL=C XDG_CONFIG_HOME='" + dir + "/config' && " +
                                e.command;
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string got;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) got.append(buf, n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << e.command;
    EXPECT_EQ(got, e.output) << e.command;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
