// Optional codec interfaces through which the platform lets a reader choose
// its destination's layout and a writer look at the store before writing.
#pragma once

namespace talvik {

class RasterImage;

class IRawImageReader {
public:
  // True: the reader sets the destination's layout from the file.
  virtual bool DescriptionFromFile() const = 0;
  virtual void SetDescriptionFromFile(bool value) = 0;

protected:
  ~IRawImageReader() = default;
};

class IRawImageWriter {
public:
  virtual void Initialize(RasterImage& store) = 0;
  virtual void Finalize(RasterImage& store) = 0;

protected:
  ~IRawImageWriter() = default;
};

}  // namespace talvik
