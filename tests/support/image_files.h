// Image files made through the program's own pictures and writers, for tests
// that need real files on disk.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "road/resize_file.h"
#include "imaging/rgba16.h"
#include "platform/graphic.h"
#include "platform/pixel_format.h"

namespace talvik::testing {

// The three types the window's description names, as the tests name them.
enum class FileType { Bmp = 0, Jpeg = 1, Png = 2 };

// The type's format: "Unknown picture extension" for JPEG in a build
// without the JPEG codec.
const FormatDescription& FormatOfType(FileType type);
// An empty picture of the type, raising as FormatOfType does.
std::unique_ptr<Graphic> CreateGraphicForType(FileType type);
// The extension results of the type are written with: "bmp", "jpg", "png".
std::string ExtensionForType(FileType type);

using PixelFunction = std::function<Rgba16(int x, int y)>;

// A pattern with distinct opaque colours (x, y and their mix).
Rgba16 PatternColor(int x, int y);

// The types this build reads and writes: BMP, PNG, and JPEG when its codec is built.
std::vector<FileType> BuiltFileTypes();

// Writes a picture of the type (0 BMP, 1 JPEG, 2 PNG) at the pixel format,
// each pixel from the function.
void WriteImageFile(const std::filesystem::path& path, FileType type, int width, int height, PixelFormat format,
                    const PixelFunction& pixel = PatternColor);

// A request for the save road: the file as its own list entry, the output
// type, the depth choice and the sides as the window's edits hold them.
ResizeRequest RequestFor(const std::filesystem::path& source, FileType type, DepthChoice depth, const std::string& width,
                         const std::string& height);

}  // namespace talvik::testing
