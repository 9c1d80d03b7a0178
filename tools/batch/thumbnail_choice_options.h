// The options of talvik-batch that choose how thumbnails are encoded and
// what they carry besides their pixels: parsed here, in one place, and
// listed in the help by one block.
#pragma once

#include <functional>
#include <string>

#include "road/resize_request.h"

namespace talvik {

// Parses `argument` when it is one of these options, taking its value (if
// it has one) through `value`; false for any other argument. Raises
// std::invalid_argument with a one-line reason for a bad value.
bool ParseThumbnailChoice(const std::string& argument, const std::function<const std::string&()>& value,
                          ThumbnailChoices& choices);

// Raises std::invalid_argument when one of these options was given without
// --size ("--progressive goes with --size"), or two that exclude each other.
void CheckThumbnailChoices(const ThumbnailChoices& choices, bool thumbnailMode);

// The help text's lines for these options.
std::string ThumbnailChoicesUsage();

}  // namespace talvik
