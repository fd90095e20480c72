// SPDX-License-Identifier: GPL-3.0-or-later
// The moon's face as the earth sees it: albedo and a little relief for each
// device pixel of a disc, the part of the phase pictures that no phase
// changes. Drawing it is by far the costliest step of the pictures, so the
// build draws it once (tools/moonface) for the common pixel ratios and the
// window only reads it; other ratios draw it when first needed.
//
// Plain C++, no Qt: the build tool links it alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pictures {

struct MoonFace {
  int size = 0;                 // pixels along each side of the square
  double centre = 0, radius = 0;  // of the disc, in pixels
  std::vector<float> value;     // albedo 0.05..1; negative outside the disc
  std::vector<float> relief;    // -0.5..0.5, roughness that frays the terminator
};

// The face in a square of `size` pixels with a centred disc of `radius` pixels.
MoonFace DrawMoonFace(int size, double radius);

// A byte form that keeps every float exactly, and the way back; Decode
// fails on anything else, a truncated or altered form included.
std::string EncodeMoonFace(const MoonFace& face);
bool DecodeMoonFace(std::string_view bytes, MoonFace& face);

}  // namespace pictures
