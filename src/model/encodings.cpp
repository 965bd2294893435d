#include "model/encodings.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "model/tables.h"

namespace vexo {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigitsOrPoints(std::string_view s) {
    for (char c : s) {
        if (!isDigit(c) && c != '.') {
            return false;
        }
    }
    return true;
}

// The decimal number at the start of `s` (digits, optionally a point and more digits), like
// the C library's atof on such text; 0 when there is none.
double leadingDecimal(std::string_view s) {
    size_t end = 0;
    while (end < s.size() && isDigit(s[end])) ++end;
    if (end < s.size() && s[end] == '.') {
        ++end;
        while (end < s.size() && isDigit(s[end])) ++end;
    }
    double value = 0.0;
    std::string text(s.substr(0, end));
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text.empty() || text == ".") return 0.0;
    if (text.front() == '.') text.insert(text.begin(), '0');
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The shape rule shared by gain and Q text (the number without its sign): two characters
// without a point, or three with the point last, must start with a value of at most `limit`;
// more than three characters with no point or with three or more before it are refused.
bool shapeAllowed(std::string_view number, int limit) {
    const size_t point = number.find('.');
    if ((number.size() == 2 && point == std::string_view::npos) ||
        (number.size() == 3 && point == 2)) {
        const int firstTwo = (number[0] - '0') * 10 + (number[1] - '0');
        return firstTwo <= limit;
    }
    if (number.size() > 3 && (point == std::string_view::npos || point >= 3)) {
        return false;
    }
    return true;
}

// Formats `thousandths` / 1000 with three decimals, as "%.3f" would.
std::string formatThousandths(long long thousandths) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%03lld", thousandths / 1000, thousandths % 1000);
    return buf;
}

long long delayThousandths(int steps, bool inCm) {
    const long long us = delayMicroseconds(steps);
    return inCm ? us * 34 : us;
}

// Shared by the attenuation, matrix and mix fields. `maxTwoDigits` is the largest value a
// minus sign and two digits may give.
std::optional<int> parseLevelText(std::string_view text, int maxTwoDigits) {
    if (text.size() > 3) {
        return std::nullopt;
    }
    const std::string_view t = text.substr(0, text.find('d'));
    if (t.size() == 3 && (t[0] == 'O' || t[0] == 'o') && (t[1] == 'F' || t[1] == 'f') &&
        (t[2] == 'F' || t[2] == 'f')) {
        return kAttenOff;
    }
    if (t.size() == 3 && t[0] == '-' && isDigit(t[1]) && isDigit(t[2])) {
        const int v = (t[1] - '0') * 10 + (t[2] - '0');
        if (v > maxTwoDigits) return std::nullopt;
        return v;
    }
    if (t.size() == 2 && t[0] == '-' && isDigit(t[1])) {
        return t[1] - '0';
    }
    if (t == "0") {
        return 0;
    }
    return std::nullopt;
}

}  // namespace

std::string toParseText(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t u : text) {
        out.push_back(u < 0x80 ? char(u) : char(0x80));
    }
    return out;
}

std::string formatFreq(int hz) { return std::to_string(hz); }

std::optional<int> parseFreq(std::string_view text) {
    long value = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = std::min(value * 10 + (c - '0'), 1000000L);  // saturates well above the range
    }
    if (value < kMinFreq || value > kMaxFreq) return std::nullopt;
    return int(value);
}

std::optional<int> stepFreq(int hz, Step step) {
    if (step == Step::Up) {
        if (hz >= kMaxFreq) return std::nullopt;
        return hz + 1;
    }
    if (hz <= kMinFreq) return std::nullopt;
    return hz - 1;
}

std::string formatGain(int code) {
    char buf[16];
    if (code >= 0 && code <= kGainCodeFlat) {
        const int d = kGainCodeFlat - code;
        std::snprintf(buf, sizeof buf, "%d.%d", d / 10, d % 10);
        return buf;
    }
    if (code > kGainCodeFlat && code <= kGainCodeMax) {
        const int d = code - kGainCodeFlat;
        std::snprintf(buf, sizeof buf, "-%d.%d", d / 10, d % 10);
        return buf;
    }
    return {};
}

std::optional<int> parseGain(std::string_view text) {
    const std::string_view s = text.substr(0, 5);
    const bool cut = !s.empty() && s[0] == '-';
    const std::string_view number = cut ? s.substr(1) : s;
    if (number.empty()) return kGainCodeFlat;  // empty text or a lone minus: 0 dB
    if (!allDigitsOrPoints(number) || number[0] == '.') return std::nullopt;
    if (!shapeAllowed(number, 20)) return std::nullopt;

    // The value in tenths of a dB, exactly as typed: digits after the first decimal are
    // dropped, not rounded. `beyond` remembers whether a dropped digit was non-zero.
    long tenths = 0;
    size_t i = 0;
    for (; i < number.size() && isDigit(number[i]); ++i) {
        tenths = std::min(tenths * 10 + (number[i] - '0'), 100000L);
    }
    tenths *= 10;
    bool beyond = false;
    if (i < number.size() && number[i] == '.') {
        ++i;
        if (i < number.size() && isDigit(number[i])) {
            tenths += number[i] - '0';
            for (++i; i < number.size() && isDigit(number[i]); ++i) {
                beyond = beyond || number[i] != '0';
            }
        }
    }
    if (tenths > 150 || (tenths == 150 && beyond)) return std::nullopt;  // 10 x v <= 150
    return cut ? kGainCodeFlat + int(tenths) : kGainCodeFlat - int(tenths);
}

std::optional<int> stepGainCode(int code, Step step) {
    if (step == Step::Up) {
        if (code <= 0) return std::nullopt;
        return code - 1;
    }
    if (code >= kGainCodeMax) return std::nullopt;
    return code + 1;
}

std::string formatQ(double q) {
    char buf[32];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, q, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

std::optional<double> parseQ(std::string_view text) {
    const std::string_view number = text.substr(0, 5);
    if (!allDigitsOrPoints(number) || (!number.empty() && number[0] == '.')) return std::nullopt;
    if (!shapeAllowed(number, 10)) return std::nullopt;
    const double q = leadingDecimal(number);
    if (q < 0.1 || q > 10.0) return std::nullopt;
    return q;
}

std::optional<int> stepQIndex(int index, Step step) {
    if (step == Step::Up) {
        if (index >= kQIndexCount - 1) return std::nullopt;
        return index + 1;
    }
    if (index <= 0) return std::nullopt;
    return index - 1;
}

std::string formatAtten(int atten) {
    if (atten == kAttenOff) return "OFF";
    return formatLevel(atten);
}

std::optional<int> parseAtten(std::string_view text) { return parseLevelText(text, 59); }

std::optional<int> stepAtten(int atten, Step step) {
    if (step == Step::Up) {
        if (atten <= 0) return std::nullopt;
        return atten - 1;
    }
    if (atten >= kAttenOff) return std::nullopt;
    return atten + 1;
}

std::string formatLevel(int level) {
    if (level == 0) return "0dB";
    if (level > 0 && level <= kAttenOff) return "-" + std::to_string(level) + "dB";
    return {};
}

std::optional<int> parseMatrixLevel(std::string_view text) { return parseLevelText(text, 59); }

std::optional<int> parseMixLevel(std::string_view text) { return parseLevelText(text, 60); }

int delayMicroseconds(int steps) { return (steps * 1000 + 24) / 48; }

double delayMs(int steps) { return delayMicroseconds(steps) / 1000.0; }

double delayCm(int steps) { return delayMs(steps) * 34; }

std::string formatDelay(int steps, bool inCm) {
    return formatThousandths(delayThousandths(steps, inCm));
}

std::optional<int> parseDelay(std::string_view text, bool inCm) {
    const std::string_view considered = text.substr(0, inCm ? 8 : 6);
    if (!allDigitsOrPoints(considered)) return std::nullopt;
    const double typed = leadingDecimal(considered);
    for (int s = 0; s <= kDelayMaxSteps; ++s) {
        if (double(delayThousandths(s, inCm)) / 1000.0 >= typed) return s;
    }
    return kDelayMaxSteps;
}

std::optional<int> stepDelay(int steps, Step step) {
    if (step == Step::Up) {
        if (steps >= kDelayMaxSteps) return std::nullopt;
        return steps + 1;
    }
    if (steps <= 0) return std::nullopt;
    return steps - 1;
}

}  // namespace vexo
