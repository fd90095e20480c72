// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the moon's face for one pixel ratio and writes it in the form the
// window reads (app/pictures/MoonFace.h). The build runs it for the ratios
// it embeds; the output depends on nothing but the code, so every build
// writes the same bytes.
//
//   make-moonface OUTPUT SIDE RADIUS     e.g. make-moonface moonface.bin 300 141
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/pictures/MoonFace.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s OUTPUT SIDE RADIUS\n", argv[0]);
    return 2;
  }
  char* end = nullptr;
  const long side = std::strtol(argv[2], &end, 10);
  if (*end != '\0' || side < 1 || side > 4096) {
    std::fprintf(stderr, "%s: side must be 1..4096\n", argv[0]);
    return 2;
  }
  const double radius = std::strtod(argv[3], &end);
  if (*end != '\0' || !(radius > 0 && radius <= side)) {
    std::fprintf(stderr, "%s: radius must lie in 0..side\n", argv[0]);
    return 2;
  }
  const std::string bytes = pictures::EncodeMoonFace(pictures::DrawMoonFace(static_cast<int>(side), radius));
  const std::string path = argv[1];
  const std::string partial = path + ".part";
  std::FILE* out = std::fopen(partial.c_str(), "wb");
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
    std::perror(partial.c_str());
    return 1;
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::perror(path.c_str());
    return 1;
  }
  return 0;
}
