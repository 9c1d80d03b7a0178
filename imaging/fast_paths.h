// The byte-level shortcuts (whole rows in direct layouts, codecs writing
// straight into scan lines, drawing only the sampled pixels) must produce
// exactly what the per-pixel accessors produce. They can be switched off
// together, so that a test can run the same work both ways and compare.
#pragma once

namespace talvik {

// True unless switched off; on by default.
bool FastPathsEnabled();
void SetFastPathsEnabled(bool enabled);

}  // namespace talvik
