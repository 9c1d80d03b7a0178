/*
 * Calls the batch run directly on small pictures in temporary folders and checks its return value,
 * its error text, and the names, sizes and bytes of what it wrote. The fixture fills a source
 * folder before each test, and its Run method passes the options on with an output folder and
 * keeps the error text for the test to read. Results are then loaded as pictures or collected as a
 * map of names to bytes. Runs with asWindow and without it are both covered, as they number taken
 * names differently. Some tests write into one folder repeatedly, so the order of those runs
 * decides which names are still free.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "codecs/format_registry.h"
#include "imaging/file_stream.h"
#include "road/file_type.h"
#include "platform/file_names.h"
#include "platform/file_search.h"
#include "platform/picture.h"
#include "tests/support/image_files.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/temp_folder.h"
#include "tools/batch/batch_run.h"
#include "tools/batch/batch_sources.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// Changes only the letters a to z; digits and the bytes of other UTF-8 letters stay as they are.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Maps each file's UTF-8 name to its bytes. Subfolders are neither entered nor counted, so the
// sizes tested below are numbers of files directly in the folder. Two maps compare equal whatever
// order the system lists the files in.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) contents[Utf8FromPath(entry.path().filename())] = ReadFileBytes(entry.path());
  return contents;
}

// The list entries of the sources a folder gives, sorted.
std::vector<std::string> SortedEntries(const std::string& folder) {
  BatchOptions options;
  options.inputs = {folder};
  BatchSources sources(options, nullptr);
  std::vector<std::string> entries;
  while (std::optional<BatchItem> item = sources.Next())
    if (item->kind == BatchItem::Kind::Source) entries.push_back(item->input.entry);
  // Sorting makes the comparison independent of the order in which the search gives the files.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// The test library builds a new fixture for each test, so the folders and the error text start
// fresh every time. The source folder holds three pictures to be taken and two entries to be
// passed over.
class BatchRun : public ::testing::Test {
protected:
  void SetUp() override {
    WriteImageFile(sources.Path() / "IMG_0001.png", FileType::Png, 30, 20, PixelFormat::pf24bit);
    WriteImageFile(sources.Path() / ("IMG_0002." + Upper(secondExtension)), secondType, 16, 16, PixelFormat::pf24bit);
    WriteImageFile(sources.Path() / "b.bmp", FileType::Bmp, 9, 7, PixelFormat::pf32bit);
    // Neither this file nor the one in the subfolder holds picture data, so a folder search that
    // took one by mistake would show up as a failed source.
    sources.Write("notes.txt", "not an image");
    sources.Write("sub/c.png", "in a subfolder");
  }

  // Takes the options by value, so setting the output folder here leaves the caller's copy
  // unchanged for its next run. The error text is cleared first and afterwards belongs to this run
  // alone. Returns what RunBatch returns: 0 when no source failed, 1 when some did.
  int Run(BatchOptions options, const fs::path& out) {
    options.outputFolder = Utf8FromPath(out);
    errors.str("");
    return RunBatch(options, errors, nullptr);
  }

  // JPEG where the build has it, in capitals: the extension's case is ignored.
  const FileType secondType = BuiltFileTypes().back();
  // Must stay declared after secondType, because members are initialised in the order of their
  // declaration and this one reads it.
  const std::string secondExtension = ExtensionForType(secondType);
  TempFolder sources;
  TempFolder output;
  std::ostringstream errors;
};

TEST_F(BatchRun, FolderInputsTakeTheImageFilesInSearchOrder) {
  const std::string separator(1, NativeSeparator());
  EXPECT_EQ(SortedEntries(sources.Text()), (std::vector<std::string>{separator + "IMG_0001.png", separator + "IMG_0002." + Upper(secondExtension),
                                             separator + "b.bmp"}));
}

TEST(BatchInputs, FoldersTakeEveryJpegExtensionAndNameItsFilesByTheirStems) {
  if (FormatNamed("JPEG") == nullptr) GTEST_SKIP() << "built without the JPEG codec";
  TempFolder sources;
  for (const char* name : {"IMG_0003.jpeg", "IMG_0004.JPE", "scan.jfif", "IMG_0005.Jpg"})
    WriteImageFile(sources.Path() / name, FileType::Jpeg, 4, 4, PixelFormat::pf24bit);
  const std::string separator(1, NativeSeparator());
  // Entries carry at most three letters of the extension, in their original case: .jpeg is listed
  // as .jpe and .jfif as .jfi. The run below must still find the real files behind these shortened
  // entries.
  EXPECT_EQ(SortedEntries(sources.Text()), (std::vector<std::string>{separator + "IMG_0003.jpe", separator + "IMG_0004.JPE",
                                                                   separator + "IMG_0005.Jpg", separator + "scan.jfi"}));

  TempFolder output;
  BatchOptions options;
  options.newName = "trip";
  options.inputs = {sources.Text()};
  options.outputFolder = output.Text();
  std::ostringstream errors;
  EXPECT_EQ(RunBatch(options, errors, nullptr), 0) << errors.str();
  EXPECT_EQ(FolderContents(output.Path()).size(), 4u);
  // The digits of the source's name follow the new name, so IMG_0003 becomes trip0003. A name
  // without digits, such as scan, gets _0 instead. All four results end in .jpg, whatever the
  // source's extension was.
  for (const char* name : {"trip0003.jpg", "trip0004.jpg", "trip0005.jpg", "trip_0.jpg"})
    EXPECT_TRUE(FolderContents(output.Path()).count(name)) << name;
}

TEST_F(BatchRun, ResizesEveryFileIntoItsOwnTypeUnderNumberedNames) {
  BatchOptions options;
  options.asWindow = true;
  options.width = 8;
  options.height = 6;
  options.inputs = {sources.Text()};
  EXPECT_EQ(Run(options, output.Path() / "new"), 0) << errors.str();
  // The folder says what it passed over; that is not a failure.
  EXPECT_EQ(errors.str(),
            sources.Text() + ": skipped 2 entries (1 not a picture of a known type, 1 subfolder without --recursive)\n");
  auto contents = FolderContents(output.Path() / "new");
  EXPECT_EQ(contents.size(), 3u);
  // The second source was written with its extension in capitals, but its result has the type's
  // usual lower-case one.
  for (const std::string& name : {std::string("IMG_0001.png"), "IMG_0002." + secondExtension, std::string("b.bmp")})
    EXPECT_TRUE(contents.count(name)) << name;
  Picture result;
  result.LoadFromFile(Utf8FromPath(output.Path() / "new" / "b.bmp"));
  EXPECT_EQ(result.Width(), 8);
  EXPECT_EQ(result.Height(), 6);

  // The folder still holds the first results, but the new base name and format give names that are
  // all free, so this run needs no numbering.
  options.newName = "trip";
  options.outputFormat = FormatNamed("PNG");
  EXPECT_EQ(Run(options, output.Path() / "new"), 0);
  contents = FolderContents(output.Path() / "new");
  for (const char* name : {"trip0001.png", "trip0002.png", "trip_0.png"}) EXPECT_TRUE(contents.count(name)) << name;
  // The same run again finds its names taken. With asWindow a number is added straight after the
  // name, from 0: trip0001 becomes trip00010 and trip_0 becomes trip_00.
  EXPECT_EQ(Run(options, output.Path() / "new"), 0);
  contents = FolderContents(output.Path() / "new");
  for (const char* name : {"trip00010.png", "trip00020.png", "trip_00.png"}) EXPECT_TRUE(contents.count(name)) << name;
}

// Without --as-window one side given keeps the ratio, both fit the box as
// the fit says, and no size keeps the source's; a taken name is numbered
// after a separator, from 1.
TEST_F(BatchRun, TheThumbnailRoadKeepsTheRatioAndNumbersAfterASeparator) {
  // From 30 x 20, a height of 5 gives a width of 30 * 5 / 20 = 7.5, rounded to 8. For the 12 x 12
  // box, Inside takes the smaller scale, 12 / 30 = 0.4, which gives 12 x 8; Outside takes the
  // larger, 12 / 20 = 0.6, which gives 18 x 12; Fill ignores the ratio.
  const struct {
    int width;
    int height;
    Fit fit;
    int resultWidth;
    int resultHeight;
  } cases[] = {
      {15, 0, Fit::Inside, 15, 10}, {0, 5, Fit::Inside, 8, 5},      {12, 12, Fit::Inside, 12, 8},
      {12, 12, Fit::Outside, 18, 12}, {12, 12, Fit::Fill, 12, 12}, {0, 0, Fit::Inside, 30, 20},
  };
  BatchOptions options;
  options.inputs = {Utf8FromPath(sources.Path() / "IMG_0001.png")};  // 30 x 20
  for (const auto& c : cases) {
    options.width = c.width;
    options.height = c.height;
    options.fit = c.fit;
    // Three cases share the 12 x 12 box, so the fit is part of the folder's name. In a shared
    // folder the later results would be numbered, and IMG_0001.png would still be the first case's
    // picture.
    const fs::path out = output.Path() / (std::to_string(c.width) + "x" + std::to_string(c.height) + "-" +
                                          std::to_string(static_cast<int>(c.fit)));
    ASSERT_EQ(Run(options, out), 0) << errors.str();
    Picture result;
    result.LoadFromFile(Utf8FromPath(out / "IMG_0001.png"));
    EXPECT_EQ(result.Width(), c.resultWidth) << c.width << " x " << c.height;
    EXPECT_EQ(result.Height(), c.resultHeight) << c.width << " x " << c.height;
  }
  // The options are still those of the last case, with no size given. The first run takes the
  // plain name and the second has to add -1.
  for (int run = 0; run < 2; ++run) EXPECT_EQ(Run(options, output.Path() / "again"), 0);
  const auto again = FolderContents(output.Path() / "again");
  EXPECT_EQ(again.size(), 2u);
  EXPECT_TRUE(again.count("IMG_0001.png") && again.count("IMG_0001-1.png"));
  options.newName = "trip";
  EXPECT_EQ(Run(options, output.Path() / "again"), 0);
  EXPECT_EQ(Run(options, output.Path() / "again"), 0);
  EXPECT_TRUE(FolderContents(output.Path() / "again").count("trip0001-1.png"));
}

// Each named source is opened once, by its road, with --width and --height
// and with --size, on one job or several (each job reserves the memory its
// plan tells before it decodes).
TEST_F(BatchRun, EverySourceIsOpenedOnce) {
  BatchOptions options;
  options.inputs = {Utf8FromPath(sources.Path() / "IMG_0001.png"),
                    Utf8FromPath(sources.Path() / ("IMG_0002." + Upper(secondExtension))),
                    Utf8FromPath(sources.Path() / "b.bmp")};
  options.asWindow = true;
  options.width = 5;
  for (int jobs : {1, 3}) {
    options.jobs = jobs;
    // The count is kept for the whole class and not per run, so only the difference across a run
    // tells how many files it opened.
    uint64_t before = FileStream::ReadOpens();
    EXPECT_EQ(Run(options, output.Path() / ("sides" + std::to_string(jobs))), 0) << errors.str();
    // Three sources, three opens: a second open to find the type or the size would raise the
    // number.
    EXPECT_EQ(FileStream::ReadOpens() - before, 3u);
  }
  // The width is cleared so that the 7x7 geometry alone sets the size on this second road.
  options.asWindow = false;
  options.width = 0;
  options.size = ParseGeometry("7x7");
  options.filter = ResampleFilter::Lanczos3;
  const uint64_t before = FileStream::ReadOpens();
  EXPECT_EQ(Run(options, output.Path() / "thumbnails"), 0) << errors.str();
  EXPECT_EQ(FileStream::ReadOpens() - before, 3u);
}

TEST_F(BatchRun, FailuresAreReportedPerFileAndTheRunGoesOn) {
  // The text starts with the PNG signature, so the file is taken for a PNG and fails while its
  // chunks are read. The text file below fails earlier, because no format knows its first bytes.
  const fs::path broken = sources.Write("broken.png", "\x89PNG\r\n\x1a\n garbage");
  BatchOptions options;
  options.inputs = {Utf8FromPath(broken), Utf8FromPath(sources.Path() / "IMG_0001.png"),
                    Utf8FromPath(sources.Path() / "missing.bmp"), Utf8FromPath(sources.Path() / "notes.txt")};
  EXPECT_EQ(Run(options, output.Path()), 1);
  const std::string missing = Utf8FromPath(sources.Path() / "missing.bmp");
  // The messages come in the order of the inputs, one line for each failed file, and the good PNG
  // between them adds none.
  EXPECT_EQ(errors.str(), Utf8FromPath(broken) + ": Chunk length exceeds stream length\n" + missing +
                              ": Unable to open file \"" + missing + "\"\n" +
                              Utf8FromPath(sources.Path() / "notes.txt") + ": Not a picture of a known format (" +
                              ReadableFormatNames() + ")\n");
  // One file shows both that the run went on after the broken first source and that the failed
  // ones left nothing behind in the output folder.
  EXPECT_EQ(FolderContents(output.Path()).size(), 1u);
}

// Named files are known by their first bytes, whatever their extension, in
// both modes; each result is written in its source's own format.
TEST_F(BatchRun, NamedFilesAreKnownByTheirContent) {
  // Both copies get an extension that contradicts their content: a PNG named .jpg and a BMP named
  // .png. The results must come out as photo.png and scan.bmp.
  fs::copy_file(sources.Path() / "IMG_0001.png", sources.Path() / "photo.jpg");
  fs::copy_file(sources.Path() / "b.bmp", sources.Path() / "scan.png");
  for (const bool thumbnails : {false, true}) {
    BatchOptions options;
    options.asWindow = !thumbnails;
    if (thumbnails) options.size = ParseGeometry("50%");
    options.inputs = {Utf8FromPath(sources.Path() / "photo.jpg"), Utf8FromPath(sources.Path() / "scan.png")};
    const fs::path out = output.Path() / (thumbnails ? "size" : "window");
    EXPECT_EQ(Run(options, out), 0) << errors.str();
    Picture photo;
    photo.LoadFromFile(Utf8FromPath(out / "photo.png"));
    EXPECT_EQ(photo.Width(), thumbnails ? 15 : 30);
    Picture scan;
    scan.LoadFromFile(Utf8FromPath(out / "scan.bmp"));
    // Half of 7 rows is 3.5, rounded up to 4. Without a size the picture keeps its 7 rows.
    EXPECT_EQ(scan.Height(), thumbnails ? 4 : 7);
    EXPECT_EQ(FolderContents(out).size(), 2u);
  }
}

// Thumbnails of flat art take the box filter unless a filter is named.
TEST_F(BatchRun, FlatArtThumbnailsTakeTheBoxFilterUnlessOneIsNamed) {
  std::vector<Bytes> rows(40, Bytes(60 * 3, 0xF0));
  // Marks every fourth row. A step of 15 bytes is five pixels of three bytes, and only the first
  // byte of a pixel is changed, so the whole picture has just two colours.
  for (uint32_t y = 0; y < rows.size(); y += 4)
    for (size_t x = 0; x < rows[y].size(); x += 15) rows[y][x] = 0x20;
  const Bytes art = PngFile(Ihdr(60, 40, 8, 2), {Chunk("IDAT", Zlib(FilteredRows(rows)))});
  sources.Write("art.png", std::string(art.begin(), art.end()));
  const auto thumbnail = [&](const char* folder, std::optional<ResampleFilter> filter) {
    BatchOptions options;
    options.size = ParseGeometry("50%");
    options.filter = filter;
    options.inputs = {Utf8FromPath(sources.Path() / "art.png")};
    EXPECT_EQ(Run(options, output.Path() / folder), 0) << errors.str();
    return ReadFileBytes(output.Path() / folder / "art.png");
  };
  const std::string chosen = thumbnail("chosen", std::nullopt);
  EXPECT_EQ(chosen, thumbnail("box", ResampleFilter::Box));
  // Shows that the filter matters for this picture. If both filters gave the same bytes, the match
  // with the box filter above would prove nothing.
  EXPECT_NE(chosen, thumbnail("lanczos3", ResampleFilter::Lanczos3));
}

// Without the JPEG codec a JPEG source fails on its own as a file of no
// known format, the other files are done, and --to refuses JPEG.
TEST_F(BatchRun, JpegWithoutItsCodecFailsPerFile) {
  if (FormatNamed("JPEG") != nullptr) GTEST_SKIP() << "built with the JPEG codec";
  // Starts with the bytes of a JPEG file, so the failure comes from the absent codec and not from
  // unknown content. The accented name must also come back unchanged in the message.
  const fs::path jpeg = sources.Write("fénykép.jpg", "\xFF\xD8\xFF\xE0 not decoded");
  BatchOptions options;
  options.inputs = {Utf8FromPath(jpeg), Utf8FromPath(sources.Path() / "b.bmp")};
  EXPECT_EQ(Run(options, output.Path()), 1);
  EXPECT_EQ(errors.str(), Utf8FromPath(jpeg) + ": Not a picture of a known format (BMP, PNG)\n");
  EXPECT_EQ(FolderContents(output.Path()).size(), 1u);
  // Parsing reports a refused option by throwing. If it returns normally, the line after it marks
  // the test as failed, so a missing exception cannot pass unnoticed.
  try {
    ParseBatchOptions({"--to", "jpg", "--out", "o", "a.bmp"}, 1);
    ADD_FAILURE() << "--to jpg accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "--to takes bmp or png, not \"jpg\"");
  }
}

TEST_F(BatchRun, ParallelRunsGiveTheNamesAndBytesOfOneJob) {
  // Twelve sources of different sizes whose names carry no digits.
  for (int i = 0; i < 12; ++i)
    WriteImageFile(sources.Path() / (std::string(1, static_cast<char>('c' + i)) + ".png"), FileType::Png, 20 + i,
                   10 + i, PixelFormat::pf32bit);
  BatchOptions options;
  options.width = 13;
  options.height = 0;
  options.newName = "x";  // every file wants the same base name: order decides the numbers
  options.inputs = {sources.Text(), sources.Text()};
  options.jobs = 1;
  ASSERT_EQ(Run(options, output.Path() / "one"), 0);
  options.jobs = 4;
  // Each run has its own folder, so both start with every name free and any difference comes from
  // the number of jobs.
  ASSERT_EQ(Run(options, output.Path() / "four"), 0);
  const auto one = FolderContents(output.Path() / "one");
  EXPECT_EQ(one.size(), 30u);  // the 15 files of the folder, twice
  // Comparing whole maps checks which bytes stand under which name. A job that finished early and
  // took the number of a source listed before it would show here, even if the set of names were
  // right.
  EXPECT_EQ(one, FolderContents(output.Path() / "four"));
}

TEST_F(BatchRun, SourcesAreNeverWritten) {
  const auto before = FolderContents(sources.Path());
  BatchOptions options;
  options.inputs = {sources.Text()};
  // No new name or size is given, so each result first wants the very name of its source and has
  // to be numbered instead of replacing it.
  EXPECT_EQ(Run(options, sources.Path()), 0);  // output into the sources' own folder
  for (const auto& [name, bytes] : before) EXPECT_EQ(ReadFileBytes(sources.Path() / PathFromUtf8(name)), bytes) << name;
  // Three pictures add three files. A larger count would mean that the run had taken its own fresh
  // results as further sources.
  EXPECT_EQ(FolderContents(sources.Path()).size(), before.size() + 3);
}

}  // namespace
}  // namespace talvik::testing
