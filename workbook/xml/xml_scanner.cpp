#include "workbook/xml/xml_scanner.h"

#include <algorithm>
#include <cstring>

#include "workbook/model/errors.h"
#include "workbook/text/utf8.h"
#include "workbook/xml/xml_bytes.h"
#include "workbook/xml/xml_reader.h"

namespace trevallo::workbook {

namespace {

using xml_bytes::ClassOf;
using xml_bytes::kBlank;
using xml_bytes::kNameChar;
using xml_bytes::kNameStart;
using xml_bytes::kSpecial;

bool IsBlank(char c) { return ClassOf(c) & kBlank; }

// Names are short: a loop beats a call to memcmp.
inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

inline std::string_view LocalOf(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

} // namespace

XmlScanner::XmlScanner(std::string_view xml, const std::string &path, const std::string &part_name)
    : xml_(xml), path_(path), part_name_(part_name) {
  // A byte order mark may open the part.
  if (xml_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

void XmlScanner::Fail(const std::string &problem) const {
  throw FileFormatError(path_, "部件 " + part_name_ + " 不是有效的 XML（" + problem + "，位置 " +
                                   std::to_string(pos_) + "）");
}

void XmlScanner::SkipBlanks() {
  while (pos_ < xml_.size() && (ClassOf(xml_[pos_]) & kBlank))
    ++pos_;
}

std::string_view XmlScanner::ScanName(std::string_view *local_name) {
  const std::size_t start = pos_;
  if (pos_ >= xml_.size() || !(ClassOf(xml_[pos_]) & kNameStart)) Fail("此处应为名称");
  std::size_t local = start;
  for (++pos_; pos_ < xml_.size() && (ClassOf(xml_[pos_]) & kNameChar); ++pos_) {
    if (xml_[pos_] == ':' && local == start) local = pos_ + 1;
  }
  if (xml_[start] == ':') local = start + 1;
  if (local_name) *local_name = xml_.substr(local, pos_ - local);
  return xml_.substr(start, pos_ - start);
}

bool XmlScanner::NeedsDecoding(std::string_view raw) {
  for (char c : raw) {
    if (ClassOf(c) & kSpecial) return true;
  }
  return false;
}

std::string_view XmlScanner::Decode(std::string_view raw, std::string &out) const {
  if (!NeedsDecoding(raw)) return raw;
  out.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\r') {
      // Line ends read as a line feed, as every XML reader gives them.
      out += '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      continue;
    }
    if (c != '&') {
      out += c;
      continue;
    }
    const std::size_t end = raw.find(';', i);
    if (end == std::string_view::npos || end - i > 10) Fail("引用没有以“;”结束");
    const std::string_view name = raw.substr(i + 1, end - i - 1);
    if (name == "lt") {
      out += '<';
    } else if (name == "gt") {
      out += '>';
    } else if (name == "amp") {
      out += '&';
    } else if (name == "apos") {
      out += '\'';
    } else if (name == "quot") {
      out += '"';
    } else if (name.size() >= 2 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      unsigned long code = 0;
      if (digits.empty()) Fail("无效的字符引用");
      for (char d : digits) {
        int v = -1;
        if (d >= '0' && d <= '9') v = d - '0';
        if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
        if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
        if (v < 0) Fail("无效的字符引用");
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(v);
        if (code > 0x10FFFF) Fail("无效的字符引用");
      }
      if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) Fail("无效的字符引用");
      AppendUtf8(static_cast<char32_t>(code), out);
    } else {
      Fail("未知的实体引用 &" + std::string(name) + ";");
    }
    i = end;
  }
  return out;
}

XmlScanner::Event XmlScanner::Next() {
  if (pending_end_) {
    pending_end_ = false;
    local_name_ = LocalOf(open_.back());
    open_.pop_back();
    return Event::End;
  }
  while (true) {
    if (pos_ >= xml_.size()) {
      if (!open_.empty()) Fail("元素 <" + std::string(open_.back()) + "> 未结束，部件已到末尾");
      if (!root_seen_) Fail("没有根元素");
      return Event::Done;
    }
    if (xml_[pos_] != '<') {
      // Cell values are a few characters: looked at in place, and for references in the same
      // pass, before memchr is worth its call.
      std::size_t end = pos_;
      bool special = false;
      const std::size_t near = std::min(xml_.size(), pos_ + 24);
      for (; end < near && xml_[end] != '<'; ++end)
        special |= (ClassOf(xml_[end]) & kSpecial) != 0;
      if (end == near && end < xml_.size()) {
        const char *lt =
            static_cast<const char *>(std::memchr(xml_.data() + end, '<', xml_.size() - end));
        const std::size_t far = lt ? static_cast<std::size_t>(lt - xml_.data()) : xml_.size();
        special = special || NeedsDecoding(xml_.substr(end, far - end));
        end = far;
      }
      const std::string_view raw = xml_.substr(pos_, end - pos_);
      if (open_.empty()) {
        for (char c : raw) {
          if (!IsBlank(c)) Fail("根元素之外有文本");
        }
        pos_ = end;
        continue;
      }
      text_ = special ? Decode(raw, decoded_text_) : raw;
      pos_ = end;
      return Event::Text;
    }
    if (pos_ + 1 >= xml_.size()) Fail("标记未结束");
    const char next = xml_[pos_ + 1];
    if (next == '/') return EndTag();
    if (next == '!' && xml_.substr(pos_, 9) == "<![CDATA[") {
      const std::size_t end = xml_.find("]]>", pos_ + 9);
      if (end == std::string_view::npos) Fail("CDATA 段未结束");
      if (open_.empty()) Fail("根元素之外有 CDATA 段");
      text_ = xml_.substr(pos_ + 9, end - pos_ - 9);
      pos_ = end + 3;
      return Event::Text;
    }
    if (next == '!' || next == '?') {
      SkipMarkup();
      continue;
    }
    return StartTag();
  }
}

void XmlScanner::SkipMarkup() {
  if (xml_.substr(pos_, 4) == "<!--") {
    const std::size_t end = xml_.find("-->", pos_ + 4);
    if (end == std::string_view::npos) Fail("注释未结束");
    pos_ = end + 3;
  } else if (xml_[pos_ + 1] == '?') {
    const std::size_t end = xml_.find("?>", pos_ + 2);
    if (end == std::string_view::npos) Fail("处理指令未结束");
    pos_ = end + 2;
  } else if (xml_.substr(pos_, 9) == "<!DOCTYPE") {
    Fail("含有文档类型定义（DTD）");
  } else {
    Fail("无法识别的标记");
  }
}

XmlScanner::Event XmlScanner::StartTag() {
  if (root_seen_ && open_.empty()) Fail("有多个根元素");
  ++pos_;
  std::string_view local_name;
  const std::string_view name = ScanName(&local_name);
  attributes_.clear();
  while (true) {
    const std::size_t before = pos_;
    SkipBlanks();
    if (pos_ >= xml_.size()) Fail("开始标记未结束");
    const char c = xml_[pos_];
    if (c == '>') {
      ++pos_;
      break;
    }
    if (c == '/') {
      if (pos_ + 1 >= xml_.size() || xml_[pos_ + 1] != '>') Fail("开始标记未结束");
      pos_ += 2;
      pending_end_ = true;
      break;
    }
    if (pos_ == before) Fail("属性前缺少空白");
    std::string_view attribute_local;
    const std::string_view attribute = ScanName(&attribute_local);
    SkipBlanks();
    if (pos_ >= xml_.size() || xml_[pos_] != '=')
      Fail("属性 " + std::string(attribute) + " 缺少“=”");
    ++pos_;
    SkipBlanks();
    if (pos_ >= xml_.size() || (xml_[pos_] != '"' && xml_[pos_] != '\'')) {
      Fail("属性 " + std::string(attribute) + " 的值缺少引号");
    }
    const char quote = xml_[pos_++];
    // Values are short (cell names, styles): one pass finds the end and what needs a look.
    const std::size_t start = pos_;
    bool special = false;
    while (pos_ < xml_.size() && xml_[pos_] != quote) {
      const char c = xml_[pos_];
      if (c == '<') Fail("属性 " + std::string(attribute) + " 的值中有“<”");
      special |= (ClassOf(c) & kSpecial) != 0;
      ++pos_;
    }
    if (pos_ >= xml_.size()) Fail("属性 " + std::string(attribute) + " 的值未结束");
    const std::string_view value = xml_.substr(start, pos_ - start);
    ++pos_;
    for (const RawAttribute &seen : attributes_) {
      if (SameName(seen.name, attribute)) Fail("属性 " + std::string(attribute) + " 重复");
    }
    if (special) Decode(value, decoded_attribute_); // checks its references now
    attributes_.push_back({attribute, attribute_local, value, special});
  }
  if (open_.size() >= static_cast<std::size_t>(kMaxXmlDepth)) {
    throw FileFormatError(path_, "部件 " + part_name_ + " 的 XML 嵌套过深");
  }
  open_.push_back(name);
  root_seen_ = true;
  local_name_ = local_name;
  return Event::Start;
}

XmlScanner::Event XmlScanner::EndTag() {
  pos_ += 2;
  // Most often the name is the open element's: compared in place, without scanning it first.
  if (!open_.empty()) {
    const std::string_view open = open_.back();
    const std::size_t end = pos_ + open.size();
    if (end < xml_.size() && xml_[end] == '>' && SameName(xml_.substr(pos_, open.size()), open)) {
      pos_ = end + 1;
      open_.pop_back();
      const std::size_t colon = open.find(':');
      local_name_ = colon == std::string_view::npos ? open : open.substr(colon + 1);
      return Event::End;
    }
  }
  const std::string_view name = ScanName(nullptr);
  SkipBlanks();
  if (pos_ >= xml_.size() || xml_[pos_] != '>') Fail("结束标记未结束");
  if (open_.empty() || open_.back() != name) {
    Fail("结束标记 </" + std::string(name) + "> 与开始标记" +
         (open_.empty() ? std::string("不匹配") : " <" + std::string(open_.back()) + "> 不匹配"));
  }
  ++pos_;
  open_.pop_back();
  local_name_ = LocalOf(name);
  return Event::End;
}

bool XmlScanner::DeclaresNamespace(std::size_t index) const {
  const RawAttribute &a = attributes_[index];
  return a.name.size() != a.local_name.size() && a.name.substr(0, 5) == "xmlns";
}

std::string_view XmlScanner::AttributeValue(std::size_t index) {
  const RawAttribute &a = attributes_[index];
  return a.special ? Decode(a.value, decoded_attribute_) : a.value;
}

bool XmlScanner::FindAttribute(std::string_view local_name, std::string_view &value) {
  for (std::size_t i = 0; i < attributes_.size(); ++i) {
    if (!SameName(attributes_[i].local_name, local_name) || DeclaresNamespace(i)) continue;
    value = AttributeValue(i);
    return true;
  }
  return false;
}

} // namespace trevallo::workbook
