// What a run writes for others to read: journal lines, JSON report lines,
// and the hash that assigns paths to shards.
#include <gtest/gtest.h>

#include <map>

#include "tests/batch/flat_json.h"
#include "tools/batch/journal_line.h"
#include "tools/batch/json_report.h"
#include "tools/batch/shard.h"

namespace talvik::testing {
namespace {

TEST(JournalLine, AnyPathReadsBackExactlyFromOneLine) {
  // Holds each byte value from 1 to 255 once; zero is left out. The counter is an int because an
  // unsigned char would wrap before it reached 256.
  const std::string everyByte = [] {
    std::string bytes;
    for (int c = 1; c < 256; ++c) bytes += static_cast<char>(c);
    return bytes;
  }();
  const JournalLine lines[] = {
      {"photos/a.jpg", "thumbs/a.jpg", "ok", ""},
      {"tab\there/new\nline\r.png", "back\\slash\\t.png", "moving", "out/.talvik-tmp-1-0.png"},
      {everyByte, "", "failed", "Chunk length exceeds stream length"},
      {"", "", "run", "0123456789abcdef"},
  };
  for (const JournalLine& line : lines) {
    const std::string text = FormatJournalLine(line);
    // The newline that ends the record must be its only one, so a reader may split a journal on
    // newlines without knowing the escapes. The parser is then given the text without that last
    // byte.
    ASSERT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const std::optional<JournalLine> back = ParseJournalLine(std::string_view(text).substr(0, text.size() - 1));
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(back->source, line.source);
    EXPECT_EQ(back->result, line.result);
    EXPECT_EQ(back->status, line.status);
    EXPECT_EQ(back->detail, line.detail);
  }
  // The round trip above would pass with any escaping that undoes itself; this pins the written
  // form. A doubled backslash keeps the name's own backslash and t apart from an escaped tab.
  EXPECT_EQ(FormatJournalLine(lines[1]),
            "tab\\there/new\\nline\\r.png\tback\\\\slash\\\\t.png\tmoving\tout/.talvik-tmp-1-0.png\n");
}

TEST(JournalLine, CutAndDamagedLinesAreNotTaken) {
  // The first four have one, two or five fields, counting the empty text as one. The others break
  // an escape: a backslash before the tab, an unknown letter, one hex digit where two are needed,
  // a digit that is not hex, and a backslash at the end.
  for (const char* text : {"", "only-a-source", "a\tb", "a\tb\tc\td\te", "a\\\tb\tok", "a\\q\tb\tok", "a\\x4\tb\tok",
                           "a\\xg0\tb\tok", "a\\"})
    EXPECT_FALSE(ParseJournalLine(text).has_value()) << text;
}

TEST(JsonReport, LinesAreJsonWithTheTextsExactly) {
  const SourceReport report{"ő \"q\" \\ \t\n\x01\x7f/€😀.png", "out/ő.png", "failed", "Unable to open file \"x\"",
                            1234, 56, {"the file ends \"early\"", "ő"}};
  const std::string line = JsonReportLine(report);
  ASSERT_EQ(line.back(), '\n');
  // The parser gets the line without its newline and returns every value as text: numbers as their
  // digits, and the warnings joined with a newline after each. Comparing whole maps also catches a
  // field too many.
  const std::optional<std::map<std::string, std::string>> fields = ParseFlatJson(line.substr(0, line.size() - 1));
  ASSERT_TRUE(fields.has_value()) << line;
  EXPECT_EQ(*fields, (std::map<std::string, std::string>{{"source", report.source},
                                                         {"result", report.result},
                                                         {"status", "failed"},
                                                         {"message", report.message},
                                                         {"bytes", "1234"},
                                                         {"milliseconds", "56"},
                                                         {"warnings", "the file ends \"early\"\nő\n"}}));
}

// Each byte that is not part of a UTF-8 character is escaped as U+DC00 plus
// the byte, so names that differ only there stay apart and read back.
TEST(JsonReport, BytesThatAreNotUtf8AreEscapedOneByOne) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"a\xff" "b", "\"a\\udcff" "b\""},                        // never a UTF-8 byte
      {"a\xfe" "b", "\"a\\udcfe" "b\""},
      {"\xC3", "\"\\udcc3\""},                                  // cut short
      {"\xC0\xAF", "\"\\udcc0\\udcaf\""},                       // overlong
      {"\xED\xA0\x80", "\"\\udced\\udca0\\udc80\""},            // a surrogate
      {"\xF4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""},  // past U+10FFFF
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},                // kept
      {"\xC3\xA9\x80", "\"\xC3\xA9\\udc80\""},                   // a character, then a stray byte
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json);
}

TEST(Shard, HashIsFnv1aOfTheBytesAndShardsCoverEveryPathOnce) {
  // Fixed values hold the hash still: if it changed, paths would move to other shards, and runs
  // that share the work would no longer agree on it.
  EXPECT_EQ(StableHash(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(StableHash("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(StableHash("foobar"), 0x85944171f73967e8ull);
  constexpr uint64_t kShards = 7;
  std::vector<int> perShard(kShards, 0);
  for (int i = 0; i < 700; ++i) {
    const std::string path = "photos/IMG_" + std::to_string(i) + ".jpg";
    int owners = 0;
    for (uint64_t k = 0; k < kShards; ++k)
      if (InShard(path, {k, kShards})) {
        ++owners;
        ++perShard[k];
      }
    // No owner would mean a path that no shard handles, two a path that is done twice.
    EXPECT_EQ(owners, 1) << path;
  }
  // 700 paths over 7 shards make 100 each on average, so the bound is half a fair share. The names
  // are fixed, so the counts do not vary between runs.
  for (const int count : perShard) EXPECT_GT(count, 50);  // spread, not all in one
}

}  // namespace
}  // namespace talvik::testing
