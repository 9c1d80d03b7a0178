/*
 * Makes raw samples, runs them through libjpeg in both directions, builds Exif payloads and
 * patches frame headers, so that tests can compare a codec with libjpeg or feed it unusual files.
 * PlainStream offers a byte vector as a seekable stream. Samples are interleaved and tightly
 * packed: a row takes width * components bytes.
 */
#include "tests/support/jpeg_fixtures.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace talvik::testing {

namespace {

constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kBaselineFrame = 0xC0;
constexpr uint8_t kProgressiveFrame = 0xC2;
// Within a frame header, after its length: precision, height, width.
constexpr size_t kPrecisionOffset = 2;
// The length field takes two bytes and the precision one, which puts the height at 3 and the width
// at 5.
constexpr size_t kHeightOffset = 3;
constexpr size_t kWidthOffset = 5;

// The checked access throws when the field would lie past the end of the file.
void PutBigEndian16(Bytes& bytes, size_t offset, uint16_t value) {
  bytes.at(offset) = static_cast<uint8_t>(value >> 8);
  bytes.at(offset + 1) = static_cast<uint8_t>(value & 0xFF);
}

// A pseudo-random byte stream that is the same on every platform.
uint32_t NextRandom(uint32_t& state) {
  // Unsigned arithmetic wraps the same way everywhere. The top byte is returned because the low
  // bits of such a generator repeat after short periods.
  state = state * 1664525u + 1013904223u;
  return state >> 24;
}

}  // namespace

Samples SyntheticSamples(int width, int height, int components, uint32_t seed) {
  Samples s{width, height, components, Bytes(static_cast<size_t>(width) * height * components)};
  uint32_t state = seed;
  size_t i = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c) {
        // Each component weighs the horizontal ramp differently, and the divisor keeps the sum
        // within 255: for c = 2 the far corner gives (255 * 3 + 255) / 4 = 255. The max calls
        // avoid a division by zero for a width or height of 1.
        const int gradient = (x * 255 / std::max(1, width - 1) * (c + 1) + y * 255 / std::max(1, height - 1)) / (c + 2);
        // Adds -24 to 23. The generator advances once per sample, so the loop order is part of the
        // result for a given seed.
        const int texture = static_cast<int>(NextRandom(state) % 48) - 24;
        s.data[i++] = static_cast<uint8_t>(std::clamp(gradient + texture, 0, 255));
      }
  return s;
}

Samples FlatSamples(int width, int height, int components, uint8_t value) {
  return Samples{width, height, components, Bytes(static_cast<size_t>(width) * height * components, value)};
}

Bytes CompressWithLibjpeg(const Samples& samples, const CompressOptions& options) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The standard handler ends the process on a fatal libjpeg error, so such errors do not come
  // back as exceptions.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* output = nullptr;
  unsigned long outputSize = 0;
  jpeg_mem_dest(&info, &output, &outputSize);
  info.image_width = static_cast<JDIMENSION>(samples.width);
  // With repeatedRows set, the image gets that many lines and the first row of samples serves for
  // each, so a tall picture needs little memory.
  info.image_height = static_cast<JDIMENSION>(options.repeatedRows != 0 ? options.repeatedRows : samples.height);
  info.input_components = samples.components;
  info.in_color_space = options.inputSpace;
  // The defaults depend on the input colour space, so that is set first. They also overwrite the
  // other parameters, so the options follow.
  jpeg_set_defaults(&info);
  if (options.fileSpace != JCS_UNKNOWN) jpeg_set_colorspace(&info, options.fileSpace);
  jpeg_set_quality(&info, options.quality, TRUE);
  if (options.progressive) jpeg_simple_progression(&info);
  if (options.scans != nullptr) {
    // An explicit scan script replaces the one from jpeg_simple_progression. libjpeg keeps the
    // pointer, so the script must live until compression ends.
    info.scan_info = options.scans;
    info.num_scans = options.scanCount;
  }
  info.restart_interval = options.restartInterval;
  // A nonzero row count takes precedence: libjpeg computes the restart interval from it when
  // compression starts.
  info.restart_in_rows = static_cast<int>(options.restartRows);
  // Set after jpeg_set_colorspace, which chooses this flag itself.
  info.write_JFIF_header = options.jfifHeader ? TRUE : FALSE;
  jpeg_start_compress(&info, TRUE);
  // libjpeg accepts extra markers only between the start of compression and the first scanline.
  if (!options.comment.empty())
    jpeg_write_marker(&info, JPEG_COM, options.comment.data(), static_cast<unsigned>(options.comment.size()));
  for (const ExtraMarker& marker : options.markers)
    jpeg_write_marker(&info, marker.code, marker.data.data(), static_cast<unsigned>(marker.data.size()));
  const size_t stride = static_cast<size_t>(samples.width) * samples.components;
  while (info.next_scanline < info.image_height) {
    const size_t y = options.repeatedRows != 0 ? 0 : info.next_scanline;
    // The cast is for libjpeg's signature; the compressor only reads the row.
    JSAMPROW row = const_cast<JSAMPLE*>(samples.data.data() + y * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // Finishing flushes the last data and sets the final pointer and size, so the copy has to come
  // after it.
  Bytes file(output, output + outputSize);
  jpeg_destroy_compress(&info);
  // jpeg_mem_dest leaves its buffer to the caller; destroying the compressor does not free it.
  std::free(output);
  return file;
}

Samples DecompressWithLibjpeg(const Bytes& file, const DecompressOptions& options) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  // Reading the header resets the decoding parameters to defaults, so the options are applied
  // after it and before the start.
  info.dct_method = options.dct;
  // Without smoothing, an incomplete progressive file is decoded from just the coefficients it
  // holds.
  info.do_block_smoothing = FALSE;
  info.scale_num = 1;
  info.scale_denom = options.scaleDenominator;
  jpeg_start_decompress(&info);
  // The output size is known once decompression has started, and with scaling it is smaller than
  // the stored size.
  Samples s{static_cast<int>(info.output_width), static_cast<int>(info.output_height), info.output_components, {}};
  const size_t stride = static_cast<size_t>(s.width) * s.components;
  s.data.resize(stride * s.height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = s.data.data() + info.output_scanline * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return s;
}

Bytes ExifPayload(bool bigEndian, const std::vector<ExifEntry>& entries) {
  const auto put16 = [bigEndian](Bytes& out, uint16_t v) {
    const uint8_t high = static_cast<uint8_t>(v >> 8), low = static_cast<uint8_t>(v);
    out.insert(out.end(), bigEndian ? std::initializer_list<uint8_t>{high, low} : std::initializer_list<uint8_t>{low, high});
  };
  const auto put32 = [&](Bytes& out, uint32_t v) {
    // Writes the half that comes first in the chosen byte order; put16 then orders the bytes
    // within each half.
    put16(out, static_cast<uint16_t>(bigEndian ? v >> 16 : v));
    put16(out, static_cast<uint16_t>(bigEndian ? v : v >> 16));
  };
  Bytes out{'E', 'x', 'i', 'f', 0, 0};
  out.insert(out.end(), bigEndian ? std::initializer_list<uint8_t>{'M', 'M'} : std::initializer_list<uint8_t>{'I', 'I'});
  put16(out, 42);
  // TIFF offsets count from the byte order mark, not from the Exif prefix. The prefix, mark,
  // number and this field take 6 + 2 + 2 + 4 = 14 bytes, which is where the directory begins.
  put32(out, static_cast<uint32_t>(kExifDirectoryStart - kExifTiffStart));
  put16(out, static_cast<uint16_t>(entries.size()));
  for (const ExifEntry& e : entries) {
    put16(out, e.tag);
    put16(out, e.type);
    put32(out, e.count);
    // A short sits at the front of the four-byte value field. In big-endian order 6 is stored as
    // 00 06 00 00, where put32 would give 00 00 00 06.
    if (e.type == kExifShort) {
      put16(out, static_cast<uint16_t>(e.value));
      put16(out, 0);
    } else {
      put32(out, e.value);
    }
  }
  // A zero offset ends the chain of directories.
  put32(out, 0);
  return out;
}

Bytes ExifOrientationPayload(uint16_t orientation, bool bigEndian) {
  return ExifPayload(bigEndian, {{kExifOrientationTag, kExifShort, 1, orientation}});
}

size_t FrameHeaderOffset(const Bytes& file) {
  // Takes the first matching byte pair without walking the segments, and returns the position of
  // the length field just behind the marker.
  for (size_t i = 0; i + 1 < file.size(); ++i)
    if (file[i] == kMarker && (file[i + 1] == kBaselineFrame || file[i + 1] == kProgressiveFrame)) return i + 2;
  throw std::runtime_error("no frame header");
}

Bytes WithFrameSize(Bytes file, uint16_t width, uint16_t height) {
  const size_t frame = FrameHeaderOffset(file);
  // Only the header changes; the compressed data still describes the original size.
  PutBigEndian16(file, frame + kHeightOffset, height);
  PutBigEndian16(file, frame + kWidthOffset, width);
  return file;
}

Bytes WithPrecision(Bytes file, uint8_t bits) {
  file.at(FrameHeaderOffset(file) + kPrecisionOffset) = bits;
  return file;
}

size_t PlainStream::Read(void* buffer, size_t count) {
  // Seek can leave the position past the end, so this check also keeps the subtraction below from
  // wrapping.
  if (position_ >= bytes_.size()) return 0;
  const size_t n = std::min(count, bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

size_t PlainStream::Write(const void* buffer, size_t count) {
  // Writing past the end grows the vector, and a gap left by an earlier Seek is filled with zeros.
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  std::memcpy(bytes_.data() + position_, buffer, count);
  position_ += count;
  return count;
}

int64_t PlainStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = 0;
  if (origin == SeekOrigin::Current) base = static_cast<int64_t>(position_);
  if (origin == SeekOrigin::End) base = static_cast<int64_t>(bytes_.size());
  // The target is held at zero or above but has no upper bound. With 10 bytes, -4 from the end
  // gives 6 and -12 gives 0.
  position_ = static_cast<size_t>(std::max<int64_t>(0, base + offset));
  return static_cast<int64_t>(position_);
}

void PlainStream::SetSize(int64_t size) {
  bytes_.resize(static_cast<size_t>(std::max<int64_t>(0, size)));
  // Shrinking pulls the position back to the new end; growing leaves it where it was.
  position_ = std::min(position_, bytes_.size());
}

}  // namespace talvik::testing
