// The records of a BIFF8 stream: a 2-byte type, a 2-byte length and that many bytes of data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trevallo::workbook {

namespace biff {
inline constexpr std::uint16_t kFormula = 0x0006;
inline constexpr std::uint16_t kEof = 0x000A;
inline constexpr std::uint16_t kDateMode = 0x0022;
inline constexpr std::uint16_t kProtect = 0x0012; // in the globals: the structure is protected
inline constexpr std::uint16_t kFilePass = 0x002F;
inline constexpr std::uint16_t kContinue = 0x003C;
inline constexpr std::uint16_t kCodePage = 0x0042;
inline constexpr std::uint16_t kBoundSheet = 0x0085;
inline constexpr std::uint16_t kMulRk = 0x00BD;
inline constexpr std::uint16_t kMulBlank = 0x00BE;
inline constexpr std::uint16_t kRString = 0x00D6;
inline constexpr std::uint16_t kXf = 0x00E0;
inline constexpr std::uint16_t kSst = 0x00FC;
inline constexpr std::uint16_t kLabelSst = 0x00FD;
inline constexpr std::uint16_t kBlank = 0x0201;
inline constexpr std::uint16_t kNumber = 0x0203;
inline constexpr std::uint16_t kLabel = 0x0204;
inline constexpr std::uint16_t kBoolErr = 0x0205;
inline constexpr std::uint16_t kString = 0x0207;
inline constexpr std::uint16_t kRk = 0x027E;
inline constexpr std::uint16_t kFormat = 0x041E;
inline constexpr std::uint16_t kBof = 0x0809;
inline constexpr std::uint16_t kExternSheet = 0x0017;
inline constexpr std::uint16_t kName = 0x0018;
inline constexpr std::uint16_t kNote = 0x001C;
inline constexpr std::uint16_t kSelection = 0x001D;
inline constexpr std::uint16_t kPane = 0x0041;
inline constexpr std::uint16_t kColInfo = 0x007D;
inline constexpr std::uint16_t kMergedCells = 0x00E5;
inline constexpr std::uint16_t kSupBook = 0x01AE;
inline constexpr std::uint16_t kTxo = 0x01B6;
inline constexpr std::uint16_t kRow = 0x0208;
inline constexpr std::uint16_t kArray = 0x0221;
inline constexpr std::uint16_t kDefaultRowHeight = 0x0225;
inline constexpr std::uint16_t kTable = 0x0236;
inline constexpr std::uint16_t kWindow2 = 0x023E;
inline constexpr std::uint16_t kSharedFormula = 0x04BC;
inline constexpr std::uint16_t kStyle = 0x0293;

inline constexpr std::uint16_t kBiff8Version = 0x0600;
inline constexpr std::uint16_t kBiff5Version = 0x0500;
inline constexpr std::uint16_t kBofGlobals = 0x0005;
} // namespace biff

struct BiffRecord {
  std::uint16_t type = 0;
  std::size_t offset = 0; // of the record header in the stream
  std::string_view data;
};

// Little-endian fields of a record's data; callers check the length first.
std::uint16_t BiffU16(std::string_view data, std::size_t at);
std::uint32_t BiffU32(std::string_view data, std::size_t at);
double BiffF64(std::string_view data, std::size_t at);

// Walks the records of a stream from a position. Every record is checked against the bytes left,
// so a truncated stream gives FileFormatError naming `path`, never a read past its end.
class BiffRecordStream {
public:
  BiffRecordStream(std::string_view stream, std::size_t position, const std::string &path);

  bool AtEnd() const { return position_ + 4 > stream_.size(); }
  BiffRecord Next();
  // The type of the next record, or 0 at the end of the stream.
  std::uint16_t PeekType() const;
  std::size_t position() const { return position_; }

private:
  std::string_view stream_;
  std::size_t position_;
  const std::string &path_;
};

} // namespace trevallo::workbook
