// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pictures/MoonFace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pictures {
namespace {

// Models the moon's near side as brightness over a unit sphere, samples it into a square of pixels
// and turns the result into bytes and back. DrawMoonFace maps each pixel near the disc to a point
// of the sphere and asks Albedo, which layers noise, the maria and the craters from the table that
// MoonSurface builds once. EncodeMoonFace stores only the disc pixels; DecodeMoonFace checks tag,
// hash, header and row spans and replaces the caller's face only when all of it holds. A negative
// value marks a pixel outside the disc, and both the drawing and the byte form depend on that.
constexpr double kPi = 3.14159265358979323846;

// The edges may come in falling order: Smoothstep(1.0, 0.5, d) is 1 up to d = 0.5 and 0 from d =
// 1, and d = 0.75 gives t = -0.25 / -0.5 = 0.5. Equal edges would divide by zero.
double Smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

uint32_t Hash3(int x, int y, int z) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
               static_cast<uint32_t>(z) * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

double Lattice(int x, int y, int z) { return (Hash3(x, y, z) & 0xffffff) / double(0xffffff); }

// Smooth value noise in 0..1.
double ValueNoise(double x, double y, double z) {
  // floor, not a bare cast: -0.3 must fall in cell -1 with fraction 0.7, while a cast would give
  // cell 0 and fraction -0.3.
  const int xi = int(std::floor(x)), yi = int(std::floor(y)), zi = int(std::floor(z));
  const double fx = x - xi, fy = y - yi, fz = z - zi;
  const double u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy), w = fz * fz * (3 - 2 * fz);
  auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
  const double x00 = lerp(Lattice(xi, yi, zi), Lattice(xi + 1, yi, zi), u);
  const double x10 = lerp(Lattice(xi, yi + 1, zi), Lattice(xi + 1, yi + 1, zi), u);
  const double x01 = lerp(Lattice(xi, yi, zi + 1), Lattice(xi + 1, yi, zi + 1), u);
  const double x11 = lerp(Lattice(xi, yi + 1, zi + 1), Lattice(xi + 1, yi + 1, zi + 1), u);
  return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

double Fractal(double x, double y, double z, int octaves) {
  double sum = 0, amp = 0.5, norm = 0, f = 1;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * ValueNoise(x * f, y * f, z * f);
    norm += amp;
    amp *= 0.5;
    f *= 2.03;
  }
  // Dividing by the summed weights keeps the result in 0..1 whatever the number of octaves: three
  // add up to 0.5 + 0.25 + 0.125 = 0.875. At least one octave is needed, or this is 0 / 0.
  return sum / norm;
}

struct Vec3 {
  double x, y, z;
};
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Unit vector of a selenographic position: x east (right as seen from the
// northern hemisphere), y north, z towards the earth.
Vec3 FromLatLon(double latDeg, double lonDeg) {
  const double la = latDeg * kPi / 180, lo = lonDeg * kPi / 180;
  return {std::cos(la) * std::sin(lo), std::sin(la), std::cos(la) * std::cos(lo)};
}

struct Mare {
  Vec3 centre;
  double radius;  // angular radius, radians
  double weight;
};

struct Crater {
  Vec3 centre;
  double radius;   // angular radius, radians
  double cosReach; // cosine of the distance beyond which it has no effect
  double rim;      // brightness of the rim
  double floor;    // darkening (>0) or brightening (<0) of the floor
};

struct Surface {
  std::vector<Mare> maria;
  std::vector<Crater> craters;
  std::vector<Crater> rayCraters;
};

Mare M(double lat, double lon, double radiusDeg, double weight) {
  return {FromLatLon(lat, lon), radiusDeg * kPi / 180, weight};
}

const Surface& MoonSurface() {
  // C++ runs this initialiser once, even when two threads arrive together.
  static const Surface surface = [] {
    Surface s;
    // The near side's maria as a sum of soft blobs; the sum is cut by a
    // noisy threshold, so neighbouring blobs merge into irregular seas.
    s.maria = {
        M(35, -18, 13, 1.0),  M(40, -5, 7, 0.8),   M(28, -30, 9, 0.9),   M(25, -10, 8, 0.8),   // Imbrium
        M(28, 17, 8, 1.0),    M(22, 12, 5, 0.7),                                              // Serenitatis
        M(8, 30, 9, 1.0),     M(2, 23, 5, 0.8),    M(14, 36, 5, 0.8),    M(5, 38, 5, 0.7),    // Tranquillitatis
        M(17, 59, 5.5, 1.1),                                                                  // Crisium
        M(-6, 50, 6.5, 0.9),  M(-1, 55, 4, 0.7),   M(-12, 53, 4, 0.7),                        // Fecunditatis
        M(-15, 35, 4.5, 0.9),                                                                 // Nectaris
        M(20, -57, 11, 0.9),  M(8, -52, 10, 0.9),  M(32, -53, 9, 0.85),  M(-3, -42, 8, 0.8),  // Procellarum
        M(45, -45, 6, 0.7),   M(12, -64, 7, 0.8),  M(-8, -58, 6, 0.6),   M(2, -30, 6, 0.55),
        M(-20, -16, 7.5, 0.9), M(-12, -22, 5, 0.7),                                           // Nubium, Cognitum
        M(-24, -39, 4.5, 1.0),                                                                // Humorum
        M(8, -31, 4.5, 0.6),                                                                  // Insularum
        M(56, -25, 5, 0.65),  M(57, -8, 5, 0.7),   M(56, 8, 5, 0.65),    M(55, 24, 4.5, 0.6), // Frigoris
        M(13, 4, 3.5, 0.8),   M(2, 1, 2.5, 0.55),  M(-4, 7, 2.5, 0.5),                        // Vaporum, Medii
        M(-5, -68, 3, 1.0),                                                                   // Grimaldi
        M(51.6, -9.4, 1.5, 1.3),                                                              // Plato's floor
        M(-52, 30, 3, 0.4),   M(-45, 60, 3, 0.5),                                             // small southern patches
    };
    auto crater = [](std::vector<Crater>& into, double lat, double lon, double radiusDeg, double rim, double floor) {
      const double r = radiusDeg * kPi / 180;
      // The cosine falls with distance, so Albedo can drop far points with one comparison. At 1.6
      // radii the rim term is exp(-4), about 0.02, too faint for a visible cut.
      into.push_back({FromLatLon(lat, lon), r, std::cos(std::min(kPi, r * 1.6)), rim, floor});
    };
    // Kept in a list of their own because their halo and rays reach far beyond cosReach, which
    // Albedo does not test for them.
    crater(s.rayCraters, -43.3, -11.2, 2.6, 0.5, -0.3);   // Tycho
    crater(s.rayCraters, 9.6, -20.1, 2.8, 0.35, -0.15);   // Copernicus
    crater(s.rayCraters, 8.1, -38.0, 1.1, 0.35, -0.25);   // Kepler
    crater(s.craters, 23.7, -47.4, 1.2, 0.6, -0.5);       // Aristarchus
    crater(s.craters, -11.4, 26.4, 3.0, 0.25, 0.05);      // Theophilus
    crater(s.craters, -29.3, -8.7, 4.0, 0.18, 0.05);      // Walter
    crater(s.craters, -58.4, -14.3, 3.8, 0.18, 0.08);     // Clavius
    crater(s.craters, -20.0, 60.0, 2.2, 0.22, 0.05);      // Petavius
    crater(s.craters, -9.2, -1.9, 3.0, 0.15, 0.05);       // Ptolemaeus
    // A scatter of small highland craters, fixed seed so every run draws the same moon.
    uint32_t seed = 20260101u;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < 90; ++i) {
      // Through asin the craters spread evenly over the sphere's area; evenly drawn latitudes
      // would crowd them at the poles.
      const double lat = std::asin(next() * 2 - 1) * 180 / kPi;
      const double lon = next() * 176 - 88;
      const double r = 0.5 + next() * next() * 2.4;
      crater(s.craters, lat, lon, r, 0.06 + 0.12 * next(), 0.02 + 0.06 * next());
    }
    return s;
  }();
  return surface;
}

// Albedo (0..1) of the surface point p.
double Albedo(const Vec3& p) {
  const Surface& s = MoonSurface();
  // The added offsets move grain and blotch to different parts of the noise, so the fine and the
  // broad pattern do not follow each other.
  const double grain = Fractal(p.x * 14 + 11, p.y * 14 + 7, p.z * 14 + 3, 5);
  const double blotch = Fractal(p.x * 5 + 31, p.y * 5 + 17, p.z * 5 + 13, 3);
  // Warp the point a little before asking the maria, for ragged shores.
  const Vec3 w{p.x + 0.07 * (Fractal(p.x * 6 + 1, p.y * 6, p.z * 6, 3) - 0.5),
               p.y + 0.07 * (Fractal(p.x * 6, p.y * 6 + 5, p.z * 6, 3) - 0.5), p.z};
  double field = 0;
  for (const Mare& m : s.maria) {
    const double c = Dot(w, m.centre);
    if (c < 0) continue;
    const double d2 = 2.0 * (1.0 - c) / (m.radius * m.radius);  // (distance / radius)^2, small angles
    // At a blob's nominal edge this is weight * exp(-0.9), about 0.41 for weight 1. The threshold
    // below turns that into roughly half sea, so a lone blob's shore falls near its radius.
    field += m.weight * std::exp(-0.9 * d2);
  }
  const double mare = Smoothstep(0.18, 0.62, field + 0.30 * (blotch - 0.5));
  const double deep = Smoothstep(0.6, 1.3, field);
  double a = 0.60 + 0.22 * (grain - 0.5) + 0.10 * (blotch - 0.5);    // highlands
  const double sea = 0.25 - 0.06 * deep + 0.08 * (grain - 0.5) + 0.10 * (blotch - 0.5);
  a += (sea - a) * mare;
  for (const Crater& c : s.craters) {
    const double cd = Dot(p, c.centre);
    if (cd < c.cosReach) continue;
    const double d = std::sqrt(2.0 * (1.0 - cd)) / c.radius;
    const double rim = std::exp(-std::pow((d - 1.0) / 0.3, 2));
    a += 0.12 * c.rim * rim - 0.18 * c.floor * Smoothstep(1.0, 0.5, d);
  }
  for (const Crater& c : s.rayCraters) {
    const double cd = Dot(p, c.centre);
    const double d = std::sqrt(std::max(0.0, 2.0 * (1.0 - cd))) / c.radius;
    if (d < 1.6) {
      const double rim = std::exp(-std::pow((d - 1.0) / 0.3, 2));
      a += 0.2 * c.rim * rim - 0.2 * c.floor * Smoothstep(1.0, 0.4, d);
    }
    // A bright halo and soft rays running away from the crater.
    const double reach = c.radius * (c.rim > 0.4 ? 14.0 : 6.0);
    // Back to radians, to compare with reach: 14 radii or 36 degrees for Tycho, whose rim of 0.5
    // is above 0.4, but 6 radii or 17 degrees for Copernicus.
    const double dist = d * c.radius;
    if (dist < reach) {
      const Vec3 q{p.x - c.centre.x * cd, p.y - c.centre.y * cd, p.z - c.centre.z * cd};
      const double ang = std::atan2(q.y, q.x);
      // Whole multiples of the angle close the pattern where atan2 jumps from pi to -pi. The
      // fourth power thins the rays: 0.5 drops to 0.06.
      const double ray = std::pow(std::max(0.0, 0.5 + 0.5 * std::sin(ang * 7.0 + 0.7) * std::sin(ang * 5.0 + 2.1)), 4.0) *
                         (0.4 + 0.6 * grain);
      const double fade = 1.0 - dist / reach;
      // The last factor keeps halo and rays off the crater's floor; they set in between 0.8 and
      // 1.6 radii.
      a += (0.16 * ray * fade + 0.22 * fade * fade * fade * fade) * Smoothstep(0.8, 1.6, d);
    }
  }
  // The lower bound also keeps every disc pixel positive, since negative values mean outside.
  return std::clamp(a, 0.05, 1.0);
}

}  // namespace

MoonFace DrawMoonFace(int size, double radius) {
  MoonFace face;
  face.size = size;
  face.centre = size / 2.0;
  face.radius = radius;
  face.value.assign(size_t(size) * size, -1.0f);
  face.relief.assign(size_t(size) * size, 0.0f);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples the pixel's middle. Rows run downwards but north is up, hence the reversed sign
      // for y: with size 4 and radius 2, pixel (0, 0) becomes (-0.75, 0.75).
      const double nx = (x + 0.5 - face.centre) / face.radius;
      const double ny = (face.centre - (y + 0.5)) / face.radius;
      const double r2 = nx * nx + ny * ny;
      // One pixel beyond the rim is still filled, because RenderPhase blends pixels whose middle
      // lies up to half a pixel outside and needs an albedo there.
      if (r2 > std::pow(1.0 + 1.0 / face.radius, 2)) continue;
      const double r = std::sqrt(r2), rr = std::min(r, 1.0);
      // Points beyond the rim are pulled back onto it, with z = 0. At the very centre r is 0 and
      // the division is avoided, giving (0, 0, 1).
      const Vec3 n{r > 0 ? nx * rr / r : 0.0, r > 0 ? ny * rr / r : 0.0, std::sqrt(std::max(0.0, 1.0 - rr * rr))};
      face.value[size_t(y) * size + x] = float(Albedo(n));
      face.relief[size_t(y) * size + x] = float(Fractal(n.x * 16 + 3, n.y * 16 + 9, n.z * 16 + 1, 4) - 0.5);
    }
  return face;
}

// The form: "SLVFACE1", the side (u32), the disc radius (f64 bits), then for
// each row the first disc pixel and the count (u32 each), then the values
// and the reliefs of the disc pixels, row by row, each float's four bytes
// split into four planes (lowest byte first), and an FNV-1a hash of all
// before it (u64). Numbers are little-endian. The planes put the slowly
// changing sign, exponent and high mantissa bytes together, which the
// resource compression then packs well.
namespace {

constexpr std::string_view kMagic = "SLVFACE1";
// Bounds what Decode allocates: at this side each float array takes 4096 * 4096 * 4 bytes, 64 MiB.
constexpr int kLargestSide = 4096;

void PutU32(std::string& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}

void PutU64(std::string& out, std::uint64_t v) {
  for (int k = 0; k < 8; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// The words 0x3f000000 and 0x3f100000 become 00 00, 00 00, 00 10, 3f 3f.
void PutPlanes(std::string& out, const std::vector<std::uint32_t>& words) {
  for (int k = 0; k < 4; ++k)
    for (std::uint32_t w : words) out.push_back(static_cast<char>((w >> (8 * k)) & 0xff));
}

// A cursor over bytes that it does not own, so they must outlive it. at_ moves only after a length
// check and never passes the end, which keeps bytes_.size() - at_ from wrapping.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool U32(std::uint32_t& v) {
    if (bytes_.size() - at_ < 4) return false;
    v = 0;
    for (int k = 0; k < 4; ++k) v |= std::uint32_t(static_cast<unsigned char>(bytes_[at_ + k])) << (8 * k);
    at_ += 4;
    return true;
  }
  bool U64(std::uint64_t& v) {
    std::uint32_t lo = 0, hi = 0;
    if (!U32(lo) || !U32(hi)) return false;
    v = lo | (std::uint64_t(hi) << 32);
    return true;
  }
  bool Planes(std::size_t count, std::vector<std::uint32_t>& words) {
    // Division instead of 4 * count, so a huge count cannot overflow; failing before assign also
    // means nothing is allocated for it.
    if ((bytes_.size() - at_) / 4 < count) return false;
    words.assign(count, 0);
    for (int k = 0; k < 4; ++k)
      for (std::size_t i = 0; i < count; ++i)
        words[i] |= std::uint32_t(static_cast<unsigned char>(bytes_[at_ + k * count + i])) << (8 * k);
    at_ += 4 * count;
    return true;
  }
  std::size_t At() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

std::uint32_t Bits(float f) {
  std::uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

float FromBits(std::uint32_t w) {
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

}  // namespace

std::string EncodeMoonFace(const MoonFace& face) {
  std::string out(kMagic);
  PutU32(out, static_cast<std::uint32_t>(face.size));
  std::uint64_t radiusBits;
  std::memcpy(&radiusBits, &face.radius, sizeof radiusBits);
  PutU64(out, radiusBits);
  std::vector<std::uint32_t> values, reliefs;
  for (int y = 0; y < face.size; ++y) {
    const std::size_t row = std::size_t(y) * face.size;
    // A row is stored as one run, which fits a disc: -1 -1 0.3 0.4 -1 gives first 2 and count 2. A
    // row without disc pixels gives first = size and count 0, which Decode accepts.
    int first = 0;
    while (first < face.size && face.value[row + first] < 0) ++first;
    int end = first;
    while (end < face.size && face.value[row + end] >= 0) ++end;
    PutU32(out, static_cast<std::uint32_t>(first));
    PutU32(out, static_cast<std::uint32_t>(end - first));
    for (int x = first; x < end; ++x) {
      values.push_back(Bits(face.value[row + x]));
      reliefs.push_back(Bits(face.relief[row + x]));
    }
  }
  PutPlanes(out, values);
  PutPlanes(out, reliefs);
  PutU64(out, Fnv1a(out));
  return out;
}

bool DecodeMoonFace(std::string_view bytes, MoonFace& face) {
  // The length comes first, so that none of the later size - 8 subtractions can wrap.
  if (bytes.size() < kMagic.size() + 8 || bytes.substr(0, kMagic.size()) != kMagic) return false;
  std::uint64_t hash = 0;
  Reader tail(bytes.substr(bytes.size() - 8));
  if (!tail.U64(hash) || hash != Fnv1a(bytes.substr(0, bytes.size() - 8))) return false;
  Reader in(bytes.substr(kMagic.size(), bytes.size() - 8 - kMagic.size()));
  std::uint32_t side = 0;
  std::uint64_t radiusBits = 0;
  if (!in.U32(side) || side == 0 || side > kLargestSide || !in.U64(radiusBits)) return false;
  MoonFace out;
  out.size = static_cast<int>(side);
  out.centre = out.size / 2.0;
  std::memcpy(&out.radius, &radiusBits, sizeof out.radius);
  // Put as a negation so that a NaN radius fails too, since these comparisons are false for NaN.
  if (!(out.radius > 0 && out.radius <= out.size)) return false;
  std::vector<std::uint32_t> first(side), count(side);
  std::size_t total = 0;
  for (std::uint32_t y = 0; y < side; ++y) {
    // first is checked before side - first is formed, as the unsigned difference would wrap
    // otherwise. With side 60 and first 50, a count of 10 still passes and 11 fails.
    if (!in.U32(first[y]) || !in.U32(count[y]) || first[y] > side || count[y] > side - first[y]) return false;
    total += count[y];
  }
  std::vector<std::uint32_t> values, reliefs;
  if (!in.Planes(total, values) || !in.Planes(total, reliefs)) return false;
  if (in.At() != bytes.size() - 8 - kMagic.size()) return false;
  out.value.assign(std::size_t(side) * side, -1.0f);
  out.relief.assign(std::size_t(side) * side, 0.0f);
  std::size_t i = 0;
  for (std::uint32_t y = 0; y < side; ++y)
    for (std::uint32_t x = first[y]; x < first[y] + count[y]; ++x, ++i) {
      const std::size_t at = std::size_t(y) * side + x;
      out.value[at] = FromBits(values[i]);
      out.relief[at] = FromBits(reliefs[i]);
      // Rejects NaN as well as negative values, which would read as outside the disc.
      if (!(out.value[at] >= 0)) return false;
    }
  face = std::move(out);
  return true;
}

}  // namespace pictures
