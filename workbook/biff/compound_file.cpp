#include "workbook/biff/compound_file.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "workbook/model/errors.h"

namespace trevallo::workbook {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kEntrySize = 128;
constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

std::uint16_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t U32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

std::uint64_t U64(std::string_view b, std::size_t at) {
  return static_cast<std::uint64_t>(U32(b, at)) | static_cast<std::uint64_t>(U32(b, at + 4)) << 32;
}

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; }

bool SameNameIgnoringCase(const std::u16string &a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Directory names are UTF-16; the streams a workbook needs have ASCII names, so others are shown
// with their non-ASCII characters replaced.
std::string NarrowName(const std::u16string &name) {
  std::string out;
  for (char16_t c : name)
    out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  return out;
}

} // namespace

bool CompoundFile::HasSignature(std::string_view bytes) {
  return bytes.size() >= sizeof kSignature &&
         std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

CompoundFile::CompoundFile(std::string_view bytes, std::string path_for_errors)
    : bytes_(bytes), path_(std::move(path_for_errors)) {
  ReadHeader();
  ReadFat();
  ReadDirectory();
  ReadMiniStream();
}

void CompoundFile::Fail(const std::string &problem) const { throw FileFormatError(path_, problem); }

void CompoundFile::ReadHeader() {
  if (!HasSignature(bytes_)) Fail("不是 Excel 97–2003 工作簿（缺少复合文档签名）");
  if (bytes_.size() < kHeaderSize) Fail("复合文档头不完整（文件已截断）");
  major_version_ = U16(bytes_, 26);
  if (U16(bytes_, 28) != 0xFFFE) Fail("复合文档头的字节序标记无效");
  const std::uint16_t sector_shift = U16(bytes_, 30);
  const std::uint16_t mini_shift = U16(bytes_, 32);
  if (sector_shift != 9 && sector_shift != 12) {
    Fail("复合文档的扇区大小无效（2^" + std::to_string(sector_shift) + "）");
  }
  if (mini_shift != 6) Fail("复合文档的小扇区大小无效（2^" + std::to_string(mini_shift) + "）");
  sector_size_ = 1u << sector_shift;
  mini_sector_size_ = 1u << mini_shift;
  fat_sector_count_ = U32(bytes_, 44);
  first_directory_sector_ = U32(bytes_, 48);
  mini_cutoff_ = U32(bytes_, 56);
  first_mini_fat_sector_ = U32(bytes_, 60);
  mini_fat_sector_count_ = U32(bytes_, 64);
  first_difat_sector_ = U32(bytes_, 68);
  difat_sector_count_ = U32(bytes_, 72);
  if (bytes_.size() < sector_size_) Fail("复合文档头不完整（文件已截断）");
}

std::uint32_t CompoundFile::SectorCount() const {
  const std::size_t after_header = bytes_.size() - sector_size_;
  const std::size_t count = (after_header + sector_size_ - 1) / sector_size_;
  return static_cast<std::uint32_t>(std::min<std::size_t>(count, kMaxRegularSector));
}

// The bytes of a regular sector; the file's last sector may be shorter than a whole sector.
std::string_view CompoundFile::Sector(std::uint32_t sector, const char *what) const {
  if (sector >= SectorCount()) {
    Fail(std::string(what) + "指向文件末尾之外的扇区 " + std::to_string(sector) +
         "（文件已截断？）");
  }
  const std::size_t offset = (static_cast<std::size_t>(sector) + 1) * sector_size_;
  return bytes_.substr(offset, sector_size_);
}

void CompoundFile::ReadFat() {
  if (fat_sector_count_ > SectorCount()) {
    Fail("分配表的扇区数（" + std::to_string(fat_sector_count_) + "）超过文件的扇区数");
  }
  std::vector<std::uint32_t> fat_sectors;
  fat_sectors.reserve(fat_sector_count_);
  for (std::size_t i = 0; i < kHeaderDifatEntries && fat_sectors.size() < fat_sector_count_; ++i) {
    fat_sectors.push_back(U32(bytes_, 76 + 4 * i));
  }
  std::vector<bool> seen(SectorCount(), false);
  std::uint32_t difat = first_difat_sector_;
  const std::size_t per_difat_sector = sector_size_ / 4 - 1;
  while (fat_sectors.size() < fat_sector_count_) {
    if (difat >= SectorCount() || seen[difat]) Fail("分配表索引（DIFAT）的扇区链无效");
    seen[difat] = true;
    const std::string_view sector = Sector(difat, "分配表索引");
    if (sector.size() < sector_size_) Fail("分配表索引扇区不完整（文件已截断）");
    for (std::size_t i = 0; i < per_difat_sector && fat_sectors.size() < fat_sector_count_; ++i) {
      fat_sectors.push_back(U32(sector, 4 * i));
    }
    difat = U32(sector, 4 * per_difat_sector);
  }
  fat_.reserve(static_cast<std::size_t>(fat_sector_count_) * (sector_size_ / 4));
  for (std::uint32_t s : fat_sectors) {
    const std::string_view sector = Sector(s, "分配表");
    if (sector.size() < sector_size_) Fail("分配表扇区不完整（文件已截断）");
    for (std::size_t i = 0; i < sector_size_ / 4; ++i)
      fat_.push_back(U32(sector, 4 * i));
  }
}

// The sectors of a chain, from `start`: `needed` of them, or up to the end-of-chain mark when
// `needed` is the maximum (the directory and the mini FAT give no size).
std::vector<std::uint32_t> CompoundFile::Chain(const std::vector<std::uint32_t> &table,
                                               std::uint32_t start, std::uint64_t needed,
                                               const char *what) const {
  std::vector<std::uint32_t> chain;
  const bool to_end = needed == std::numeric_limits<std::uint64_t>::max();
  if (!to_end && needed > table.size()) {
    Fail(std::string(what) + "的大小超过分配表所能容纳的扇区数");
  }
  std::vector<bool> seen(table.size(), false);
  std::uint32_t s = start;
  while (to_end ? s != kEndOfChain : chain.size() < needed) {
    if (s >= table.size()) {
      Fail(std::string(what) + "的扇区链" +
           (s == kEndOfChain ? "短于其大小（文件已截断？）"
                             : "指向不存在的扇区 " + std::to_string(s)));
    }
    if (seen[s]) Fail(std::string(what) + "的扇区链有循环");
    seen[s] = true;
    chain.push_back(s);
    s = table[s];
  }
  return chain;
}

std::string CompoundFile::ReadChain(std::uint32_t start, std::uint64_t size,
                                    const char *what) const {
  if (size > bytes_.size()) Fail(std::string(what) + "的大小超过文件的大小");
  const auto sectors = Chain(fat_, start, (size + sector_size_ - 1) / sector_size_, what);
  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  for (std::uint32_t s : sectors) {
    const std::size_t want = std::min<std::size_t>(sector_size_, size - out.size());
    const std::string_view sector = Sector(s, what);
    if (sector.size() < want) Fail(std::string(what) + "的最后一个扇区不完整（文件已截断）");
    out.append(sector.substr(0, want));
  }
  return out;
}

std::string CompoundFile::ReadMiniChain(std::uint32_t start, std::uint64_t size,
                                        const char *what) const {
  const auto sectors =
      Chain(mini_fat_, start, (size + mini_sector_size_ - 1) / mini_sector_size_, what);
  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  for (std::uint32_t s : sectors) {
    const std::size_t want = std::min<std::size_t>(mini_sector_size_, size - out.size());
    const std::size_t offset = static_cast<std::size_t>(s) * mini_sector_size_;
    if (offset + want > mini_stream_.size()) {
      Fail(std::string(what) + "指向小流之外的小扇区 " + std::to_string(s));
    }
    out.append(mini_stream_, offset, want);
  }
  return out;
}

void CompoundFile::ReadDirectory() {
  const auto sectors =
      Chain(fat_, first_directory_sector_, std::numeric_limits<std::uint64_t>::max(), "目录");
  for (std::uint32_t s : sectors) {
    const std::string_view sector = Sector(s, "目录");
    if (sector.size() < sector_size_) Fail("目录扇区不完整（文件已截断）");
    for (std::size_t at = 0; at + kEntrySize <= sector.size(); at += kEntrySize) {
      Entry e;
      const std::uint16_t name_bytes = U16(sector, at + 64);
      e.type = static_cast<std::uint8_t>(sector[at + 66]);
      if (e.type != 0) {
        if (name_bytes > 64 || name_bytes % 2 != 0) {
          Fail("目录项 " + std::to_string(entries_.size()) + " 的名称长度无效");
        }
        for (std::size_t i = 0; i + 2 < name_bytes; i += 2) {
          e.name += static_cast<char16_t>(U16(sector, at + i));
        }
      }
      e.left = U32(sector, at + 68);
      e.right = U32(sector, at + 72);
      e.child = U32(sector, at + 76);
      e.start = U32(sector, at + 116);
      // Version 3 files may leave garbage in the high half of the size.
      e.size = major_version_ == 3 ? U32(sector, at + 120) : U64(sector, at + 120);
      entries_.push_back(std::move(e));
    }
  }
  if (entries_.empty() || entries_[0].type != 5) Fail("复合文档的目录缺少根项");
}

void CompoundFile::ReadMiniStream() {
  const Entry &root = entries_[0];
  if (root.size > 0) mini_stream_ = ReadChain(root.start, root.size, "小流");
  if (first_mini_fat_sector_ == kEndOfChain || mini_fat_sector_count_ == 0) return;
  const auto sectors =
      Chain(fat_, first_mini_fat_sector_, std::numeric_limits<std::uint64_t>::max(), "小分配表");
  mini_fat_.reserve(sectors.size() * (sector_size_ / 4));
  for (std::uint32_t s : sectors) {
    const std::string_view sector = Sector(s, "小分配表");
    if (sector.size() < sector_size_) Fail("小分配表扇区不完整（文件已截断）");
    for (std::size_t i = 0; i < sector_size_ / 4; ++i)
      mini_fat_.push_back(U32(sector, 4 * i));
  }
}

// The root storage's children are a binary tree of siblings; walked without recursion and with
// every entry visited at most once, so a cyclic or deep tree cannot hang or overflow the stack.
std::vector<std::uint32_t> CompoundFile::RootChildren() const {
  std::vector<std::uint32_t> children;
  std::vector<bool> seen(entries_.size(), false);
  std::vector<std::uint32_t> pending;
  if (entries_[0].child != kNoStream) pending.push_back(entries_[0].child);
  while (!pending.empty()) {
    const std::uint32_t id = pending.back();
    pending.pop_back();
    if (id >= entries_.size()) Fail("目录项指向不存在的目录项 " + std::to_string(id));
    if (seen[id] || id == 0) Fail("目录树有循环");
    seen[id] = true;
    children.push_back(id);
    const Entry &e = entries_[id];
    if (e.right != kNoStream) pending.push_back(e.right);
    if (e.left != kNoStream) pending.push_back(e.left);
  }
  return children;
}

std::vector<std::string> CompoundFile::RootStreamNames() const {
  std::vector<std::string> names;
  for (std::uint32_t id : RootChildren()) {
    if (entries_[id].type == 2) names.push_back(NarrowName(entries_[id].name));
  }
  return names;
}

std::optional<std::string> CompoundFile::ReadRootStream(std::string_view name) const {
  for (std::uint32_t id : RootChildren()) {
    const Entry &e = entries_[id];
    if (e.type != 2 || !SameNameIgnoringCase(e.name, name)) continue;
    const std::string what = "流 " + std::string(name);
    if (e.size > bytes_.size()) Fail(what + " 的大小超过文件的大小");
    if (e.size < mini_cutoff_) return ReadMiniChain(e.start, e.size, what.c_str());
    return ReadChain(e.start, e.size, what.c_str());
  }
  return std::nullopt;
}

} // namespace trevallo::workbook
