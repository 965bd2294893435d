/*
 * Checks the text conversions behind the editing fields. parse functions take typed text and
 * return std::optional, with nullopt meaning the text is refused; format functions give the shown
 * text; step functions move a value one notch and return nullopt at either end. Most tests are
 * tables of cases reported with the offending text, and round-trip tests require every code's
 * shown text to parse back to the same code. QTable holds the Q values that Q indices point into.
 */
#include "model/encodings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/tables.h"

namespace vexo {
namespace {

struct IntCase {
    const char* text;
    std::optional<int> expected;  // nothing = refused
};

// Turning both sides into text lets EXPECT_EQ print "refused" or the number on a mismatch.
std::string describe(const std::optional<int>& v) {
    return v ? std::to_string(*v) : std::string("refused");
}

TEST(GainText, ParsesAsTyped) {
    // Codes count 0.1 dB steps down from 15 dB, with 150 at 0 dB: "2.55" keeps one decimal, 2.5,
    // giving 150 - 25 = 125, and "-12.34" is read as "-12.3", giving 150 + 123 = 273. Empty text,
    // "-", "0" and "-0" all give 150.
    const IntCase cases[] = {
        {"2.55", 125},
        {"-2.55", 175},
        {"15", 0},
        {"-15", 300},
        {"15.1", std::nullopt},
        {"16", std::nullopt},
        {"25", std::nullopt},
        {".5", std::nullopt},
        {"010", 50},
        {"0015", std::nullopt},
        {"", 150},
        {"-", 150},
        {"0", 150},
        {"-0", 150},
        {"1.", 140},
        {"20.", std::nullopt},
        {"+5", std::nullopt},
        {"5-", std::nullopt},
        {"1a", std::nullopt},
        {"2.3", 127},
        {"-12.34", 273},  // only the first five characters count: "-12.3"
        {"15.0", 0},
        {"15.00", 0},
        {"15.01", std::nullopt},
        {"-.5", std::nullopt},
        {"100", std::nullopt},
        {"1..5", 140},
        {"9.99", 51},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(parseGain(c.text)), describe(c.expected)) << "text '" << c.text << "'";
    }
}

TEST(GainText, FormatsOneDecimalWithoutPlus) {
    EXPECT_EQ(formatGain(125), "2.5");
    EXPECT_EQ(formatGain(175), "-2.5");
    EXPECT_EQ(formatGain(150), "0.0");
    EXPECT_EQ(formatGain(0), "15.0");
    EXPECT_EQ(formatGain(300), "-15.0");
    // 301 is past the last code, and its text is empty.
    EXPECT_EQ(formatGain(301), "");
}

TEST(GainText, EveryCodeRoundTripsThroughItsText) {
    for (int code = 0; code <= kGainCodeMax; ++code) {
        EXPECT_EQ(parseGain(formatGain(code)), code) << formatGain(code);
    }
}

// Accepted Q runs from 0.1 to 10; "4.3219" keeps its first five characters and reads as 4.321.
TEST(QText, ParsesAsTyped) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"4.3", 4.3},
        {"10", 10.0},
        {"0.05", std::nullopt},
        {"10.5", std::nullopt},
        {"0.1", 0.1},
        {".5", std::nullopt},
        {"-1", std::nullopt},
        {"11", std::nullopt},
        {"11.", std::nullopt},
        {"1000", std::nullopt},
        {"100.5", std::nullopt},
        {"", std::nullopt},
        {"4.3219", 4.321},  // only the first five characters count
        {"2a", std::nullopt},
        {"0.10", 0.1},
    };
    for (const auto& c : cases) {
        const auto got = parseQ(c.text);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << "text '" << c.text << "'";
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << "text '" << c.text << "'";
        }
    }
    // Q is always shown with two decimals.
    EXPECT_EQ(formatQ(4.3), "4.30");
    EXPECT_EQ(formatQ(0.1), "0.10");
    EXPECT_EQ(formatQ(10.0), "10.00");
}

// Indices run 0..111 into QTable; stepping past either end returns nullopt.
TEST(QStep, MovesTheCursorWithinTheTable) {
    EXPECT_EQ(stepQIndex(87, Step::Up), 88);
    EXPECT_DOUBLE_EQ(QTable[88], 4.42);
    EXPECT_EQ(stepQIndex(87, Step::Down), 86);
    EXPECT_EQ(stepQIndex(111, Step::Up), std::nullopt);
    EXPECT_EQ(stepQIndex(0, Step::Down), std::nullopt);
}

TEST(QTableValues, MatchTheDocumentedRanges) {
    EXPECT_DOUBLE_EQ(QTable[0], 0.10);
    EXPECT_DOUBLE_EQ(QTable[20], 0.30);
    EXPECT_DOUBLE_EQ(QTable[21], 0.32);
    EXPECT_DOUBLE_EQ(QTable[40], 0.90);
    EXPECT_DOUBLE_EQ(QTable[41], 0.95);
    EXPECT_DOUBLE_EQ(QTable[50], 1.41);
    EXPECT_DOUBLE_EQ(QTable[62], 2.10);
    EXPECT_DOUBLE_EQ(QTable[82], 3.70);
    EXPECT_DOUBLE_EQ(QTable[87], 4.32);
    EXPECT_DOUBLE_EQ(QTable[107], 8.0);
    EXPECT_DOUBLE_EQ(QTable[111], 10.0);
    // Every entry must be strictly greater than the one before it.
    for (size_t i = 1; i < QTable.size(); ++i) EXPECT_LT(QTable[i - 1], QTable[i]) << i;
}

// Only digits within 20..20000 are accepted; leading zeros of any length are allowed, and a
// twenty-digit number is refused.
TEST(FrequencyText, DigitsOnlyWithinRange) {
    const IntCase cases[] = {
        {"20", 20},
        {"20000", 20000},
        {"0080", 80},
        {"19", std::nullopt},
        {"20001", std::nullopt},
        {"", std::nullopt},
        {"1k", std::nullopt},
        {"-100", std::nullopt},
        {"1 00", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"000000000000000100", 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(parseFreq(c.text)), describe(c.expected)) << "text '" << c.text << "'";
    }
    EXPECT_EQ(stepFreq(20000, Step::Up), std::nullopt);
    EXPECT_EQ(stepFreq(20, Step::Down), std::nullopt);
    EXPECT_EQ(stepFreq(20, Step::Up), 21);
}

// "off" in any letter case gives 60; other accepted values are 0 or a minus sign with 1..59,
// optionally followed by "d" or "dB". "-60" and bare positives such as "7" are refused.
TEST(AttenuationText, ParsesTheFewAcceptedShapes) {
    const IntCase cases[] = {
        {"OfF", 60},
        {"off", 60},
        {"OFF", 60},
        {"-7", 7},
        {"-60", std::nullopt},
        {"7", std::nullopt},
        {"0dB", 0},
        {"-5d", 5},
        {"0", 0},
        {"-12dB", std::nullopt},
        {"-59", 59},
        {"-05", 5},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"0d", 0},
        {"00", std::nullopt},
        {"-1a", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(parseAtten(c.text)), describe(c.expected)) << "text '" << c.text << "'";
    }
    EXPECT_EQ(formatAtten(0), "0dB");
    EXPECT_EQ(formatAtten(12), "-12dB");
    EXPECT_EQ(formatAtten(60), "OFF");
    // Up lowers the attenuation toward 0 dB and Down raises it, so 10 steps Down to 11.
    EXPECT_EQ(stepAtten(0, Step::Up), std::nullopt);
    EXPECT_EQ(stepAtten(60, Step::Down), std::nullopt);
    EXPECT_EQ(stepAtten(10, Step::Down), 11);
}

TEST(LevelText, MatrixRefusesSixtyWhereTheMixFieldTakesIt) {
    // The matrix field refuses "-60" and reaches 60 only through "off"; the mix field accepts
    // "-60".
    EXPECT_EQ(parseMatrixLevel("-60"), std::nullopt);
    EXPECT_EQ(parseMixLevel("-60"), 60);
    EXPECT_EQ(parseMatrixLevel("off"), 60);
    EXPECT_EQ(parseMatrixLevel("-10dB"), std::nullopt);  // five characters change nothing
    EXPECT_EQ(formatLevel(60), "-60dB");
    EXPECT_EQ(formatLevel(61), "");
}

// A step is 1/48 ms (48 steps show 1.000 ms) or 34/48 cm, shown with three decimals: 1 step is
// 0.0208 ms, shown 0.021, and 0.708 cm.
TEST(DelayText, ShowsRoundedMicroseconds) {
    struct Case {
        int steps;
        const char* ms;
        const char* cm;
    };
    const Case cases[] = {
        {0, "0.000", "0.000"},
        {1, "0.021", "0.714"},
        {48, "1.000", "34.000"},
        {599, "12.479", "424.286"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDelay(c.steps, false), c.ms) << c.steps;
        EXPECT_EQ(formatDelay(c.steps, true), c.cm) << c.steps;
    }
}

// Typed times round up to whole steps: 0.022 ms is 1.056 steps, giving 2. 13 ms would be 624 steps
// and is held at 599; "1.2.3" reads as 1.2 ms, 57.6 steps, giving 58; empty text gives 0.
TEST(DelayText, TypedValuesRoundUpToTheNextSample) {
    struct Case {
        const char* text;
        bool inCm;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"1", false, 48},
        {"0.02", false, 1},
        {"13", false, 599},
        {"34", true, 48},
        {"", false, 0},
        {"0.021", false, 1},
        {"0.022", false, 2},
        {"1a", false, std::nullopt},
        {"-1", false, std::nullopt},
        {"1.2.3", false, 58},  // 1.2 ms
        {"424.286", true, 599},
        {"424.287", true, 599},
        {"12.4791", false, 599},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(parseDelay(c.text, c.inCm)), describe(c.expected))
            << "text '" << c.text << "' cm=" << c.inCm;
    }
}

// Because shown values are rounded, this requires each rounded text to land back on its own step,
// not the next one, for both units.
TEST(DelayText, EveryShownValueParsesBackToItsStep) {
    for (bool inCm : {false, true}) {
        for (int s = 0; s <= kDelayMaxSteps; ++s) {
            EXPECT_EQ(parseDelay(formatDelay(s, inCm), inCm), s) << formatDelay(s, inCm);
        }
    }
}

TEST(ParseText, NonAsciiCharactersAreNeverDigits) {
    // U+0661 ARABIC-INDIC DIGIT ONE and U+FF11 FULLWIDTH DIGIT ONE look like digits; U+0131
    // would become '1' if the text were cut to its low byte.
    EXPECT_EQ(parseFreq(toParseText(u"1\u0661\u0661")), std::nullopt);
    EXPECT_EQ(parseFreq(toParseText(u"\uFF11\uFF10\uFF10")), std::nullopt);
    EXPECT_EQ(parseFreq(toParseText(u"1\u013100")), std::nullopt);
    EXPECT_EQ(parseFreq(toParseText(u"100")), 100);
    // "a", U+4E2D and "b" are three UTF-16 units, hence three characters.
    EXPECT_EQ(toParseText(u"a\u4E2Db").size(), 3u);  // one character per UTF-16 unit
}

}  // namespace
}  // namespace vexo
