// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the manual page selvane-almanac(1) from the same text as --help;
// run by the build. Arguments: the output file and the date of the page.
#include <cstdio>
#include <string>

#include "almanac/Help.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: almanac-manpage OUTPUT DATE\n", stderr);
    return 2;
  }
  const std::string page = almanac::ManPage(argv[2]);
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(page.data(), 1, page.size(), f) == page.size();
  if (std::fclose(f) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
