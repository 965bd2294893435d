#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "protocol/protocolstate.h"

namespace vexo {

using NameField = std::array<uint8_t, kNameSize>;

// Converts texts between UTF-8 (the user interface) and the "ANSI code page" of the interface
// language (the processor's names and version texts): Windows-1252 for English (1033), GBK
// (code page 936) for Chinese and any other language id.
//
// One instance per thread: the conversion descriptors are not shared.
class NameCodec {
  public:
    explicit NameCodec(int uiLanguageId);
    ~NameCodec();
    NameCodec(const NameCodec&) = delete;
    NameCodec& operator=(const NameCodec&) = delete;

    // The ANSI bytes of `utf8`. A character the code page cannot hold, and every byte of a
    // malformed UTF-8 sequence, becomes '?'.
    std::string toAnsi(std::string_view utf8);

    // The name as a 20-byte field: zero-filled, cut at 20 bytes without splitting a double-byte
    // character (a name of 20 bytes or more has no terminating zero).
    NameField toField(std::string_view utf8);

    // The text of `ansi` up to its first zero byte, as UTF-8. Bytes that do not form a
    // character of the code page become '?'.
    std::string toUtf8(std::span<const uint8_t> ansi);

  private:
    void* toAnsi_;    // iconv_t, UTF-8 -> code page
    void* fromAnsi_;  // iconv_t, code page -> UTF-8
};

}  // namespace vexo
