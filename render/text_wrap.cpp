#include "text_wrap.h"

#include <cstdint>

namespace trevallo::render {

namespace {

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

std::uint32_t CodePoint(std::string_view text, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (length == 1) return byte(0);
  std::uint32_t code = byte(0) & (0x7F >> length);
  for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
    code = (code << 6) | (byte(i) & 0x3F);
  return code;
}

// Chinese, Japanese and Korean script and their full-width punctuation: a line may break
// before and after each such character.
bool BreaksAround(std::uint32_t code) { return code >= 0x2E80 && code <= 0xFFEF; }

// The pieces a line may break between: words with the spaces after them, single CJK characters.
std::vector<std::string_view> Pieces(std::string_view line) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0, i = 0;
  while (i < line.size()) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(line[i]));
    const std::uint32_t code = CodePoint(line, i, length);
    if (BreaksAround(code)) {
      if (i > start) pieces.push_back(line.substr(start, i - start));
      pieces.push_back(line.substr(i, length));
      start = i + length;
    } else if (code == ' ' && (i + 1 >= line.size() || line[i + 1] != ' ')) {
      pieces.push_back(line.substr(start, i + 1 - start));
      start = i + 1;
    }
    i += length;
  }
  if (start < line.size()) pieces.push_back(line.substr(start));
  return pieces;
}

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

// A piece too wide for a line alone, cut between its characters.
void BreakLetters(std::string_view piece, double width, const TextMeasure &measure,
                  std::vector<std::string> &lines, std::string &current) {
  std::size_t i = 0;
  while (i < piece.size()) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(piece[i]));
    const std::string next = current + std::string(piece.substr(i, length));
    if (!current.empty() && measure(TrimEnd(next)) > width) {
      lines.push_back(std::string(TrimEnd(current)));
      current = std::string(piece.substr(i, length));
    } else {
      current = next;
    }
    i += length;
  }
}

void WrapLine(std::string_view line, double width, const TextMeasure &measure,
              std::vector<std::string> &lines) {
  std::string current;
  for (std::string_view piece : Pieces(line)) {
    const std::string next = current + std::string(piece);
    if (measure(TrimEnd(next)) <= width || TrimEnd(next).empty()) {
      current = next;
      continue;
    }
    if (!current.empty()) lines.push_back(std::string(TrimEnd(current)));
    current.clear();
    if (measure(TrimEnd(piece)) <= width)
      current = std::string(piece);
    else
      BreakLetters(piece, width, measure, lines, current);
  }
  lines.push_back(std::string(TrimEnd(current)));
}

} // namespace

std::vector<std::string> WrapText(std::string_view text, double width, const TextMeasure &measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    WrapLine(text.substr(start, end == std::string_view::npos ? end : end - start), width, measure,
             lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

} // namespace trevallo::render
