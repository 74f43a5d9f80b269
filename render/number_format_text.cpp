#include "number_format_text.h"

#include <cctype>
#include <cmath>

#include "base/date_serial.h"
#include "base/printf_number.h"

namespace trevallo::render {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::vector<std::string_view> SplitSections(std::string_view code) {
  std::vector<std::string_view> sections;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '"')
      quoted = !quoted;
    else if (!quoted && code[i] == '\\')
      ++i;
    else if (!quoted && code[i] == ';') {
      sections.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(code.substr(start));
  return sections;
}

void AddLiteral(std::vector<NumberFormatText::Token> &tokens, std::string_view text) {
  if (!tokens.empty() && tokens.back().kind == NumberFormatText::Token::Literal) {
    tokens.back().text += text;
  } else {
    tokens.push_back({NumberFormatText::Token::Literal, std::string(text), 0});
  }
}

const char *const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
const char *const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

std::string Padded(long value, int width) {
  std::string text = std::to_string(value);
  while (static_cast<int>(text.size()) < width)
    text.insert(text.begin(), '0');
  return text;
}

} // namespace

std::string GeneralNumberText(double value) {
  if (value == 0 || !std::isfinite(value)) return "0";
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e11 || magnitude < 1e-9) {
    // "1.20000E+12" → "1.2E+12"
    std::string text = PrintfNumber(value, 'E', 5);
    const auto e = text.find('E');
    std::string mantissa = text.substr(0, e), exponent = text.substr(e);
    while (mantissa.back() == '0')
      mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    return mantissa + exponent;
  }
  const int integer_digits =
      magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
  const int decimals = std::max(0, 10 - integer_digits);
  std::string text = PrintfNumber(value, 'f', decimals);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0')
      text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

NumberFormatText::NumberFormatText(std::string_view code, bool date1904) : date1904_(date1904) {
  for (std::string_view part : SplitSections(code)) {
    Section section;
    if (EqualsIgnoringCase(part, "General") || (part.empty() && sections_.empty())) {
      section.general = true;
      sections_.push_back(section);
      continue;
    }
    bool in_decimals = false, has_digits = false, last_was_hour = false;
    for (std::size_t i = 0; i < part.size(); ++i) {
      const char c = part[i];
      const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      auto run = [&](char letter) {
        std::size_t j = i;
        while (j < part.size() && std::tolower(static_cast<unsigned char>(part[j])) == letter)
          ++j;
        const int width = static_cast<int>(j - i);
        i = j - 1;
        return width;
      };
      if (c == '"') {
        const auto end = part.find('"', i + 1);
        AddLiteral(section.tokens,
                   part.substr(i + 1, (end == std::string_view::npos ? part.size() : end) - i - 1));
        i = end == std::string_view::npos ? part.size() : end;
      } else if (c == '\\' && i + 1 < part.size()) {
        // An escaped character: one UTF-8 sequence.
        std::size_t length = 1;
        while (i + 1 + length < part.size() &&
               (static_cast<unsigned char>(part[i + 1 + length]) & 0xC0) == 0x80)
          ++length;
        AddLiteral(section.tokens, part.substr(i + 1, length));
        i += length;
      } else if (c == '[') {
        // Colours, conditions and locales ([Red], [$-804], [$¥-804]) change no digit; a currency
        // symbol in a locale bracket is shown.
        const auto end = part.find(']', i);
        std::string_view inside =
            part.substr(i + 1, (end == std::string_view::npos ? part.size() : end) - i - 1);
        if (!inside.empty() && inside[0] == '$') {
          const auto dash = inside.find('-');
          AddLiteral(
              section.tokens,
              inside.substr(1, dash == std::string_view::npos ? inside.size() - 1 : dash - 1));
        } else if (!inside.empty() &&
                   (inside[0] == '<' || inside[0] == '>' || inside[0] == '=' ||
                    std::tolower(static_cast<unsigned char>(inside[0])) == 'h' ||
                    std::tolower(static_cast<unsigned char>(inside[0])) == 'm' ||
                    std::tolower(static_cast<unsigned char>(inside[0])) == 's')) {
          supported_ = false; // conditions and elapsed time
        }
        i = end == std::string_view::npos ? part.size() : end;
      } else if (c == '_' || c == '*') {
        if (c == '_') AddLiteral(section.tokens, " ");
        ++i; // the character after it only pads
      } else if (c == '0' || c == '#' || c == '?') {
        if (!has_digits) section.tokens.push_back({Token::Digits, "", 0});
        has_digits = true;
        if (in_decimals)
          ++section.decimals;
        else if (c == '0')
          ++section.min_integer_digits;
      } else if (c == '.' && has_digits && !in_decimals) {
        in_decimals = true;
      } else if (c == '.' && !has_digits && i + 1 < part.size() &&
                 (part[i + 1] == '0' || part[i + 1] == '#')) {
        section.tokens.push_back({Token::Digits, "", 0});
        has_digits = true;
        in_decimals = true;
      } else if (c == ',' && has_digits && !in_decimals) {
        section.grouping = true;
      } else if (c == '%') {
        section.percent = true;
        AddLiteral(section.tokens, "%");
      } else if ((c == 'E' || c == 'e') && has_digits && i + 1 < part.size() &&
                 (part[i + 1] == '+' || part[i + 1] == '-')) {
        section.scientific = true;
        std::size_t j = i + 2;
        int digits = 0;
        while (j < part.size() && (part[j] == '0' || part[j] == '#'))
          ++j, ++digits;
        section.exponent_digits = digits;
        i = j - 1;
      } else if (lower == 'y') {
        const int width = run('y');
        section.tokens.push_back({Token::Year, "", width <= 2 ? 2 : 4});
        last_was_hour = false;
      } else if (lower == 'd') {
        section.tokens.push_back({Token::Day, "", run('d')});
        last_was_hour = false;
      } else if (lower == 'h') {
        section.tokens.push_back({Token::Hour, "", run('h')});
        last_was_hour = true;
      } else if (lower == 's') {
        section.tokens.push_back({Token::Second, "", run('s')});
        // "mm:ss": the m before seconds is minutes.
        for (auto it = section.tokens.rbegin() + 1; it != section.tokens.rend(); ++it) {
          if (it->kind == Token::Month && it->width <= 2) {
            it->kind = Token::Minute;
            break;
          }
          if (it->kind != Token::Literal) break;
        }
      } else if (lower == 'm') {
        const int width = run('m');
        section.tokens.push_back(
            {last_was_hour && width <= 2 ? Token::Minute : Token::Month, "", width});
        last_was_hour = false;
      } else if (EqualsIgnoringCase(part.substr(i, 5), "AM/PM")) {
        section.tokens.push_back({Token::AmPm, "", 0});
        i += 4;
      } else if (lower >= 'a' && lower <= 'z' && lower != 'e') {
        supported_ = false; // a letter code of another locale ("b" Buddhist years, "g" eras)
      } else {
        AddLiteral(section.tokens, part.substr(i, 1));
      }
    }
    for (const Token &token : section.tokens) {
      if (token.kind != Token::Literal && token.kind != Token::Digits) is_date_ = true;
    }
    if (has_digits && is_date_) supported_ = false; // fractions of seconds and the like
    sections_.push_back(section);
  }
  if (sections_.empty()) sections_.push_back(Section{.tokens = {}, .general = true});
  if (!supported_) {
    sections_.assign(1, Section{.tokens = {}, .general = true});
    is_date_ = false;
  }
}

std::string NumberFormatText::Format(double value) const {
  if (!std::isfinite(value)) return "#NUM!";
  // Tick positions come from sums of the major unit: a last binary digit must not show.
  if (value != 0) {
    const double scale = std::pow(10.0, 14 - std::floor(std::log10(std::fabs(value))));
    if (std::isfinite(scale) && std::isfinite(value * scale))
      value = std::round(value * scale) / scale;
  }
  if (value < 0 && sections_.size() >= 2 && !is_date_) return FormatSection(sections_[1], -value);
  if (value == 0 && sections_.size() >= 3 && !is_date_) return FormatSection(sections_[2], value);
  return FormatSection(sections_[0], value);
}

std::string NumberFormatText::FormatSection(const Section &section, double value) const {
  if (section.general) return GeneralNumberText(value);
  std::string out;
  const bool has_digits = [&] {
    for (const Token &token : section.tokens)
      if (token.kind == Token::Digits) return true;
    return false;
  }();
  if (is_date_) {
    const CivilDate date = DateOfSerial(value, date1904_);
    const double fraction = value - std::floor(value);
    long seconds = std::lround(fraction * 86400.0);
    const long hour = seconds / 3600 % 24, minute = seconds / 60 % 60, second = seconds % 60;
    const bool twelve_hours = [&] {
      for (const Token &token : section.tokens)
        if (token.kind == Token::AmPm) return true;
      return false;
    }();
    const long weekday =
        (static_cast<long>(std::floor(SerialOfDate(date, false))) + 6) % 7; // serial 1 was a Sunday
    for (const Token &token : section.tokens) {
      switch (token.kind) {
      case Token::Literal: out += token.text; break;
      case Token::Year:
        out += token.width == 2 ? Padded(date.year % 100, 2) : std::to_string(date.year);
        break;
      case Token::Month:
        if (token.width <= 2)
          out += Padded(date.month, token.width);
        else if (token.width == 3)
          out += std::string(kMonthNames[date.month - 1]).substr(0, 3);
        else if (token.width == 4)
          out += kMonthNames[date.month - 1];
        else
          out += kMonthNames[date.month - 1][0];
        break;
      case Token::Day:
        if (token.width <= 2)
          out += Padded(date.day, token.width);
        else if (token.width == 3)
          out += std::string(kDayNames[weekday]).substr(0, 3);
        else
          out += kDayNames[weekday];
        break;
      case Token::Hour: {
        long shown = twelve_hours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
        out += Padded(shown, std::min(token.width, 2));
        break;
      }
      case Token::Minute: out += Padded(minute, std::min(token.width, 2)); break;
      case Token::Second: out += Padded(second, std::min(token.width, 2)); break;
      case Token::AmPm: out += hour < 12 ? "AM" : "PM"; break;
      case Token::Digits: break;
      }
    }
    return out;
  }
  if (!has_digits) {
    for (const Token &token : section.tokens)
      out += token.text;
    return out;
  }
  double shown = section.percent ? value * 100 : value;
  std::string digits;
  if (section.scientific) {
    std::string text = PrintfNumber(std::fabs(shown), 'E', section.decimals);
    const auto e = text.find('E');
    std::string exponent = text.substr(e + 2);
    while (static_cast<int>(exponent.size()) > std::max(1, section.exponent_digits) &&
           exponent[0] == '0')
      exponent.erase(0, 1);
    digits = text.substr(0, e) + "E" + text[e + 1] + exponent;
  } else {
    digits = PrintfNumber(std::fabs(shown), 'f', section.decimals);
    auto point = digits.find('.');
    std::string integer = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point);
    if (integer == "0" && section.min_integer_digits == 0) integer.clear();
    while (static_cast<int>(integer.size()) < section.min_integer_digits)
      integer.insert(integer.begin(), '0');
    if (section.grouping) {
      for (int at = static_cast<int>(integer.size()) - 3; at > 0; at -= 3)
        integer.insert(at, ",");
    }
    digits = integer + fraction;
  }
  // A negative number in a one-section format gets the minus sign; "-0.00" is shown as 0.00.
  const bool negative = shown < 0 && digits.find_first_not_of("0.,E+-") != std::string::npos;
  for (const Token &token : section.tokens) {
    if (token.kind == Token::Digits)
      out += (negative && sections_.size() < 2 ? "-" : "") + digits;
    else
      out += token.text;
  }
  return out;
}

} // namespace trevallo::render
