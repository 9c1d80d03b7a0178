/*
 * Turns files and sources into plain rows that tests can compare. DecodeWithHeifConvert has the
 * external tool write a PNG, opens that through the registry and hands it to ReadAllRows, so both
 * sides of a comparison take the same form.
 */
#include "tests/heif/heif_fixtures.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "codecs/format_registry.h"
#include "imaging/memory_stream.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {

uint32_t DecodedRows::At(size_t index) const {
  if (layout.sampleBytes == 1) return samples[index];
  uint16_t v;
  // The index counts samples, not bytes: 16-bit sample 5 is bytes 10 and 11, in the machine's own
  // order. Copying avoids reading a 16-bit value through a byte pointer.
  std::memcpy(&v, samples.data() + 2 * index, 2);
  return v;
}

DecodedRows ReadAllRows(ImageSource& source) {
  DecodedRows rows;
  rows.layout = source.Layout();
  rows.samples.resize(rows.layout.RowBytes() * rows.layout.height);
  for (uint32_t y = 0; y < rows.layout.height; ++y) source.ReadRow(rows.samples.data() + y * rows.layout.RowBytes());
  return rows;
}

bool DecodeWithHeifConvert(const HeifBytes& file, DecodedRows& rows, std::string& reason) {
  TempFolder folder;
  const std::filesystem::path in = folder.Write("in.heif", std::string(file.begin(), file.end()));
  const std::filesystem::path out = folder.Path() / "out.png";
  const std::string command = "heif-convert --quiet '" + in.string() + "' '" + out.string() + "' >/dev/null 2>&1";
  // On failure the rows stay as they were and just the reason is set.
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(out)) {
    reason = "heif-convert, the reference decoder, is missing or failed";
    return false;
  }
  const std::string png = ReadFileBytes(out);
  MemoryStream stream;
  stream.Assign(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  auto source = FormatNamed("PNG")->openSource(stream);
  rows = ReadAllRows(*source);
  return true;
}

}  // namespace talvik::testing
