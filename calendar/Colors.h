// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar's colours and colour sets. 0x00BBGGRR for plain colours;
// system colours carry a tag in the top byte and are resolved by the widget
// from its palette.
#pragma once

#include <cstdint>

using TColor = std::uint32_t;

namespace calendar {

constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>(r & 0xFF) | (static_cast<TColor>(g & 0xFF) << 8) |
         (static_cast<TColor>(b & 0xFF) << 16);
}
constexpr TColor kSystemColorTag = 0xFF000000u;
constexpr bool IsSystemColor(TColor c) { return (c & kSystemColorTag) == kSystemColorTag; }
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
constexpr TColor SystemColor(TSystemColorIndex i) { return kSystemColorTag | static_cast<TColor>(i); }

}  // namespace calendar

constexpr TColor clBtnFace = calendar::SystemColor(calendar::sciBtnFace);
constexpr TColor clBtnText = calendar::SystemColor(calendar::sciBtnText);
constexpr TColor clWindow = calendar::SystemColor(calendar::sciWindow);
constexpr TColor clWindowText = calendar::SystemColor(calendar::sciWindowText);
constexpr TColor clHighlight = calendar::SystemColor(calendar::sciHighlight);
constexpr TColor clHighlightText = calendar::SystemColor(calendar::sciHighlightText);
constexpr TColor clBtnShadow = calendar::SystemColor(calendar::sciBtnShadow);
constexpr TColor clBtnHighlight = calendar::SystemColor(calendar::sciBtnHighlight);
constexpr TColor clWindowFrame = calendar::SystemColor(calendar::sciWindowFrame);

constexpr TColor clBlack = calendar::RGBColor(0, 0, 0);
constexpr TColor clMaroon = calendar::RGBColor(128, 0, 0);
constexpr TColor clGreen = calendar::RGBColor(0, 128, 0);
constexpr TColor clGray = calendar::RGBColor(128, 128, 128);
constexpr TColor clSilver = calendar::RGBColor(192, 192, 192);
constexpr TColor clRed = calendar::RGBColor(255, 0, 0);
constexpr TColor clLime = calendar::RGBColor(0, 255, 0);
constexpr TColor clBlue = calendar::RGBColor(0, 0, 255);
constexpr TColor clAqua = calendar::RGBColor(0, 255, 255);
constexpr TColor clWhite = calendar::RGBColor(255, 255, 255);

struct TCalendarColors {
  TColor Headers = clBtnFace;
  TColor Holiday = clWindow;
  TColor Marked = clAqua;
  TColor Selected = clHighlight;
  TColor Standard = clWindow;
  TColor Today = clWindow;
  TColor Weekend = clWindow;

  bool operator==(const TCalendarColors&) const = default;
  // Copies the seven colours from source.
  void Assign(const TCalendarColors& source) { *this = source; }

  static TCalendarColors DefaultBackground();
  static TCalendarColors DefaultText();
  // The sets the main window's form uses.
  static TCalendarColors MainWindowBackground();
  static TCalendarColors MainWindowText();
};

