/*
 * Builds debug text into one string owned by DebugWriter, with Composite objects writing the
 * delimiters of records, tuples, lists and sets around their entries. A Composite remembers the
 * writer's depth when it is made. While an entry's value is written, the writer's depth is one
 * higher, so composites nested inside indent one level further; it is lowered again after the
 * entry. Record and tuple openers are held back until the first entry, so an empty one is just its
 * name. The caller must call finish to write the closer. Scalars and text are written as raw
 * tokens, text through quoted_text.
 */
#include "debug/debug_writer.h"

#include <cstdio>

#include "debug/number_text.h"
#include "util/utf8.h"

namespace vemra {

namespace {

// Four spaces per level; level 2 gives eight spaces.
void indent(std::string& out, int level) { out.append(static_cast<std::size_t>(level) * 4, ' '); }

void append_hex_escape(std::string& out, const char* format, unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  out += buffer;
}

}  // namespace

DebugWriter::Composite DebugWriter::record(std::string_view name) {
  return Composite(*this, Composite::Kind::Record, name);
}
DebugWriter::Composite DebugWriter::tuple(std::string_view name) {
  return Composite(*this, Composite::Kind::Tuple, name);
}
DebugWriter::Composite DebugWriter::list() { return Composite(*this, Composite::Kind::List, {}); }
DebugWriter::Composite DebugWriter::set() { return Composite(*this, Composite::Kind::Set, {}); }

DebugWriter::Composite::Composite(DebugWriter& writer, Kind kind, std::string_view name)
    : writer_(writer), kind_(kind), level_(writer.depth_) {
  writer_.out_ += name;
  // Lists and sets open at once, since they print their brackets even when empty.
  if (kind_ == Kind::List) writer_.out_ += '[';
  if (kind_ == Kind::Set) writer_.out_ += '{';
}

void DebugWriter::Composite::begin(std::string_view name) {
  std::string& out = writer_.out_;
  const bool first = !has_entries_;
  has_entries_ = true;
  if (writer_.alternate_) {
    if (first) {
      if (kind_ == Kind::Record) out += " {";
      if (kind_ == Kind::Tuple) out += '(';
      out += '\n';
    }
    // In the alternate form each entry goes on its own line, one level deeper than the composite.
    indent(out, level_ + 1);
  } else if (first) {
    if (kind_ == Kind::Record) out += " { ";
    if (kind_ == Kind::Tuple) out += '(';
  } else {
    out += ", ";
  }
  if (kind_ == Kind::Record) {
    out += name;
    out += ": ";
  }
  // Composites made while the value is written read this depth as their own level.
  writer_.depth_ = level_ + 1;
}

void DebugWriter::Composite::end() {
  writer_.depth_ = level_;
  // The alternate form follows every entry with a comma, the last one included.
  if (writer_.alternate_) writer_.out_ += ",\n";
}

void DebugWriter::Composite::finish() {
  std::string& out = writer_.out_;
  // An empty record or tuple was never opened, so it takes no closer and stays just its name.
  const bool closes = has_entries_ || kind_ == Kind::List || kind_ == Kind::Set;
  if (!closes) return;
  if (writer_.alternate_ && has_entries_) {
    indent(out, level_);
  } else if (kind_ == Kind::Record) {
    out += ' ';
  }
  switch (kind_) {
    case Kind::Record:
    case Kind::Set:
      out += '}';
      break;
    case Kind::Tuple:
      out += ')';
      break;
    case Kind::List:
      out += ']';
      break;
  }
}

void write_debug(DebugWriter& w, bool value) { w.raw(value ? "true" : "false"); }

void write_debug(DebugWriter& w, double value) { w.raw(float_text(value)); }

void write_debug(DebugWriter& w, uint128 value) {
  char digits[40];
  char* p = digits + sizeof digits;
  // Digits fill from the end of the buffer. The do-while writes "0" for zero, and 40 bytes cover
  // the 39 digits of the largest value.
  do {
    *--p = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  w.raw(std::string_view(p, static_cast<std::size_t>(digits + sizeof digits - p)));
}

void write_debug(DebugWriter& w, std::string_view text) { w.raw(quoted_text(text)); }

void write_debug(DebugWriter& w, const std::complex<double>& value) {
  w.record("Complex").field("re", value.real()).field("im", value.imag()).finish();
}

std::string quoted_text(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    const auto character = decode_utf8(text, 0);
    // A byte that starts no valid UTF-8 sequence is escaped as \xNN and skipped alone, so decoding
    // resumes at the very next byte.
    if (!character) {
      append_hex_escape(out, "\\x%02x", byte);
      text.remove_prefix(1);
      continue;
    }
    const std::size_t length = character->length;
    // Only ASCII can match these cases, since a multi-byte character's lead byte is at least 0x80.
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        // C0 and C1 control characters, and DEL.
        if (character->code < 0x20 || (character->code >= 0x7F && character->code < 0xA0)) {
          append_hex_escape(out, "\\u{%x}", static_cast<unsigned>(character->code));
        } else {
          // Any other character, multi-byte ones included, is copied as its whole byte sequence.
          out.append(text.substr(0, length));
        }
    }
    text.remove_prefix(length);
  }
  out += '"';
  return out;
}

}  // namespace vemra
