// SPDX-License-Identifier: GPL-3.0-or-later
// The text of --help and of the manual page selvane-almanac(1), both made
// from one description (the option table of Args.h and the sections here),
// so that the two say the same.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "almanac/Args.h"

namespace almanac {

struct HelpBlock {
  enum class Kind { Paragraph, Options, Terms, Example };
  Kind kind = Kind::Paragraph;
  std::string text;                        // Paragraph: the text; Example: the command
  std::string note;                        // Example: what it does
  OptionGroup group = OptionGroup::Range;  // Options
  std::vector<std::pair<std::string, std::string>> terms;  // Terms: term, meaning
};

struct HelpSection {
  std::string title;    // the manual's section name ("TIME ZONES")
  std::string heading;  // its heading in --help, empty for none
  std::vector<HelpBlock> blocks;
};

const std::vector<HelpSection>& HelpDocument();

// --help: the document as plain text, at most 79 columns.
std::string HelpText();
// The manual page in roff; `date` goes into its title line.
std::string ManPage(const std::string& date);
// --version.
std::string VersionText();

}  // namespace almanac
