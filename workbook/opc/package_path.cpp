#include "workbook/opc/package_path.h"

#include <vector>

namespace trevallo::workbook {

namespace {

std::vector<std::string> Segments(const std::string &path) {
  std::vector<std::string> out;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  out.push_back(current);
  return out;
}

// %20 and friends: part names are stored decoded in the zip directory.
std::string PercentDecoded(const std::string &text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

} // namespace

std::string PartNameFault(const std::string &name) {
  if (name.empty()) return "名称为空";
  if (name.find('\\') != std::string::npos) return "名称中有反斜杠";
  if (name.front() == '/') return "名称是绝对路径";
  if (name.back() == '/') return "名称以 / 结尾";
  for (const std::string &segment : Segments(name)) {
    if (segment.empty()) return "名称中有空的路径段";
    if (segment == "." || segment == "..") return "名称中有“" + segment + "”路径段";
    if (segment.back() == '.') return "名称中有以“.”结尾的路径段";
  }
  return "";
}

std::string PartFolder(const std::string &part_name) {
  const auto slash = part_name.rfind('/');
  return slash == std::string::npos ? std::string() : part_name.substr(0, slash + 1);
}

std::string ResolveTarget(const std::string &source_part, const std::string &target_text) {
  const std::string target = PercentDecoded(target_text);
  std::vector<std::string> parts;
  std::string relative = target;
  if (!target.empty() && target[0] == '/') {
    relative = target.substr(1);
  } else {
    const std::string folder = PartFolder(source_part);
    if (!folder.empty()) {
      for (auto &s : Segments(folder.substr(0, folder.size() - 1)))
        parts.push_back(s);
    }
  }
  for (auto &segment : Segments(relative)) {
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (parts.empty()) return "";
      parts.pop_back();
    } else {
      parts.push_back(segment);
    }
  }
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out;
}

std::string RelationshipsPartName(const std::string &part_name) {
  if (part_name.empty()) return "_rels/.rels";
  const std::string folder = PartFolder(part_name);
  return folder + "_rels/" + part_name.substr(folder.size()) + ".rels";
}

std::string RelativeTarget(const std::string &source_part, const std::string &target_part) {
  const auto from = Segments(PartFolder(source_part));
  const auto to = Segments(target_part);
  // `from` ends with an empty segment (the trailing slash); compare the folders only.
  std::size_t common = 0;
  while (common + 1 < from.size() && common + 1 < to.size() && from[common] == to[common]) {
    ++common;
  }
  std::string out;
  for (std::size_t i = common; i + 1 < from.size(); ++i)
    out += "../";
  for (std::size_t i = common; i < to.size(); ++i) {
    out += to[i];
    if (i + 1 < to.size()) out += '/';
  }
  return out;
}

} // namespace trevallo::workbook
