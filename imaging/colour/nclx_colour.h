// The primaries and transfer curves of ITU-T H.273's code points that a
// picture file can name, as numbers to make a profile from.
#pragma once

#include <optional>

#include "imaging/colour/made_profile.h"
#include "imaging/colour_description.h"

namespace talvik {

// Whether the code points mean sRGB (also when one of them is unspecified,
// which stands for sRGB's).
bool IsSrgbNclx(const NclxColour& nclx);

// Nothing for a code point that is reserved or cannot be given as a curve
// of stored levels to light (the high dynamic range curves PQ and HLG).
std::optional<Chromaticities> NclxPrimaries(uint16_t code);
std::optional<TransferCurve> NclxTransfer(uint16_t code);

}  // namespace talvik
