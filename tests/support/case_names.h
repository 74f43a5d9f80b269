// Names for the cases of parameterised tests: readable in the test list, and the same on every
// run (without a name, the test list shows a case's raw bytes, heap addresses included). GoogleTest
// takes only letters, digits and "_" in a name, so every other character is spelt out.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace trevallo::testing {

// "A1:B2" → "A1_colon_B2", "-1.3" → "minus_1_dot_3", "" → "empty"; a character beyond ASCII
// becomes its bytes in hex ("年" → "xE5B9B4").
inline std::string CaseName(std::string_view text) {
  std::string name;
  const auto word = [&](const char *w) {
    if (!name.empty() && name.back() != '_') name += '_';
    name += w;
    name += '_';
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      name += c;
      continue;
    }
    switch (c) {
    case ' ': word("space"); break;
    case '\t': word("tab"); break;
    case '-': word("minus"); break;
    case '+': word("plus"); break;
    case '.': word("dot"); break;
    case ',': word("comma"); break;
    case ':': word("colon"); break;
    case ';': word("semicolon"); break;
    case '$': word("dollar"); break;
    case '/': word("slash"); break;
    case '\\': word("backslash"); break;
    case '"': word("quote"); break;
    case '\'': word("apostrophe"); break;
    case '#': word("hash"); break;
    case '%': word("percent"); break;
    case '@': word("at"); break;
    case '[': word("open"); break;
    case ']': word("close"); break;
    case '(': word("paren"); break;
    case ')': word("unparen"); break;
    case '<': word("lt"); break;
    case '>': word("gt"); break;
    case '=': word("eq"); break;
    case '*': word("star"); break;
    case '?': word("q"); break;
    case '!': word("bang"); break;
    case '_': word("underscore"); break;
    default: {
      if (!name.empty() && name.back() != '_') name += '_';
      name += 'x';
      // One character beyond ASCII: all its bytes together.
      do {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(text[i]));
        name += hex;
      } while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80 &&
               ++i);
      name += '_';
    }
    }
  }
  while (!name.empty() && name.back() == '_')
    name.pop_back();
  return name.empty() ? "empty" : name;
}

// A number as a name: "5.17" → "5_dot_17", -3 → "minus_3".
inline std::string CaseName(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", number);
  return CaseName(std::string_view(text));
}

} // namespace trevallo::testing
