#include "protocol/namecodec.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"

namespace vexo {
namespace {

using test::bytes;
using test::hex;

constexpr int kEnglish = 1033;
constexpr int kChinese = 2052;

std::string field(NameCodec& codec, std::string_view utf8) { return hex(codec.toField(utf8)); }

TEST(NameCodec, FieldsAreZeroFilledAndCutWithoutSplittingACharacter) {
    struct Case {
        int language;
        std::string name;
        const char* expected;
    };
    const Case cases[] = {
        {kEnglish, "Sub", "53 75 62 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {kEnglish, "Caf\xC3\xA9", "43 61 66 E9 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        // A character the code page cannot hold becomes '?'.
        {kEnglish, "\xE4\xBD\x8E", "3F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        // GBK: two bytes per Chinese character ("低音" = B5 CD D2 F4).
        {kChinese, "\xE4\xBD\x8E\xE9\x9F\xB3",
         "B5 CD D2 F4 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        // Eleven Chinese characters: ten fit exactly, no terminating zero.
        {kChinese,
         [] {
             std::string s;
             for (int i = 0; i < 11; ++i) s += "\xE4\xBD\x8E";
             return s;
         }(),
         "B5 CD B5 CD B5 CD B5 CD B5 CD B5 CD B5 CD B5 CD B5 CD B5 CD"},
        // Nineteen letters and a Chinese character: the character would need bytes 20 and 21,
        // so it is left out rather than split.
        {kChinese, "ABCDEFGHIJKLMNOPQRS\xE4\xBD\x8E",
         "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 00"},
        // Malformed UTF-8: each bad byte becomes '?', the rest goes on.
        {kEnglish,
         "A\xC3"
         "B\xFF",
         "41 3F 42 3F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        NameCodec codec(c.language);
        EXPECT_EQ(field(codec, c.name), c.expected) << c.name;
    }
}

TEST(NameCodec, ReadsAnsiUpToTheFirstZero) {
    struct Case {
        int language;
        const char* ansi;
        std::string utf8;
    };
    const Case cases[] = {
        {kEnglish, "44 53 50 00 41 41", "DSP"},
        {kEnglish, "43 61 66 E9", "Caf\xC3\xA9"},
        {kChinese, "B5 CD D2 F4 00", "\xE4\xBD\x8E\xE9\x9F\xB3"},
        // A lead byte without its second byte, at the end of a full 20-byte field.
        {kChinese, "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 B5",
         "ABCDEFGHIJKLMNOPQRS?"},
        {kEnglish, "", ""},
    };
    for (const Case& c : cases) {
        NameCodec codec(c.language);
        EXPECT_EQ(codec.toUtf8(bytes(c.ansi)), c.utf8) << c.ansi;
    }
}

TEST(NameCodec, RoundTripsAName) {
    NameCodec codec(kChinese);
    const std::string name = "\xE5\x89\x8D\xE5\xB7\xA6 Tweeter";  // 前左 Tweeter
    EXPECT_EQ(codec.toUtf8(codec.toField(name)), name);
}

}  // namespace
}  // namespace vexo
