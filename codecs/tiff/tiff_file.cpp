/*
 * Lets libtiff read and write through a Stream, with the TiffFile itself as the handle its
 * callbacks receive. Errors and warnings come back through OnError and OnWarning, and RaiseError
 * turns the last error into an exception. The stream callbacks catch standard exceptions and
 * answer with failure codes; a failed write also sets writeFailed_, which Close raises afterwards.
 * A written file needs Close, because the destructor closes the handle without reporting a
 * failure.
 */
#include "codecs/tiff/tiff_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "imaging/exception.h"
#include "imaging/image_handler.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

// A message the library formats is cut to this length.
constexpr size_t kMessageBytes = 512;
// Warnings beyond this many are dropped: a damaged file can repeat one per
// strip.
constexpr size_t kMostWarnings = 16;

std::string Formatted(const char* module, const char* format, va_list arguments) {
  char text[kMessageBytes];
  // vsnprintf cuts a long message to the buffer and still ends it with a NUL.
  std::vsnprintf(text, sizeof text, format, arguments);
  return module != nullptr && *module != '\0' ? std::string(module) + ": " + text : std::string(text);
}

// Nothing may be thrown through the library's frames: a message that
// cannot be kept for want of memory is lost.
int OnError(TIFF*, void* file, const char* module, const char* format, va_list arguments) {
  try {
    static_cast<TiffFile*>(file)->AddError(Formatted(module, format, arguments));
  } catch (const std::exception&) {
  }
  // Nonzero tells libtiff that the message is dealt with, so its global handler is not called as
  // well.
  return 1;
}

int OnWarning(TIFF*, void* file, const char* module, const char* format, va_list arguments) {
  try {
    static_cast<TiffFile*>(file)->AddWarning(Formatted(module, format, arguments));
  } catch (const std::exception&) {
  }
  return 1;
}

struct OptionsDeleter {
  void operator()(TIFFOpenOptions* options) const { Tiff().TIFFOpenOptionsFree(options); }
};

}  // namespace

// The library's stream calls. Offsets are relative to where the file
// started in the stream; a stream error is answered as a failed read.
struct TiffStreamCalls {
  static TiffFile& File(thandle_t handle) { return *static_cast<TiffFile*>(handle); }

  static tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
    if (size < 0) return -1;
    try {
      // A short count at the stream's end is passed on as it is; libtiff compares it with what it
      // asked for.
      return static_cast<tmsize_t>(File(handle).stream_.Read(buffer, static_cast<size_t>(size)));
    } catch (const std::exception&) {
      return -1;
    }
  }
  static tmsize_t Write(thandle_t handle, void* buffer, tmsize_t size) {
    TiffFile& file = File(handle);
    if (size < 0) return -1;
    try {
      file.stream_.WriteBuffer(buffer, static_cast<size_t>(size));
      return size;
    } catch (const std::exception&) {
      // libtiff learns no more than -1, so the flag keeps the fact that the stream itself failed
      // until Close.
      file.writeFailed_ = true;
      return -1;
    }
  }
  static toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    TiffFile& file = File(handle);
    try {
      int64_t target = 0;
      // Offsets can come from a damaged file; the cap keeps adding start_ from overflowing. With
      // start_ at 100, offset 8 seeks to 108 and is answered as 8. For the other origins a
      // backward step arrives wrapped in the unsigned toff_t, and the cast makes it negative
      // again.
      if (whence == SEEK_SET)
        target = file.start_ + static_cast<int64_t>(std::min<toff_t>(offset, INT64_MAX / 2));
      else if (whence == SEEK_CUR)
        target = file.stream_.Position() + static_cast<int64_t>(offset);
      else
        target = file.stream_.Size() + static_cast<int64_t>(offset);
      // Bytes before start_ belong to whatever precedes the file in the stream.
      if (target < file.start_) return static_cast<toff_t>(-1);
      return static_cast<toff_t>(file.stream_.Seek(target, SeekOrigin::Begin) - file.start_);
    } catch (const std::exception&) {
      return static_cast<toff_t>(-1);
    }
  }
  // The stream is the caller's and stays open.
  static int Close(thandle_t) { return 0; }
  static toff_t Size(thandle_t handle) {
    TiffFile& file = File(handle);
    try {
      return static_cast<toff_t>(std::max<int64_t>(0, file.stream_.Size() - file.start_));
    } catch (const std::exception&) {
      return 0;
    }
  }
  static int Map(thandle_t, void**, toff_t*) { return 0; }
  static void Unmap(thandle_t, void*, toff_t) {}
};

TiffFile::TiffFile(Stream& stream, Mode mode)
    : stream_(stream), start_(stream.Position()), bytes_(stream.Remaining()) {
  // Needed only while opening, as libtiff copies the settings into its handle.
  const std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(Tiff().TIFFOpenOptionsAlloc());
  if (!options) throw std::bad_alloc();
  // A damaged file that claims a huge strip then gets an error from the library instead of the
  // memory.
  Tiff().TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(kMaxWholeRowBytes));
  // The handlers may run before this constructor returns; the members they touch are already
  // initialised.
  Tiff().TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, this);
  Tiff().TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, this);
  // "m": the stream is never mapped; strips are read through Read. "l": a
  // written file is little-endian whatever the machine.
  tiff_ = Tiff().TIFFClientOpenExt("TIFF", mode == Mode::Read ? "rm" : "wlm", this, TiffStreamCalls::Read, TiffStreamCalls::Write,
                            TiffStreamCalls::Seek, TiffStreamCalls::Close, TiffStreamCalls::Size,
                            TiffStreamCalls::Map, TiffStreamCalls::Unmap, options.get());
  if (tiff_ == nullptr) {
    // These two are matched on libtiff's own wording, which is what tells a stream of another
    // format from a broken TIFF file.
    if (lastError_.find("Not a TIFF") != std::string::npos || lastError_.find("Cannot read TIFF header") != std::string::npos)
      RaiseWrongImageFormat();
    RaiseError("the file cannot be opened");
  }
}

TiffFile::~TiffFile() {
  if (tiff_ != nullptr) Tiff().TIFFClose(tiff_);
}

void TiffFile::Close() {
  // Flushed separately because TIFFClose returns nothing to tell whether the writing succeeded.
  const int flushed = Tiff().TIFFFlush(tiff_);
  Tiff().TIFFClose(tiff_);
  // Cleared before the throws below, so that the destructor does not close the handle a second
  // time.
  tiff_ = nullptr;
  // Tested after TIFFClose, which may still write, and ahead of the flush result, so a stream
  // failure is raised as EWriteError.
  if (writeFailed_) throw EWriteError();
  if (flushed != 1) RaiseError("the file could not be written");
}

void TiffFile::RaiseError(const char* fallback) const {
  throw ImageException("TIFF error: " + (lastError_.empty() ? std::string(fallback) : lastError_));
}

void TiffFile::AddWarning(std::string message) {
  if (warnings_.size() >= kMostWarnings) return;
  // A repeated message is dropped, so the limit counts distinct warnings.
  if (std::find(warnings_.begin(), warnings_.end(), message) == warnings_.end()) warnings_.push_back(std::move(message));
}

}  // namespace talvik
