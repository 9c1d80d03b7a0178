#include "tools/batch/json_report.h"

namespace talvik {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The length of the UTF-8 character starting at text[at], or 0 when the
// bytes there are not one (a stray continuation byte, a truncated or
// overlong sequence, a surrogate, a code point past U+10FFFF).
size_t Utf8Length(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - at < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

void AppendEscapedByte(std::string& out, char c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  const auto byte = static_cast<unsigned char>(c);
  if (byte < kFirstPrintable) {
    out += "\\u00";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
  } else {
    out += c;
  }
}

void AppendField(std::string& out, std::string_view name, std::string_view value) {
  out += JsonString(name);
  out += ':';
  out += value;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8Length(text, i);
    if (length == 0) {
      out += kReplacementCharacter;
      ++i;
    } else if (length == 1) {
      AppendEscapedByte(out, text[i++]);
    } else {
      out += text.substr(i, length);
      i += length;
    }
  }
  return out + "\"";
}

std::string JsonReportLine(const SourceReport& report) {
  std::string line = "{";
  AppendField(line, "source", JsonString(report.source));
  line += ',';
  AppendField(line, "result", JsonString(report.result));
  line += ',';
  AppendField(line, "status", JsonString(report.status));
  line += ',';
  AppendField(line, "message", JsonString(report.message));
  line += ',';
  AppendField(line, "bytes", std::to_string(report.bytes));
  line += ',';
  AppendField(line, "milliseconds", std::to_string(report.milliseconds));
  return line + "}\n";
}

}  // namespace talvik
