#include "imaging/file_stream.h"

#include <atomic>

#include "imaging/exception.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace talvik {

namespace {

#if defined(_WIN32)
DWORD CreationRule(FileMode mode) {
  switch (mode) {
    case FileMode::OpenRead: return OPEN_EXISTING;
    case FileMode::Create: return CREATE_ALWAYS;
    case FileMode::CreateExclusive: break;
  }
  return CREATE_NEW;
}

// The system opens the file with the creation rule spelled out (not every C
// runtime honours fopen's "x"), denying others write access meanwhile; the
// handle is then given to a C stream. A file is created without following a
// reparse point (a link) at its name: the link itself then counts as the
// existing name, so that a new file is never made where a link points.
std::FILE* OpenFile(const std::filesystem::path& path, FileMode mode) {
  const bool readOnly = mode == FileMode::OpenRead;
  const DWORD access = readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | (readOnly ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, CreationRule(mode), flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | (readOnly ? _O_RDONLY : 0));
  if (descriptor == -1) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, readOnly ? "rb" : "w+b");
  if (file == nullptr) _close(descriptor);
  return file;
}

int SeekFile(std::FILE* file, int64_t offset, int whence) { return _fseeki64(file, offset, whence); }
int64_t TellFile(std::FILE* file) { return _ftelli64(file); }
bool TruncateFile(std::FILE* file, int64_t size) { return _chsize_s(_fileno(file), size) == 0; }
#else
// Files are created without following a link at their name: exclusive
// creation fails on any existing name, a link included, and truncating
// creation fails on a link.
std::FILE* CreateNotFollowing(const std::filesystem::path& path, bool exclusive) {
  constexpr mode_t kNewFileMode = 0666;  // narrowed by the process's umask, as for any new file
  const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  const int descriptor = ::open(path.c_str(), flags, kNewFileMode);
  if (descriptor < 0) return nullptr;
  std::FILE* file = ::fdopen(descriptor, "w+b");
  if (file == nullptr) ::close(descriptor);
  return file;
}

std::FILE* OpenFile(const std::filesystem::path& path, FileMode mode) {
  switch (mode) {
    case FileMode::OpenRead:
      return std::fopen(path.c_str(), "rb");
    case FileMode::Create:
      return CreateNotFollowing(path, false);
    case FileMode::CreateExclusive:
      return CreateNotFollowing(path, true);
  }
  return nullptr;
}

int SeekFile(std::FILE* file, int64_t offset, int whence) { return fseeko(file, offset, whence); }
int64_t TellFile(std::FILE* file) { return ftello(file); }
bool TruncateFile(std::FILE* file, int64_t size) { return ftruncate(fileno(file), size) == 0; }
#endif

// A folder must not open as a stream (the C library opens folders for
// reading on Linux), and a name to be created must not be a link.
std::atomic<uint64_t> readOpens{0};

bool MayOpen(const std::filesystem::path& path, FileMode mode) {
  std::error_code error;
  const auto status = mode == FileMode::OpenRead ? std::filesystem::status(path, error)
                                                 : std::filesystem::symlink_status(path, error);
  return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

}  // namespace

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

FileStream::FileStream(const std::filesystem::path& path, FileMode mode) {
  if (mode == FileMode::OpenRead) readOpens.fetch_add(1, std::memory_order_relaxed);
  if (MayOpen(path, mode)) file_ = OpenFile(path, mode);
  if (file_ == nullptr) {
    if (mode == FileMode::OpenRead) throw EFOpenError("Unable to open file \"" + PathText(path) + "\"");
    throw EFCreateError("Unable to create file \"" + PathText(path) + "\"");
  }
}

uint64_t FileStream::ReadOpens() { return readOpens.load(std::memory_order_relaxed); }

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
  if (SeekFile(file_, offset, whence) != 0) SeekFile(file_, 0, SEEK_SET);
  return TellFile(file_);
}

void FileStream::SetSize(int64_t size) {
  if (file_ == nullptr) return;
  std::fflush(file_);
  const int64_t position = Position();
  if (!TruncateFile(file_, size)) throw EWriteError();
  Seek(position < size ? position : size, SeekOrigin::Begin);
}

#if defined(_WIN32)
size_t FileStream::ReadAt(int64_t offset, void* buffer, size_t count) {
  std::lock_guard lock(viewMutex_);
  const int64_t position = TellFile(file_);
  size_t got = 0;
  if (SeekFile(file_, offset, SEEK_SET) == 0) got = std::fread(buffer, 1, count, file_);
  SeekFile(file_, position, SEEK_SET);
  return got;
}
#else
// The system reads at the offset without the C stream's position or buffer.
size_t FileStream::ReadAt(int64_t offset, void* buffer, size_t count) {
  size_t got = 0;
  while (got < count) {
    const ssize_t read = ::pread(fileno(file_), static_cast<uint8_t*>(buffer) + got, count - got,
                                 static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (read <= 0) break;
    got += static_cast<size_t>(read);
  }
  return got;
}
#endif

std::unique_ptr<Stream> FileStream::OpenReadView() {
  if (file_ == nullptr) return nullptr;
  return std::make_unique<ReadView>([this](int64_t offset, void* buffer, size_t count) {
    return ReadAt(offset, buffer, count);
  }, Size());
}

}  // namespace talvik
