// The one place that includes libjpeg's header: jpeglib.h expects FILE and
// size_t to be declared before it.
#pragma once

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
