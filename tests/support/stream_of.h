// A memory stream over a copy of fixture bytes, for the tests that read them.
#pragma once

#include "imaging/memory_stream.h"
#include "tests/support/fixture_bytes.h"

namespace talvik::testing {

inline MemoryStream StreamOf(const Bytes& bytes) {
  MemoryStream stream;
  stream.Assign(bytes.data(), bytes.size());
  return stream;
}

}  // namespace talvik::testing
