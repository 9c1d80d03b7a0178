// Writes the screenshot set of the thumbnail benchmark: six pictures of
// text, interface and flat colour, the same every run, as RGB PNG files.
//
//   make_screenshots FOLDER
//
// Text is drawn with a bitmap font of made-up letters (each character a
// fixed pattern of 5 x 7 cells drawn from its code) at a size that does not
// fall on whole pixels, smoothed at the edges as screens draw text, so
// that letters repeat, as on a real screen, and their edges blend.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "codecs/png/png_row_encoder.h"
#include "imaging/file_stream.h"

namespace {

using namespace talvik;

// Unsigned, so comparisons with coordinates below cast to int first; a negative coordinate would
// otherwise turn into a huge number. The painters place things by fixed pixel positions chosen for
// this size.
constexpr uint32_t kWidth = 1600;
constexpr uint32_t kHeight = 1000;
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;
constexpr int kSubsamples = 3;  // per pixel side, for the edges' coverage

struct Colour {
  uint8_t r, g, b;
};

// A small deterministic generator, for words and layouts.
class Sequence {
public:
  explicit Sequence(uint32_t seed) : state_(seed) {}
  uint32_t Next(uint32_t bound) {
    state_ = state_ * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short cycles, so the lowest 8 are dropped.
    // That leaves 24 bits, enough for the largest bound used here, 1000000. `bound` must not be 0.
    return (state_ >> 8) % bound;
  }

private:
  uint32_t state_;
};

// Whether cell (column, row) of the character's glyph is drawn: a pattern
// from a hash of its code, with a stem so that every glyph reads as one.
bool GlyphCell(char c, int column, int row) {
  uint32_t h = static_cast<uint8_t>(c) * 2654435761u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // Cells are numbered 0 to 34, more than the 31 bits used, so the last four wrap: row 6, column 1
  // is cell 31 and reads bit 0 again. The remainder also keeps the shift below the width of the
  // integer.
  const int bit = row * kGlyphColumns + column;
  return column == 0 || ((h >> (bit % 31)) & 1u) != 0;
}

// An RGB picture held as three bytes per pixel, rows from the top, black at first. Later drawing
// covers earlier drawing, so painters work from the background forwards. Fill clips rectangles to
// the canvas, while Set relies on its callers for that.
class Canvas {
public:
  Canvas() : pixels_(size_t{kWidth} * kHeight * 3) {}

  void Fill(int x0, int y0, int w, int h, Colour c) {
    for (int y = std::max(0, y0); y < std::min<int>(kHeight, y0 + h); ++y)
      for (int x = std::max(0, x0); x < std::min<int>(kWidth, x0 + w); ++x) Set(x, y, c, 1.0);
  }

  void VerticalGradient(int x0, int y0, int w, int h, Colour top, Colour bottom) {
    for (int y = 0; y < h; ++y) {
      // Dividing by h - 1 makes the last row exactly `bottom`: with h = 48, row 47 has t = 1. A
      // single row takes `top` and avoids a division by zero.
      const double t = h > 1 ? double(y) / (h - 1) : 0.0;
      const Colour c{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t)};
      Fill(x0, y0 + y, w, 1, c);
    }
  }

  // Text of cells `cell` pixels wide from (x, y); returns the x after it.
  double Text(double x, int y, const std::string& text, Colour ink, double cell) {
    for (const char c : text) {
      if (c != ' ') Glyph(x, y, c, ink, cell);
      // Five columns and one empty one. At 2.5 pixels a cell a character takes 15 pixels; at 2.4
      // it takes 14.4, so the same letter starts at different fractions of a pixel along a line.
      x += cell * (kGlyphColumns + 1);
    }
    return x;
  }

  void Write(const std::string& path) const {
    FileStream file(path, FileMode::Create);
    PngRowEncoder encoder;
    // The encoder takes its rows in order from the top, between Start and Finish, and must finish
    // before the file is closed.
    encoder.Start(EncoderInput{RowLayout{kWidth, kHeight, kRgbChannels, 1}}, file);
    for (uint32_t y = 0; y < kHeight; ++y) encoder.WriteRow(pixels_.data() + size_t{y} * kWidth * 3);
    encoder.Finish();
    file.Close();
  }

private:
  // Adding 0.5 before the cut rounds to the nearest value. With t from 0 to 1 the result stays
  // between a and b: black ink covering 4/9 of a white pixel gives 142.
  static uint8_t Mix(uint8_t a, uint8_t b, double t) { return static_cast<uint8_t>(a + (b - a) * t + 0.5); }

  // The coordinates must lie on the canvas, as the offset is computed from them unchecked.
  void Set(int x, int y, Colour c, double coverage) {
    uint8_t* p = pixels_.data() + (size_t{static_cast<uint32_t>(y)} * kWidth + static_cast<uint32_t>(x)) * 3;
    p[0] = Mix(p[0], c.r, coverage);
    p[1] = Mix(p[1], c.g, coverage);
    p[2] = Mix(p[2], c.b, coverage);
  }

  void Glyph(double x0, int y0, char c, Colour ink, double cell) {
    // The cast drops the fraction, so one more pixel is added to include a partly covered edge.
    // Pixels beyond the glyph count no samples and stay as they are.
    const int right = static_cast<int>(x0 + cell * kGlyphColumns) + 1;
    const int bottom = static_cast<int>(y0 + cell * kGlyphRows) + 1;
    for (int y = y0; y <= bottom && y < static_cast<int>(kHeight); ++y)
      for (int x = static_cast<int>(x0); x <= right && x < static_cast<int>(kWidth); ++x) {
        int inside = 0;
        for (int sy = 0; sy < kSubsamples; ++sy)
          for (int sx = 0; sx < kSubsamples; ++sx) {
            // Nine points per pixel, at 1/6, 1/2 and 5/6 of each side, are converted to cell
            // units. With x0 = 80 and cells of 2.5, pixel 82 gives px of about 0.87, 1.0 and 1.13:
            // one point in column 0 and two in column 1.
            const double px = (x + (sx + 0.5) / kSubsamples - x0) / cell;
            const double py = (y + (sy + 0.5) / kSubsamples - y0) / cell;
            // The test for 0 comes before the casts because a slightly negative px, left of a
            // glyph that starts inside a pixel, would be cut to column 0 and drawn.
            if (px >= 0 && py >= 0 && px < kGlyphColumns && py < kGlyphRows &&
                GlyphCell(c, static_cast<int>(px), static_cast<int>(py)))
              ++inside;
          }
        if (inside > 0 && x >= 0) Set(x, y, ink, double(inside) / (kSubsamples * kSubsamples));
      }
  }

  std::vector<uint8_t> pixels_;
};

std::string Words(Sequence& s, size_t length) {
  static const char kLetters[] = "etaoinshrdlcumwfgypbvkjxqz0123456789";
  std::string text;
  while (text.size() < length) {
    const uint32_t word = 2 + s.Next(8);
    // The smaller of two draws favours the front of kLetters: 'e' comes up 71 times in 1296, '9'
    // once. Swapping the two draws gives the same minimum, so their order does not matter.
    for (uint32_t i = 0; i < word; ++i) text += kLetters[std::min(s.Next(36), s.Next(36))];
    text += ' ';
  }
  // Cut to exactly `length`, which may fall inside a word or keep its trailing space.
  return text.substr(0, length);
}

void Document(Canvas& c, Sequence& s) {
  c.Fill(0, 0, kWidth, kHeight, {255, 255, 255});
  c.Fill(0, 0, kWidth, 60, {235, 235, 240});
  c.Text(40, 18, Words(s, 40), {40, 40, 40}, 3.5);
  // 95 characters of 15 pixels end at x = 1505, inside the page. The 20 in the condition leaves
  // room for glyphs 17.5 pixels high.
  for (int y = 100; y + 20 < static_cast<int>(kHeight); y += 26) c.Text(80, y, Words(s, 95), {0, 0, 0}, 2.5);
}

void Code(Canvas& c, Sequence& s) {
  const Colour inks[] = {{220, 220, 210}, {86, 156, 214}, {206, 145, 120}, {106, 153, 85}, {197, 134, 192}};
  c.Fill(0, 0, kWidth, kHeight, {30, 30, 30});
  c.Fill(0, 0, 70, kHeight, {37, 37, 38});
  for (int line = 0, y = 10; y + 20 < static_cast<int>(kHeight); ++line, y += 24) {
    c.Text(10, y, std::to_string(line + 1), {120, 120, 120}, 2.5);
    double x = 90 + 30.0 * s.Next(4);
    // Zero tokens is possible and leaves a line with just its number.
    for (uint32_t token = 0, tokens = s.Next(8); token < tokens; ++token)
      x = c.Text(x, y, Words(s, 3 + s.Next(10)), inks[s.Next(5)], 2.5);
  }
}

void Interface(Canvas& c, Sequence& s) {
  c.Fill(0, 0, kWidth, kHeight, {246, 246, 246});
  c.VerticalGradient(0, 0, kWidth, 48, {70, 110, 180}, {40, 70, 140});
  c.Text(20, 12, Words(s, 30), {255, 255, 255}, 3.0);
  c.Fill(0, 48, 300, kHeight - 48, {228, 230, 235});
  for (int row = 0; row < 30; ++row) {
    const int y = 60 + row * 30;
    c.Fill(16, y + 4, 18, 18, {static_cast<uint8_t>(s.Next(256)), static_cast<uint8_t>(s.Next(256)), 120});
    // 22 characters of 14.4 pixels reach x = 360, past the panel's edge at 300. The table is
    // painted afterwards and covers them from x = 320.
    c.Text(44, y + 6, Words(s, 22), {30, 30, 30}, 2.4);
  }
  for (int row = 0; row < 28; ++row) {
    const int y = 80 + row * 32;
    c.Fill(320, y, kWidth - 340, 32, row % 2 ? Colour{255, 255, 255} : Colour{240, 244, 250});
    c.Text(340, y + 8, Words(s, 120), {50, 50, 50}, 2.4);
  }
  for (int b = 0; b < 4; ++b) {
    c.Fill(1100 + b * 120, kHeight - 60, 110, 40, {200, 200, 205});
    // One pixel smaller on each side than the grey rectangle beneath, which stays visible as the
    // button's border.
    c.VerticalGradient(1101 + b * 120, kHeight - 59, 108, 38, {252, 252, 252}, {225, 225, 230});
    c.Text(1115 + b * 120, kHeight - 50, Words(s, 8), {0, 0, 0}, 2.4);
  }
}

void Chart(Canvas& c, Sequence& s) {
  const Colour bars[] = {{66, 133, 244}, {219, 68, 55}, {244, 180, 0}, {15, 157, 88}};
  c.Fill(0, 0, kWidth, kHeight, {255, 255, 255});
  c.Fill(100, 900, 1400, 2, {0, 0, 0});
  c.Fill(100, 100, 2, 800, {0, 0, 0});
  for (int i = 0; i < 24; ++i) {
    // From 100 to 799, so the tallest bar starts at y = 101, just inside the vertical axis.
    const int h = 100 + static_cast<int>(s.Next(700));
    c.Fill(120 + i * 58, 900 - h, 44, h, bars[i % 4]);
    c.Text(122 + i * 58, 910, Words(s, 5), {60, 60, 60}, 1.8);
  }
  c.Text(500, 30, Words(s, 36), {0, 0, 0}, 4.0);
}

void Spreadsheet(Canvas& c, Sequence& s) {
  c.Fill(0, 0, kWidth, kHeight, {255, 255, 255});
  c.Fill(0, 0, kWidth, 30, {217, 225, 242});
  for (int x = 0; x < static_cast<int>(kWidth); x += 120) c.Fill(x, 0, 1, kHeight, {208, 208, 208});
  for (int y = 0; y < static_cast<int>(kHeight); y += 30) c.Fill(0, y, kWidth, 1, {208, 208, 208});
  // The widest number, six digits of 13.2 pixels, ends about 87 pixels into its 120-pixel column,
  // clear of the next grid line.
  for (int y = 38; y + 20 < static_cast<int>(kHeight); y += 30)
    for (int x = 8; x + 100 < static_cast<int>(kWidth); x += 120)
      c.Text(x, y, std::to_string(s.Next(1000000)), {0, 0, 0}, 2.2);
}

void Chat(Canvas& c, Sequence& s) {
  c.Fill(0, 0, kWidth, kHeight, {229, 221, 213});
  for (int y = 20; y + 80 < static_cast<int>(kHeight);) {
    const bool mine = s.Next(2) == 1;
    const int lines = 1 + static_cast<int>(s.Next(3));
    const int x = mine ? 700 : 120;
    c.VerticalGradient(mine ? 1520 : 40, y, 50, 50, {180, 120, 90}, {90, 60, 150});
    c.Fill(x, y, 780, lines * 26 + 20, mine ? Colour{220, 248, 198} : Colour{255, 255, 255});
    for (int l = 0; l < lines; ++l) c.Text(x + 14, y + 12 + l * 26, Words(s, 70), {20, 20, 20}, 2.6);
    // Balloon height plus a gap of 20: one line of text advances by 66 pixels, three by 118. Even
    // the smallest step clears the 50-pixel square beside the balloon.
    y += lines * 26 + 40;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_screenshots FOLDER\n");
    return 2;
  }
  using Painter = void (*)(Canvas&, Sequence&);
  const struct {
    const char* name;
    Painter paint;
  } kScreens[] = {{"document", Document}, {"code", Code},         {"interface", Interface},
                  {"chart", Chart},       {"spreadsheet", Spreadsheet}, {"chat", Chat}};
  try {
    uint32_t seed = 1;
    for (const auto& screen : kScreens) {
      Canvas canvas;
      // Each screen gets its own generator, seeded 1 to 6 by position, so changing how much one
      // painter draws leaves the others alone. Inserting or moving an entry reseeds those after
      // it.
      Sequence sequence(seed++);
      screen.paint(canvas, sequence);
      canvas.Write(std::string(argv[1]) + "/" + screen.name + ".png");
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_screenshots: %s\n", failure.what());
    return 1;
  }
  return 0;
}
