/*
 * Checks the rules that the image, reader and writer base classes share, using a memory image and
 * a memory stream as the concrete ends. Errors are compared by their exact text, so the order in
 * which arguments are checked counts as behaviour too. The probe codecs stand in for real formats:
 * the base drives them through its public calls, and they record or change just enough to show
 * what it did before, during and after a read. Stream and image are attached to a reader only
 * while a read runs, which several tests rely on.
 */
#include <gtest/gtest.h>

#include <string>

#include "imaging/error_texts.h"
#include "imaging/exception.h"
#include "imaging/image_handler.h"
#include "imaging/memory_image.h"
#include "imaging/memory_stream.h"

namespace talvik {
namespace {

// Turns a thrown Exception into its message so that a test can compare it as a plain value. When
// nothing is thrown, the fixed text makes the comparison fail readably. Exceptions of other types
// pass through to the test framework.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(no exception)";
}

TEST(AbstractImage, PixelAccessChecksXBeforeY) {
  MemoryImage image(3, 2);
  // Both coordinates are out of range for a 3 x 2 image, and only the horizontal one is reported.
  EXPECT_EQ(MessageOf([&] { image.GetColor(3, 5); }), "Invalid horizontal pixel index 3");
  EXPECT_EQ(MessageOf([&] { image.SetColor(0, -1, ColorWhite); }), "Invalid vertical pixel index -1");
  EXPECT_EQ(MessageOf([&] { image.GetIndex(-1, 0); }), "Invalid horizontal pixel index -1");
}

TEST(AbstractImage, SetIndexChecksPaletteBeforePosition) {
  MemoryImage image(2, 2);
  // Position 9, 9 is outside the image as well, but the missing palette is reported first.
  EXPECT_EQ(MessageOf([&] { image.SetIndex(9, 9, 0); }), "No palette available");
  image.SetPaletteMode(true);
  image.GetPalette()->Add(ColorWhite);
  // The palette holds one entry, so index 1 is the first one past its end.
  EXPECT_EQ(MessageOf([&] { image.SetIndex(0, 0, 1); }), "Invalid palette index 1");
  EXPECT_EQ(MessageOf([&] { image.SetIndex(0, 0, -2); }), "Invalid palette index -2");
  // -1 passes the image's own check; the storage then asks the palette for it.
  EXPECT_EQ(MessageOf([&] { image.SetIndex(0, 0, -1); }), "Invalid palette index -1");
  image.SetIndex(1, 1, 0);
  EXPECT_TRUE(ColorsEqual(image.GetColor(1, 1), ColorWhite));
}

TEST(AbstractImage, AssignCopiesPaletteAndPixels) {
  MemoryImage source(2, 3);
  source.SetPaletteMode(true);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) source.SetColor(x, y, ColorBlack);
  source.SetColor(1, 2, ColorWhite);
  // The target starts with another size and without palette mode, so everything checked below must
  // have come from the source.
  MemoryImage target(5, 5);
  target.Assign(source);
  EXPECT_EQ(target.Width(), 2);
  EXPECT_EQ(target.Height(), 3);
  // Stops the test on failure, because the next check goes through the target's palette pointer.
  ASSERT_TRUE(target.PaletteMode());
  EXPECT_EQ(target.GetPalette()->Count(), source.GetPalette()->Count());
  EXPECT_TRUE(ColorsEqual(target.GetColor(1, 2), ColorWhite));
  EXPECT_EQ(target.GetIndex(0, 0), source.GetIndex(0, 0));
}

TEST(AbstractImage, RowAccessEqualsPixelAccessAndChecksTheRow) {
  MemoryImage image(3, 2);
  // Three different colours, so a column written to the wrong place shows.
  const Rgba16 row[3] = {ColorWhite, ColorBlack, MakeColor(1, 2, 3, 4)};
  image.SetRow(1, row);
  for (int x = 0; x < 3; ++x) EXPECT_TRUE(ColorsEqual(image.GetColor(x, 1), row[x]));
  Rgba16 back[3];
  image.GetRow(1, back);
  EXPECT_TRUE(ColorsEqual(back[2], row[2]));
  // Rows 0 and 1 exist; row 2 gives the same text as pixel access with a bad y.
  EXPECT_EQ(MessageOf([&] { image.SetRow(2, row); }), "Invalid vertical pixel index 2");
}

// A reader whose check answers a fixed value and which records what it saw.
class ProbeReader : public ImageReader {
public:
  bool checkAnswer = true;
  bool throwInRead = false;
  Stream* streamDuringRead = nullptr;

protected:
  // Consumes one byte, so a test can see from the stream position what the check leaves behind.
  bool InternalCheck(Stream& stream) override {
    uint8_t byte;
    stream.Read(&byte, 1);
    return checkAnswer;
  }
  void InternalRead(Stream& stream, AbstractImage& image) override {
    // Asks the base for its stream instead of using the parameter, which records what the base has
    // attached at this moment.
    streamDuringRead = GetStream();
    // The size is set before the throw, so a failed read leaves a trace in the image.
    image.SetSize(1, 1);
    if (throwInRead) throw ImageException("boom");
    (void)stream;
  }
};

TEST(ImageReader, ReadImageRejectsWrongFormatAndClearsThePalette) {
  ProbeReader reader;
  reader.checkAnswer = false;
  MemoryStream stream;
  stream.Assign("xy", 2);
  MemoryImage image(2, 2);
  image.SetPaletteMode(true);
  image.GetPalette()->Add(ColorWhite);
  EXPECT_EQ(MessageOf([&] { reader.ReadImage(&stream, image); }), "Wrong image format");
  EXPECT_EQ(image.GetPalette()->Count(), 0);
  // InternalRead would have made the width 1; a width of 2 shows that it did not run.
  EXPECT_EQ(image.Width(), 2);
  EXPECT_EQ(reader.GetStream(), nullptr);
  EXPECT_EQ(reader.GetImage(), nullptr);
}

TEST(ImageReader, StreamAndImageAreSetDuringTheReadAndResetAfterAFailure) {
  ProbeReader reader;
  MemoryStream stream;
  stream.Assign("xy", 2);
  MemoryImage image;
  reader.throwInRead = true;
  EXPECT_EQ(MessageOf([&] { reader.ReadImage(&stream, image); }), "boom");
  EXPECT_EQ(reader.streamDuringRead, &stream);
  EXPECT_EQ(reader.GetStream(), nullptr);
  EXPECT_EQ(reader.GetImage(), nullptr);
  EXPECT_EQ(image.Width(), 1);  // keeps what the codec set
  EXPECT_EQ(stream.Position(), 1);  // the check's byte stays consumed
}

TEST(ImageReader, MissingStreamAndDefaultImage) {
  ProbeReader reader;
  EXPECT_EQ(MessageOf([&] { reader.ReadImage(nullptr); }), "No stream to write to");
  EXPECT_EQ(MessageOf([&] { reader.CanRead(nullptr); }), "No stream to write to");
  MemoryStream stream;
  stream.Assign("x", 1);
  auto image = reader.ReadImage(&stream);
  // Both a missing image and one of another class give null here, and the test stops before the
  // image is used.
  ASSERT_NE(dynamic_cast<MemoryImage*>(image.get()), nullptr);
  EXPECT_EQ(image->Width(), 1);
  EXPECT_EQ(reader.PeekImageSize(stream).x, -1);
}

class ProbeWriter : public ImageWriter {
protected:
  void InternalWrite(Stream& stream, AbstractImage&) override { stream.WriteBuffer("ab", 2); }
};

TEST(ImageWriter, WriteImageReplacesTheWholeStream) {
  ProbeWriter writer;
  MemoryStream stream;
  stream.Assign("0123456789", 10);
  // Position 7 must not matter: writing two bytes there would leave the size at 10, while
  // replacing the content gives 2.
  stream.SetPosition(7);
  MemoryImage image(1, 1);
  writer.WriteImage(&stream, &image);
  EXPECT_EQ(stream.Size(), 2);
  EXPECT_EQ(MessageOf([&] { writer.WriteImage(&stream, nullptr); }), "No image to write");
  EXPECT_EQ(MessageOf([&] { writer.WriteImage(nullptr, &image); }), "No stream to write to");
}

TEST(ImageHandler, ProgressGoesToTheHandlerOrElseTheImage) {
  ProbeReader reader;
  MemoryImage image;
  int imageCalls = 0;
  image.OnProgress = [&](const void* sender, ProgressPhase, uint8_t, bool, const Rect&, const std::string&, bool&) {
    EXPECT_EQ(sender, &reader);
    ++imageCalls;
  };
  bool keepGoing = true;
  // The image has a callback, but it is not attached to this reader outside a read, so the report
  // does not reach it.
  reader.ReportProgress(ProgressPhase::phaseStarting, 0, false, Rect{}, "", keepGoing);  // nothing attached
  EXPECT_EQ(imageCalls, 0);
  MemoryStream stream;
  stream.Assign("x", 1);
  // Reports from inside InternalRead, the time when the image is attached. The check inherited
  // from ProbeReader consumes the single byte and accepts.
  struct Reporting : ProbeReader {
    void InternalRead(Stream&, AbstractImage&) override {
      bool go = true;
      ReportProgress(ProgressPhase::phaseEnding, 100, false, Rect{}, "", go);
    }
  } reporting;
  // The callback is replaced because the earlier one expects the other reader as sender.
  image.OnProgress = [&](const void*, ProgressPhase phase, uint8_t percent, bool, const Rect&, const std::string&,
                         bool&) {
    EXPECT_EQ(phase, ProgressPhase::phaseEnding);
    EXPECT_EQ(percent, 100);
    ++imageCalls;
  };
  reporting.ReadImage(&stream, image);
  // Exactly one call means that ReadImage adds no progress reports of its own around the codec's.
  EXPECT_EQ(imageCalls, 1);
}

}  // namespace
}  // namespace talvik
