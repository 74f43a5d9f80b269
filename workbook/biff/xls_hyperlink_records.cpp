#include "workbook/biff/xls_hyperlink_records.h"

#include <algorithm>

#include "workbook/biff/record_fields.h"
#include "workbook/biff/xls_sheet_areas.h"

namespace trevallo::workbook {
namespace {

constexpr std::string_view
    kUrlMoniker("\xE0\xC9\xEA\x79\xF9\xBA\xCE\x11\x8C\x82\x00\xAA\x00\x4B\xA9\x0B", 16);
constexpr std::string_view
    kFileMoniker("\x03\x03\x00\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);

constexpr std::size_t kMaxTargetBytes = 2079;

enum : std::uint32_t {
  kHasMoniker = 0x01,
  kHasLocation = 0x08,
  kHasDisplayName = 0x10,
  kHasFrameName = 0x80,
  kMonikerAsString = 0x100,
};

// Text up to its first NUL: the strings of a hyperlink object end in one.
std::string UpToNul(std::string text) {
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

// A HyperlinkString: its length in characters (the NUL counted), UTF-16 characters.
std::string LinkString(BiffRecordFields &fields) {
  return UpToNul(fields.Characters(fields.U32(), true));
}

std::string UrlMoniker(BiffRecordFields &fields) {
  const std::size_t bytes = fields.U32();
  if (bytes > fields.Left()) fields.Fail("的网址长度超出记录");
  std::string url = UpToNul(fields.Characters(bytes / 2, true));
  fields.Skip(bytes % 2);
  return url;
}

// A file moniker: the "..\" steps up, then the path (the Unicode one where it is there).
std::string FileMoniker(BiffRecordFields &fields) {
  const unsigned up = fields.U16();
  std::string path = UpToNul(fields.Characters(fields.U32(), false));
  fields.Skip(2 + 2 + 16 + 4);
  if (fields.U32() > 0) {
    const std::size_t bytes = fields.U32();
    fields.Skip(2);
    path = UpToNul(fields.Characters(bytes / 2, true));
  }
  std::replace(path.begin(), path.end(), '\\', '/');
  const bool absolute = (path.size() > 1 && path[1] == ':') || path.rfind("//", 0) == 0;
  if (absolute) return "file:///" + path;
  std::string target;
  for (unsigned i = 0; i < std::min(up, 64u); ++i)
    target += "../";
  return target + path;
}

} // namespace

std::optional<Hyperlink> ReadHyperlinkRecord(const XlsStream &stream, const BiffRecord &record) {
  BiffRecordFields fields(stream, record);
  Hyperlink link;
  link.area = ReadSheetArea(fields);
  fields.Skip(16); // the class id of a hyperlink object
  if (fields.U32() != 2) fields.Fail("的超链接版本无效");
  const std::uint32_t flags = fields.U32();
  if (flags & kHasDisplayName) link.display = LinkString(fields);
  if (flags & kHasFrameName) LinkString(fields); // a frame of a web page: nothing in a workbook
  if (flags & kHasMoniker) {
    if (flags & kMonikerAsString) {
      link.target = LinkString(fields);
    } else {
      const std::string_view kind = fields.Bytes(16);
      if (kind == kUrlMoniker) {
        link.target = UrlMoniker(fields);
      } else if (kind == kFileMoniker) {
        link.target = FileMoniker(fields);
      } else {
        return std::nullopt;
      }
    }
  }
  if (flags & kHasLocation) link.location = LinkString(fields);
  // Excel repairs a file whose link address is longer than this.
  if (link.target.size() > kMaxTargetBytes) return std::nullopt;
  if (link.target.empty() && link.location.empty()) return std::nullopt;
  return link;
}

HyperlinkTooltip ReadHyperlinkTooltip(const XlsStream &stream, const BiffRecord &record) {
  BiffRecordFields fields(stream, record);
  fields.Skip(4); // the record's own type and flags again
  HyperlinkTooltip tooltip;
  tooltip.area = ReadSheetArea(fields);
  tooltip.text = UpToNul(fields.Characters(fields.Left() / 2, true));
  return tooltip;
}

} // namespace trevallo::workbook
