#include "workbook/opc/zip_reader.h"

#include <zip.h>

#if TREVALLO_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "workbook/model/errors.h"
#include "workbook/opc/package_path.h"
#include "workbook/text/ascii_case.h"
#include "workbook/text/file_path.h"

namespace trevallo::workbook {

namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

std::shared_ptr<const std::string> ReadWholeFile(const std::string &path, std::uint64_t max_size) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  if (!in) throw FileFormatError(path, "文件无法打开：" + std::string(std::strerror(errno)));
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) throw FileFormatError(path, "文件无法读取");
  if (static_cast<std::uint64_t>(size) > max_size) {
    throw FileFormatError(path, "文件过大（" + std::to_string(size) + " 字节）");
  }
  auto bytes = std::make_shared<std::string>(static_cast<std::size_t>(size), '\0');
  in.read(bytes->data(), size);
  if (in.gcount() != size) throw FileFormatError(path, "文件无法完整读取");
  return bytes;
}

} // namespace

ZipReader::ZipReader(const std::string &path, ZipLimits limits)
    : ZipReader(ReadWholeFile(path, limits.max_file_size), path, limits) {}

ZipReader::ZipReader(std::shared_ptr<const std::string> bytes, const std::string &path,
                     ZipLimits limits)
    : bytes_(std::move(bytes)), path_(path), limits_(limits) {
  Open();
}

void ZipReader::Open() {
  const std::string &path = path_;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t *source = zip_source_buffer_create(bytes_->data(), bytes_->size(), 0, &error);
  if (source) {
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive_) zip_source_free(source);
  }
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!archive_) {
    if (code == ZIP_ER_NOZIP) throw FileFormatError(path, "不是 zip 格式的 Excel 工作簿");
    throw FileFormatError(path, "zip 容器已损坏：" + ZipErrorText(code));
  }
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits_.max_entries) {
    zip_discard(archive_);
    archive_ = nullptr;
    throw FileFormatError(path, "zip 容器中的条目过多（" + std::to_string(count) + "）");
  }
  try {
    ReadNames(static_cast<std::uint64_t>(count));
  } catch (...) {
    zip_discard(archive_);
    archive_ = nullptr;
    throw;
  }
}

void ZipReader::ReadNames(std::uint64_t count) {
  names_.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    const char *text = zip_get_name(archive_, i, ZIP_FL_ENC_GUESS);
    std::string name = text ? text : "";
    // A folder entry (what some zip tools add) holds no part: it is no member of the package.
    if (name.size() > 1 && name.back() == '/' && EntrySize(i) == 0 &&
        PartNameFault(name.substr(0, name.size() - 1)).empty()) {
      continue;
    }
    // Such a name, copied into a result, would have whoever unpacks it write outside its folder.
    if (const std::string fault = PartNameFault(name); !fault.empty()) {
      throw FileFormatError(path_, "数据文件损坏：部件 " + name + " 的" + fault);
    }
    // Readers disagree about which of two same-named members they take. The index is in lower
    // case (part names compare so) and gives the entry's place in the zip directory.
    if (!index_.try_emplace(AsciiLower(name), i).second) {
      throw FileFormatError(path_, "数据文件损坏：部件 " + name + " 重复");
    }
    names_.push_back(std::move(name));
  }
}

std::uint64_t ZipReader::EntrySize(std::uint64_t index) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    throw FileFormatError(path_, "zip 容器已损坏：" + std::string(zip_strerror(archive_)));
  }
  return st.size;
}

std::int64_t ZipReader::Locate(const std::string &name) const {
  const auto it = index_.find(AsciiLower(name));
  return it == index_.end() ? -1 : static_cast<std::int64_t>(it->second);
}

bool ZipReader::HasSignature(std::string_view bytes) {
  return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4) ||
         bytes.substr(0, 4) == std::string_view("PK\x05\x06", 4);
}

ZipReader::~ZipReader() {
  if (archive_) zip_discard(archive_);
}

bool ZipReader::Has(const std::string &name) const { return Locate(name) >= 0; }

std::string ZipReader::Read(const std::string &name) {
  std::string data;
  data.resize(ReadInto(name, data).size());
  return data;
}

std::string_view ZipReader::ReadInto(const std::string &name, std::string &data) {
  const auto [index, size] = Admit(name);
  const std::string_view entry = ReadEntry(index, size, name, data);
  total_read_ += size;
  return entry;
}

std::pair<std::uint64_t, std::uint64_t> ZipReader::Admit(const std::string &name) {
  const std::int64_t index = Locate(name);
  if (index < 0) throw FileFormatError(path_, "缺少部件 " + name);
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
      !(st.valid & ZIP_STAT_SIZE)) {
    throw FileFormatError(path_, "无法读取部件 " + name + " 的大小");
  }
  if (st.size > limits_.max_entry_size) {
    throw FileFormatError(path_, "部件 " + name + " 过大（" + std::to_string(st.size) + " 字节）");
  }
  if ((st.valid & ZIP_STAT_COMP_SIZE) && st.size > (1u << 20) &&
      st.size / std::max<zip_uint64_t>(st.comp_size, 1) > limits_.max_ratio) {
    throw FileFormatError(path_, "部件 " + name + " 的压缩比异常（疑似压缩炸弹）");
  }
  if (total_read_ + st.size > limits_.max_total_size) {
    throw FileFormatError(path_, "文件解压后的总大小超出限制");
  }
  return {static_cast<std::uint64_t>(index), st.size};
}

// Entries up to this size are decompressed whole by libdeflate, some 2.5 times as fast as zlib's
// stream through libzip (measured on worksheet parts of 0.7 and 96 MB); larger ones stay streamed,
// so that no large part is held whole.
constexpr std::uint64_t kMaxWholeInflate = std::uint64_t{8} << 20;

// The buffer of the last stream decompressed whole on this thread, for the next one.
std::string &SpareBuffer() {
  thread_local std::string spare;
  return spare;
}

bool ZipReader::InflateWhole(std::uint64_t index, std::uint64_t size, char *out) {
#if TREVALLO_LIBDEFLATE
  zip_stat_t st;
  zip_stat_init(&st);
  constexpr zip_uint64_t kNeeded =
      ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
  if (size == 0 || size > kMaxWholeInflate || zip_stat_index(archive_, index, 0, &st) != 0 ||
      (st.valid & kNeeded) != kNeeded || st.comp_method != ZIP_CM_DEFLATE ||
      ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) ||
      st.size != size || st.comp_size > size + 1024 + size / 8) {
    return false;
  }
  zip_file_t *file = zip_fopen_index(archive_, index, ZIP_FL_COMPRESSED);
  if (!file) return false;
  // Reused from entry to entry on each thread: fresh pages cost more than the inflating.
  thread_local std::string compressed;
  if (compressed.size() < st.comp_size) compressed.resize(static_cast<std::size_t>(st.comp_size));
  const zip_int64_t n = zip_fread(file, compressed.data(), st.comp_size);
  zip_fclose(file);
  if (n < 0 || static_cast<zip_uint64_t>(n) != st.comp_size) return false;
  struct Decompressor {
    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(d); }
  };
  thread_local Decompressor decompressor;
  if (!decompressor.d) return false;
  // Without a place for the actual size, libdeflate succeeds only when the data fills `out`
  // exactly: the size declared.
  const libdeflate_result result = libdeflate_deflate_decompress(
      decompressor.d, compressed.data(), static_cast<std::size_t>(st.comp_size), out,
      static_cast<std::size_t>(size), nullptr);
  return result == LIBDEFLATE_SUCCESS &&
         libdeflate_crc32(0, out, static_cast<std::size_t>(size)) == st.crc;
#else
  (void)index;
  (void)size;
  (void)out;
  return false;
#endif
}

std::string_view ZipReader::ReadEntry(std::uint64_t index, std::uint64_t size,
                                      const std::string &name, std::string &data) {
  if (size <= kMaxWholeInflate && size > 0) {
    if (data.size() < size) data.resize(static_cast<std::size_t>(size));
    if (InflateWhole(index, size, data.data()))
      return std::string_view(data.data(), static_cast<std::size_t>(size));
  }
  zip_file_t *file = zip_fopen_index(archive_, index, 0);
  if (!file) {
    throw FileFormatError(path_, "无法打开部件 " + name + "：" + zip_strerror(archive_));
  }
  // Grown as data arrives, so a size declared larger than the data costs nothing; what the
  // buffer already holds is overwritten, never cleared first.
  std::uint64_t done = 0;
  while (done < size) {
    const std::size_t chunk =
        static_cast<std::size_t>(std::min<std::uint64_t>(size - done, 1u << 20));
    const std::size_t end = static_cast<std::size_t>(done) + chunk;
    if (data.size() < end)
      data.resize(std::max(end, std::min(data.size() * 2, static_cast<std::size_t>(size))));
    const zip_int64_t n = zip_fread(file, data.data() + done, chunk);
    if (n < 0) {
      const std::string why = zip_file_strerror(file);
      zip_fclose(file);
      throw FileFormatError(path_, "部件 " + name + " 已损坏：" + why);
    }
    done += static_cast<std::uint64_t>(n);
    if (n == 0) break;
  }
  // Reading on to the end is also what makes libzip check the CRC: a failure there is damage.
  char extra;
  const zip_int64_t tail = done == size ? zip_fread(file, &extra, 1) : 0;
  if (tail < 0) {
    const std::string why = zip_file_strerror(file);
    zip_fclose(file);
    throw FileFormatError(path_, "部件 " + name + " 已损坏：" + why);
  }
  zip_fclose(file);
  if (done != size || tail > 0) {
    throw FileFormatError(path_, "部件 " + name + " 的实际大小与声明不符");
  }
  return std::string_view(data.data(), static_cast<std::size_t>(done));
}

void ZipReader::Account(const std::string &name) { total_read_ += Admit(name).second; }

ZipEntryStream ZipReader::Stream(const std::string &name) {
  const auto [index, size] = Admit(name);
  ZipEntryStream stream(*this, name, index, size);
  total_read_ += size;
  return stream;
}

ZipEntryStream::ZipEntryStream(ZipReader &zip, const std::string &name, std::uint64_t index,
                               std::uint64_t size)
    : zip_(&zip), name_(name), index_(index), size_(size) {
  if (size_ > 0 && size_ <= kMaxWholeInflate) {
    whole_.swap(SpareBuffer());
    if (whole_.size() < size_) whole_.resize(static_cast<std::size_t>(size_));
    from_whole_ = zip_->InflateWhole(index_, size_, whole_.data());
    if (from_whole_) return;
  }
  Open();
}

ZipEntryStream::ZipEntryStream(ZipEntryStream &&other) noexcept
    : zip_(other.zip_), name_(std::move(other.name_)), index_(other.index_), size_(other.size_),
      done_(other.done_), file_(other.file_), ended_(other.ended_), whole_(std::move(other.whole_)),
      from_whole_(other.from_whole_) {
  other.file_ = nullptr;
}

ZipEntryStream::~ZipEntryStream() {
  Close();
  if (whole_.size() > SpareBuffer().size()) whole_.swap(SpareBuffer());
}

void ZipEntryStream::Open() {
  file_ = zip_fopen_index(zip_->archive_, index_, 0);
  if (!file_) {
    throw FileFormatError(zip_->path_,
                          "无法打开部件 " + name_ + "：" + zip_strerror(zip_->archive_));
  }
}

void ZipEntryStream::Close() {
  if (file_) zip_fclose(file_);
  file_ = nullptr;
}

void ZipEntryStream::Damaged() {
  const std::string why = zip_file_strerror(file_);
  Close();
  throw FileFormatError(zip_->path_, "部件 " + name_ + " 已损坏：" + why);
}

std::size_t ZipEntryStream::Read(char *out, std::size_t capacity) {
  if (ended_ || capacity == 0) return 0;
  if (from_whole_) {
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(size_ - done_, capacity));
    std::memcpy(out, whole_.data() + done_, n);
    done_ += n;
    ended_ = done_ == size_ && n == 0;
    return n;
  }
  if (done_ < size_) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(size_ - done_, capacity));
    const zip_int64_t n = zip_fread(file_, out, want);
    if (n < 0) Damaged();
    if (n > 0) {
      done_ += static_cast<std::uint64_t>(n);
      return static_cast<std::size_t>(n);
    }
  }
  // As ZipReader::ReadEntry: one byte more is read, which also has libzip check the CRC.
  char extra;
  const zip_int64_t tail = done_ == size_ ? zip_fread(file_, &extra, 1) : 0;
  if (tail < 0) Damaged();
  Close();
  if (done_ != size_ || tail > 0) {
    throw FileFormatError(zip_->path_, "部件 " + name_ + " 的实际大小与声明不符");
  }
  ended_ = true;
  return 0;
}

std::string_view ZipEntryStream::ReadWhole(std::string &buffer) {
  Close();
  ended_ = true;
  if (from_whole_) {
    // Read whole already, and found sound.
    if (buffer.size() < size_) buffer.resize(static_cast<std::size_t>(size_));
    std::memcpy(buffer.data(), whole_.data(), static_cast<std::size_t>(size_));
    return std::string_view(buffer.data(), static_cast<std::size_t>(size_));
  }
  return zip_->ReadEntry(index_, size_, name_, buffer);
}

} // namespace trevallo::workbook
