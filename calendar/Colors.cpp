// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/Colors.h"

namespace calendar {

// Values here and in the sets below follow the field order of TCalendarColors, so reordering its
// fields would silently swap colours.
TCalendarColors TCalendarColors::DefaultBackground() {
  return {clBtnFace, clWindow, clAqua, clHighlight, clWindow, clWindow, clWindow};
}
TCalendarColors TCalendarColors::DefaultText() {
  return {clBtnText, clRed, clWindowText, clHighlightText, clWindowText, clBlue, clMaroon};
}
TCalendarColors TCalendarColors::MainWindowBackground() {
  // Differs from DefaultBackground only in Marked: lime instead of aqua.
  return {clBtnFace, clWindow, clLime, clHighlight, clWindow, clWindow, clWindow};
}
TCalendarColors TCalendarColors::MainWindowText() {
  return {clBtnText, clRed, clGray, clHighlightText, clWindowText, clBlue, clMaroon};
}

}  // namespace calendar
