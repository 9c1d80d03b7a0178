/*
 * Moves whole pictures between the standard streams and memory. Both directions switch their
 * stream to binary mode before the first byte passes.
 */
#include "tools/batch/standard_streams.h"

#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "imaging/exception.h"

namespace talvik {

namespace {

constexpr size_t kReadPiece = size_t{1} << 16;

// Bytes pass unchanged: no line ends are turned on Windows.
void UseBinaryMode(std::FILE* stream) {
#if defined(_WIN32)
  _setmode(_fileno(stream), _O_BINARY);
#else
  (void)stream;
#endif
}

}  // namespace

std::shared_ptr<MemoryStream> ReadStandardInput() {
  UseBinaryMode(stdin);
  auto bytes = std::make_shared<MemoryStream>();
  std::vector<uint8_t> piece(kReadPiece);
  for (;;) {
    const size_t read = std::fread(piece.data(), 1, piece.size(), stdin);
    if (read == 0) break;
    // Checked before the piece is stored, so the stream in memory never grows past the bound.
    if (static_cast<uint64_t>(bytes->Size()) + read > kMaxStandardInputBytes)
      throw EStreamError("Standard input holds more than " + std::to_string(kMaxStandardInputBytes >> 20) +
                         " MiB; name the file instead");
    bytes->WriteBuffer(piece.data(), read);
  }
  // fread returns 0 both at the end and on an error; only ferror tells a cut-off picture from a
  // whole one.
  if (std::ferror(stdin)) throw EReadError();
  // Writing left the position at the end; the caller reads from the first byte.
  bytes->SetPosition(0);
  return bytes;
}

void WriteStandardOutput(MemoryStream& bytes) {
  UseBinaryMode(stdout);
  const size_t size = static_cast<size_t>(bytes.Size());
  // fwrite may only fill the buffer, so a full disk or closed pipe can show first at the flush.
  if (std::fwrite(bytes.Memory(), 1, size, stdout) != size || std::fflush(stdout) != 0) throw EWriteError();
}

}  // namespace talvik
