#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexo {

// Text <-> value conversions of every edited value, and the key and wheel steps.
//
// Parsers take the field's text as 8-bit characters (see toParseText) and return the value,
// or nothing when the text is refused. Whether an accepted value equals the stored one (an
// unchanged edit) is for the caller to decide. All functions are pure and thread-safe.

// One 8-bit character per UTF-16 code unit; a unit above 0x7F becomes 0x80, which no rule
// accepts, so only ASCII digits are digits and the text keeps its length in characters.
std::string toParseText(std::u16string_view text);

enum class Step { Up, Down };

// Band frequency and crossover cutoff, whole Hz 20..20000: the plain decimal integer.
std::string formatFreq(int hz);
// Accepted only when every character is a digit and the value is 20..20000.
std::optional<int> parseFreq(std::string_view text);
// +1 / -1 Hz within 20..20000; nothing at the limit.
std::optional<int> stepFreq(int hz, Step step);

// Band gain as GainCode 0..300 (150 = 0 dB, 0 = +15 dB): "2.5", "-2.5"; empty above 300.
std::string formatGain(int code);
// At most the first 5 characters count; refused shapes give nothing. Empty or "-" is 0 dB.
std::optional<int> parseGain(std::string_view text);
// Up raises the gain (code - 1, down to 0); Down lowers it (code + 1, up to 300).
std::optional<int> stepGainCode(int code, Step step);

// Band Q: "%.2f".
std::string formatQ(double q);
// At most the first 5 characters count; 0.1 <= Q <= 10.
std::optional<double> parseQ(std::string_view text);
// The QTable cursor moved by one within 0..111.
std::optional<int> stepQIndex(int index, Step step);

// Output and master attenuation 0..60 dB: "0dB", "-12dB", "OFF".
std::string formatAtten(int atten);
// A text of more than 3 characters changes nothing; otherwise the part before the first
// lowercase 'd': "OFF" in any case (60), "-" and two digits (at most 59), "-" and one digit,
// or "0".
std::optional<int> parseAtten(std::string_view text);
// Up lowers the attenuation (louder, down to 0); Down raises it (up to 60).
std::optional<int> stepAtten(int atten, Step step);

// A level of the input volume matrix or of the high-level mix, 0..60: "0dB", "-60dB" (no
// "OFF" text); empty above 60.
std::string formatLevel(int level);
// The matrix cell's rules: like parseAtten, but a minus and two digits must stay below 60.
std::optional<int> parseMatrixLevel(std::string_view text);
// The high-level mix field's rules: a minus and two digits may be up to 60.
std::optional<int> parseMixLevel(std::string_view text);

// Delay in DelaySteps (samples at 48 kHz). The milliseconds are the delay in microseconds
// rounded to the nearest microsecond; centimetres are those milliseconds times 34.
int delayMicroseconds(int steps);
double delayMs(int steps);
double delayCm(int steps);
// "%.3f" in milliseconds or centimetres.
std::string formatDelay(int steps, bool inCm);
// At most the first 6 (ms) or 8 (cm) characters count, digits and points only; the result
// is the smallest step whose shown value is at least the typed number, or 599.
std::optional<int> parseDelay(std::string_view text, bool inCm);
// +1 / -1 within 0..599.
std::optional<int> stepDelay(int steps, Step step);

}  // namespace vexo
