// SPDX-License-Identifier: GPL-3.0-or-later
// A strict structural check of an iCalendar text, for the tests: line
// endings, folding, component nesting and the properties every event needs.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace almanac_test {

// Physical lines without their CRLF; a text whose lines do not all end with
// CRLF gives an empty list plus a marker line "<bad line ending>".
inline std::vector<std::string> PhysicalLines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    // A last line without CRLF finds no match here and rejects the whole text, while an empty text
    // never enters the loop and gives an empty list without the marker.
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) return {"<bad line ending>"};
    std::string line = text.substr(pos, end - pos);
    // The search stops only at a full CRLF, so a lone CR or LF would stay inside the line:
    // "A\nB\r\n" arrives here as "A\nB".
    if (line.find('\r') != std::string::npos || line.find('\n') != std::string::npos)
      return {"<bad line ending>"};
    out.push_back(line);
    pos = end + 2;
  }
  return out;
}

inline bool IsDigits(const std::string& s) {
  // Without this the loop would pass an empty string as digits.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

inline bool IsDate(const std::string& s) { return s.size() == 8 && IsDigits(s); }
inline bool IsUtcDateTime(const std::string& s) {
  // The length test comes first because the indexing and substr calls after it rely on 16
  // characters, as in 20250621T034700Z: 8 digits, T, 6 digits, Z.
  return s.size() == 16 && IsDigits(s.substr(0, 8)) && s[8] == 'T' && IsDigits(s.substr(9, 6)) &&
         s[15] == 'Z';
}

inline bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: 0xC3 >> 5 is 6, so two bytes. A continuation byte
    // in lead position, or 0xF8 and above, gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Must precede the loop below, which reads up to s[i + n - 1].
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Empty when the text passes; else the first problem found.
inline std::string CheckIcs(const std::string& text) {
  if (!ValidUtf8(text)) return "not UTF-8";
  std::vector<std::string> physical = PhysicalLines(text);
  if (physical.size() == 1 && physical[0] == "<bad line ending>") return "a line does not end with CRLF";
  std::vector<std::string> lines;
  for (const std::string& l : physical) {
    // Counted in bytes before unfolding, with a continuation's leading blank included and the CRLF
    // left out.
    if (l.size() > 75) return "line longer than 75 octets: " + l;
    if (!l.empty() && (l[0] == ' ' || l[0] == '\t')) {
      if (lines.empty()) return "continuation line first";
      // Only the one folding blank goes, so a second space belongs to the value.
      lines.back() += l.substr(1);
    } else {
      lines.push_back(l);
    }
  }
  if (lines.empty() || lines.front() != "BEGIN:VCALENDAR") return "does not begin with BEGIN:VCALENDAR";
  if (lines.back() != "END:VCALENDAR") return "does not end with END:VCALENDAR";

  std::vector<std::string> stack;
  std::map<std::string, int> props;  // of the current component
  std::map<std::string, std::string> values;
  std::set<std::string> uids;
  bool sawVersion = false, sawProdid = false;
  for (const std::string& line : lines) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return "no property name and value: " + line;
    std::string head = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    // "DTSTART;VALUE=DATE:20250621" gives the name DTSTART and the value 20250621; without a
    // semicolon, find returns npos and the whole head is the name.
    std::string name = head.substr(0, head.find(';'));
    for (char c : name)
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
        return "bad property name: " + name;
    if (name == "BEGIN") {
      if (stack.empty() && value != "VCALENDAR") return "component outside VCALENDAR";
      if (!stack.empty() && stack.back() != "VCALENDAR") return "nested " + value;
      stack.push_back(value);
      props.clear();
      values.clear();
      continue;
    }
    if (name == "END") {
      if (stack.empty() || stack.back() != value) return "END:" + value + " does not match";
      if (value == "VEVENT") {
        for (const char* need : {"UID", "DTSTAMP", "DTSTART"})
          if (props[need] != 1) return std::string("event needs exactly one ") + need;
        // The set outlives each component, so UIDs must differ across the whole text.
        if (!uids.insert(values["UID"]).second) return "UID twice: " + values["UID"];
        if (!IsUtcDateTime(values["DTSTAMP"])) return "bad DTSTAMP " + values["DTSTAMP"];
        const std::string& start = values["DTSTART"];
        // The key with a trailing semicolon holds the property's parameters, stored below. Any
        // other parameter text, such as a TZID, leaves the start to be checked as a UTC time.
        const bool allDay = values["DTSTART;"] == "VALUE=DATE";
        if (allDay ? !IsDate(start) : !IsUtcDateTime(start)) return "bad DTSTART " + start;
        if (props["DTEND"] > 1) return "DTEND twice";
        if (props["DTEND"] == 1) {
          const std::string& end = values["DTEND"];
          if (allDay != (values["DTEND;"] == "VALUE=DATE")) return "DTEND of another type";
          if (allDay ? !IsDate(end) : !IsUtcDateTime(end)) return "bad DTEND " + end;
          // Both ends have the same fixed-width form by now, so string order is time order. An
          // all-day event on 20250621 needs at least 20250622 here.
          if (end <= start) return "DTEND not after DTSTART";
        }
      }
      stack.pop_back();
      continue;
    }
    if (stack.empty()) return "property outside VCALENDAR: " + line;
    if (stack.back() == "VCALENDAR") {
      if (name == "VERSION") sawVersion = value == "2.0";
      if (name == "PRODID") sawProdid = !value.empty();
    }
    ++props[name];
    values[name] = value;
    size_t semi = head.find(';');
    // Written even without parameters, so a repeated property doesn't keep the earlier one's.
    // Names can't contain a semicolon, so these keys never clash with plain ones.
    values[name + ";"] = semi == std::string::npos ? "" : head.substr(semi + 1);
  }
  if (!stack.empty()) return "unclosed " + stack.back();
  if (!sawVersion) return "no VERSION:2.0";
  if (!sawProdid) return "no PRODID";
  return "";
}

// Number of events in the text.
inline int CountEvents(const std::string& text) {
  int n = 0;
  // The CRLF in the search text keeps out longer component names that merely start with VEVENT.
  for (size_t p = text.find("BEGIN:VEVENT\r\n"); p != std::string::npos;
       p = text.find("BEGIN:VEVENT\r\n", p + 1))
    ++n;
  return n;
}

}  // namespace almanac_test
