#include "protocol/namecodec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace vexo {

namespace {

constexpr int kEnglish = 1033;

iconv_t open(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) throw std::runtime_error("no iconv conversion to " + std::string(to));
    return cd;
}

iconv_t handle(void* p) { return static_cast<iconv_t>(p); }

// Length of the UTF-8 sequence that starts with `lead`, or 0 for a byte that cannot start one.
size_t sequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Length of the well-formed UTF-8 sequence at the start of `text` (its continuation bytes
// present and of the form 10xxxxxx), or 0 when there is none.
size_t wellFormedLength(std::string_view text) {
    const size_t n = sequenceLength(uint8_t(text[0]));
    if (n == 0 || n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((uint8_t(text[k]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

// Converts one whole input unit with `cd` into `out`; false when the unit has no conversion.
bool convertUnit(iconv_t cd, std::string_view unit, std::string& out) {
    char buffer[16];
    char* in = const_cast<char*>(unit.data());
    size_t inLeft = unit.size();
    char* o = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1) || inLeft != 0) return false;
    out.append(buffer, size_t(o - buffer));
    return true;
}

// Splits `utf8` into characters, converting each one into the code page (or '?'), and hands
// every converted character to `sink` until it returns false.
template <typename Sink>
void forEachAnsiChar(iconv_t cd, std::string_view utf8, Sink sink) {
    std::string ch;
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t n = wellFormedLength(utf8.substr(i));
        ch.clear();
        if (n == 0 || !convertUnit(cd, utf8.substr(i, n), ch)) ch = "?";
        i += n == 0 ? 1 : n;
        if (!sink(std::string_view(ch))) return;
    }
}

}  // namespace

NameCodec::NameCodec(int uiLanguageId) {
    const char* page = uiLanguageId == kEnglish ? "WINDOWS-1252" : "GBK";
    toAnsi_ = open(page, "UTF-8");
    try {
        fromAnsi_ = open("UTF-8", page);
    } catch (...) {
        iconv_close(handle(toAnsi_));
        throw;
    }
}

NameCodec::~NameCodec() {
    iconv_close(handle(toAnsi_));
    iconv_close(handle(fromAnsi_));
}

std::string NameCodec::toAnsi(std::string_view utf8) {
    std::string out;
    forEachAnsiChar(handle(toAnsi_), utf8, [&](std::string_view ch) {
        out += ch;
        return true;
    });
    return out;
}

NameField NameCodec::toField(std::string_view utf8) {
    NameField field{};
    size_t used = 0;
    forEachAnsiChar(handle(toAnsi_), utf8, [&](std::string_view ch) {
        if (used + ch.size() > field.size()) return false;  // never half a character
        std::copy(ch.begin(), ch.end(), field.begin() + ptrdiff_t(used));
        used += ch.size();
        return true;
    });
    return field;
}

std::string NameCodec::toUtf8(std::span<const uint8_t> ansi) {
    const auto end = std::find(ansi.begin(), ansi.end(), uint8_t(0));
    const std::string_view text(reinterpret_cast<const char*>(ansi.data()),
                                size_t(end - ansi.begin()));
    std::string out;
    iconv_t cd = handle(fromAnsi_);
    size_t i = 0;
    while (i < text.size()) {
        // A character of these code pages is one or two bytes; try one, then two.
        if (convertUnit(cd, text.substr(i, 1), out)) {
            i += 1;
        } else if (i + 1 < text.size() && convertUnit(cd, text.substr(i, 2), out)) {
            i += 2;
        } else {
            out += '?';
            i += 1;
        }
    }
    return out;
}

}  // namespace vexo
