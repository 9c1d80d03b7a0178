#include "imaging/file_stream.h"

#include "imaging/exception.h"

#if defined(_WIN32)
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

namespace talvik {

namespace {

std::FILE* OpenFile(const std::filesystem::path& path, FileMode mode) {
#if defined(_WIN32)
  switch (mode) {
    case FileMode::OpenRead:
      return _wfsopen(path.c_str(), L"rb", _SH_DENYWR);
    case FileMode::Create:
      return _wfsopen(path.c_str(), L"w+b", _SH_DENYWR);
    case FileMode::CreateExclusive:
      return _wfsopen(path.c_str(), L"w+bx", _SH_DENYWR);
  }
#else
  switch (mode) {
    case FileMode::OpenRead:
      return std::fopen(path.c_str(), "rb");
    case FileMode::Create:
      return std::fopen(path.c_str(), "w+b");
    case FileMode::CreateExclusive:
      return std::fopen(path.c_str(), "w+bx");
  }
#endif
  return nullptr;
}

bool IsRegularFileOrMissing(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

}  // namespace

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

FileStream::FileStream(const std::filesystem::path& path, FileMode mode) {
  // A folder must not open as a stream (the C library opens folders for reading on Linux).
  if (IsRegularFileOrMissing(path)) file_ = OpenFile(path, mode);
  if (file_ == nullptr) {
    if (mode == FileMode::OpenRead) throw EFOpenError("Unable to open file \"" + PathText(path) + "\"");
    throw EFCreateError("Unable to create file \"" + PathText(path) + "\"");
  }
}

FileStream::~FileStream() {
  if (file_ != nullptr) std::fclose(file_);
}

void FileStream::Close() {
  if (file_ == nullptr) return;
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) throw EWriteError();
}

size_t FileStream::Read(void* buffer, size_t count) {
  if (file_ == nullptr || count == 0) return 0;
  return std::fread(buffer, 1, count, file_);
}

size_t FileStream::Write(const void* buffer, size_t count) {
  if (file_ == nullptr || count == 0) return 0;
  // Buffered: a failure that shows only when the buffer is flushed is raised by Close.
  return std::fwrite(buffer, 1, count, file_);
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
  if (file_ == nullptr) return 0;
  const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
#if defined(_WIN32)
  if (_fseeki64(file_, offset, whence) != 0 && origin != SeekOrigin::Begin) _fseeki64(file_, 0, SEEK_SET);
  return _ftelli64(file_);
#else
  if (fseeko(file_, offset, whence) != 0) fseeko(file_, 0, SEEK_SET);
  return ftello(file_);
#endif
}

void FileStream::SetSize(int64_t size) {
  if (file_ == nullptr) return;
  std::fflush(file_);
  const int64_t position = Position();
#if defined(_WIN32)
  const bool ok = _chsize_s(_fileno(file_), size) == 0;
#else
  const bool ok = ftruncate(fileno(file_), size) == 0;
#endif
  if (!ok) throw EWriteError();
  Seek(position < size ? position : size, SeekOrigin::Begin);
}

}  // namespace talvik
