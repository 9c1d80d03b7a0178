#include "tools/batch/json_report.h"

#include "imaging/text_encoding.h"

namespace talvik {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr char kHexDigits[] = "0123456789abcdef";
// A byte that is not part of a UTF-8 character becomes the escape of a lone
// low surrogate, U+DC00 plus the byte (U+DC80 to U+DCFF), as Python's
// "surrogateescape" reads such names: no UTF-8 text holds one, so every
// name reads back to its bytes.
constexpr std::string_view kByteEscape = "\\udc";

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

// The value must already be JSON: it is appended without quotes or escapes.
void AppendField(std::string& out, std::string_view name, std::string_view value) {
  out += JsonString(name);
  out += ':';
  out += value;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const size_t length =
        Utf8CharacterLength({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, i);
    if (length == 0) {
      const auto byte = static_cast<unsigned char>(text[i++]);
      out += kByteEscape;
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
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
  line += ',';
  std::string warnings = "[";
  for (const std::string& warning : report.warnings) {
    // A size of 1 means the bracket stands alone, so the first warning gets no comma.
    if (warnings.size() > 1) warnings += ',';
    warnings += JsonString(warning);
  }
  AppendField(line, "warnings", warnings + "]");
  return line + "}\n";
}

}  // namespace talvik
