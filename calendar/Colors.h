// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar's colours and colour sets. 0x00BBGGRR for plain colours;
// system colours carry a tag in the top byte and are resolved by the widget
// from its palette.
#pragma once

#include <cstdint>

namespace calendar {

using TColor = std::uint32_t;

// Each channel is cut to 8 bits and the top byte stays 0, so the result can't pass for a system
// colour: RGBColor(128, 0, 0) is 0x00000080.
constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>(r & 0xFF) | (static_cast<TColor>(g & 0xFF) << 8) |
         (static_cast<TColor>(b & 0xFF) << 16);
}
constexpr TColor kSystemColorTag = 0xFF000000u;
// The whole top byte must be 0xFF; a partly set one still counts as a plain colour.
constexpr bool IsSystemColor(TColor c) { return (c & kSystemColorTag) == kSystemColorTag; }
// These three readers expect a plain colour. For a system colour they would return pieces of its
// index, so it has to be resolved first.
constexpr int RedOf(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

enum TSystemColorIndex : int {
  sciBtnFace = 0,
  sciBtnText,
  sciWindow,
  sciWindowText,
  sciHighlight,
  sciHighlightText,
  sciBtnShadow,
  sciBtnHighlight,
  sciWindowFrame,
};
// The index sits in the low bits under the tag: sciWindow, 2, gives 0xFF000002.
constexpr TColor SystemColor(TSystemColorIndex i) {
  return kSystemColorTag | static_cast<TColor>(i);
}

constexpr TColor clBtnFace = SystemColor(sciBtnFace);
constexpr TColor clBtnText = SystemColor(sciBtnText);
constexpr TColor clWindow = SystemColor(sciWindow);
constexpr TColor clWindowText = SystemColor(sciWindowText);
constexpr TColor clHighlight = SystemColor(sciHighlight);
constexpr TColor clHighlightText = SystemColor(sciHighlightText);
constexpr TColor clBtnShadow = SystemColor(sciBtnShadow);
constexpr TColor clBtnHighlight = SystemColor(sciBtnHighlight);
constexpr TColor clWindowFrame = SystemColor(sciWindowFrame);

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clMaroon = RGBColor(128, 0, 0);
constexpr TColor clGreen = RGBColor(0, 128, 0);
constexpr TColor clGray = RGBColor(128, 128, 128);
constexpr TColor clSilver = RGBColor(192, 192, 192);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clLime = RGBColor(0, 255, 0);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clAqua = RGBColor(0, 255, 255);
constexpr TColor clWhite = RGBColor(255, 255, 255);

// An aggregate filled by position in Colors.cpp, so the field order matters. The default values
// equal DefaultBackground().
struct TCalendarColors {
  TColor Headers = clBtnFace;
  TColor Holiday = clWindow;
  TColor Marked = clAqua;
  TColor Selected = clHighlight;
  TColor Standard = clWindow;
  TColor Today = clWindow;
  TColor Weekend = clWindow;

  // Compares the stored values, not the resolved ones: a system colour differs from a plain colour
  // even if both look the same on screen.
  bool operator==(const TCalendarColors&) const = default;
  // Copies the seven colours from source.
  void Assign(const TCalendarColors& source) { *this = source; }

  static TCalendarColors DefaultBackground();
  static TCalendarColors DefaultText();
  // The sets the main window's form uses.
  static TCalendarColors MainWindowBackground();
  static TCalendarColors MainWindowText();
};

}  // namespace calendar
