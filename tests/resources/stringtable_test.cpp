/*
 * Checks the bilingual string table through its public lookups: exact English and Chinese texts
 * for sample ids, strictly increasing ids with non-empty texts in both languages, null for ids
 * absent from the table, and how a language identifier picks the language. The last test drives
 * ui::str through setUiLanguageId, which changes state that later calls see, so it sets the
 * English identifier again at its end.
 */
#include "resources/stringtable.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "resources/str.h"

namespace vexo {
namespace {

// One expected row: the id to look up and the exact text each language must return, compared
// character for character so spacing and punctuation count.
struct TextCase {
    int id;
    const char* english;
    const char* chinese;
};

// Names a failing case by its id in test output; without this overload gtest would print the
// struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << "string " << c.id; }

class StringTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(StringTexts, ExactTextInBothLanguages) {
    const TextCase& c = GetParam();
    // Stops the case before the text checks when the id is missing, reporting which id it was.
    ASSERT_NE(stringText(c.id, Language::English), nullptr) << c.id;
    EXPECT_STREQ(stringText(c.id, Language::English), c.english);
    EXPECT_STREQ(stringText(c.id, Language::Chinese), c.chinese);
}

// Rows mix plain ids, named constants and an offset into a run of ids (kSlopeFirst + 8), and
// include entries whose two texts are identical or swap the order of their two-language parts.
INSTANTIATE_TEST_SUITE_P(
    Table, StringTexts,
    ::testing::Values(
        TextCase{kAppTitle, "Alert", "提示"}, TextCase{101, "About", "关于"},
        TextCase{102, "     OFF", "     OFF"},  // one language given: used for both
        TextCase{123, "  0°", "正相"}, TextCase{124, " 180°", "反相"},
        TextCase{127, "CurrentMode: %i", "当前模式: %i"},
        TextCase{132, "Analog BT/AUX2", "模拟蓝牙/外部输入2"},
        TextCase{136, "Save the data successfully!", "恭喜，保存数据成功！"},
        TextCase{137, "Text(*.txt)|*.txt|All(*.*)|*.*||",
                 "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||"},
        TextCase{147, "Save failed! The \"system volume\" can not be set to silence.",
                 "保存不成功！“总音量”不能设置为静音"},
        TextCase{150, "The rear left speaker is set to silence. Is it saved?",
                 "后左喇叭被设置为静音，是否保存？"},
        TextCase{157, "Failure. File damage or model mismatch!", "失败。文件损坏或型号不匹配！"},
        TextCase{158, "重启软件后生效(After restarting the software, it takes effect).",
                 "After restarting the software, it takes effect.(重启软件后生效)"},
        TextCase{166, "Updata", "固件升级"}, TextCase{172, "Link", "联调"},
        TextCase{187, "Hi.1", "高电平1"}, TextCase{233, "Hi.1", "高1"},
        TextCase{226, "Language:", "语言(Language):"},
        TextCase{248, "Are you sure to copy %s setting of EQ and Filter to %s？",
                 "确定要将%s的EQ和滤波器设置复制给%s吗？"},
        TextCase{text::kVolumeLabel, "Volume", "总音量"},
        TextCase{text::kSlopeFirst + 8, "   OFF", "    关"}, TextCase{text::kMuted, "静音", "静音"},
        TextCase{text::kSounding, "非静音", "非静音"},
        TextCase{text::kProgressLine2, "Please wait, thank you.", "请等待，谢谢！"},
        TextCase{text::kModel6Ch, "6CH", "6CH"},
        TextCase{text::kAppVersion, "K470R_210918V1", "K470R_210918V1"},
        TextCase{text::kTcpCommandTooLong, "串口发送buff越界： 1234", "串口发送buff越界： 1234"}));

TEST(StringTable, IdsAreUniqueAndInOrderAndEveryTextIsThere) {
    const auto table = stringTable();
    ASSERT_FALSE(table.empty());
    // Comparing each id with the one before it catches a duplicate (equal ids) and a misplaced
    // entry with a single strict less-than.
    for (size_t i = 1; i < table.size(); ++i) {
        EXPECT_LT(table[i - 1].id, table[i].id) << "id " << table[i].id << " out of order or twice";
    }
    for (const StringEntry& e : table) {
        ASSERT_NE(e.english, nullptr) << e.id;
        ASSERT_NE(e.chinese, nullptr) << e.id;
        // Converting to std::string measures the length, so an empty text fails here even though
        // its pointer is not null.
        EXPECT_GT(std::string(e.english).size(), 0u) << e.id;
        EXPECT_GT(std::string(e.chinese).size(), 0u) << e.id;
        // Lookup finds every entry, so the order the lookup relies on holds.
        EXPECT_EQ(stringText(e.id, Language::English), e.english) << e.id;
    }
}

TEST(StringTable, UnknownIdsGiveNothing) {
    // Includes 100 and 249, which sit next to the tested ids 101 and 248, plus ids far outside the
    // table; each must give null in both languages rather than a fallback text.
    for (int id : {0, 100, 107, 249, 57343, 99999}) {
        EXPECT_EQ(stringText(id, Language::English), nullptr) << id;
        EXPECT_EQ(stringText(id, Language::Chinese), nullptr) << id;
    }
}

TEST(StringTable, LanguageOfAnIdentifier) {
    EXPECT_EQ(languageOf(1033), Language::English);
    EXPECT_EQ(languageOf(2052), Language::Chinese);
    EXPECT_EQ(languageOf(1028), Language::Chinese);  // any id but 1033 is Chinese
    EXPECT_EQ(languageOf(0), Language::Chinese);
}

TEST(StringTable, StrFollowsTheInterfaceLanguage) {
    // The identifier set here decides what every later ui::str call returns, so each expectation
    // follows the identifier set just before it.
    setUiLanguageId(1033);
    EXPECT_EQ(ui::str(120), QStringLiteral("BypassEQ"));
    setUiLanguageId(2052);
    EXPECT_EQ(ui::str(120), QStringLiteral("直通均衡"));
    setUiLanguageId(3076);  // another language read from the file: Chinese resources
    EXPECT_EQ(ui::str(kAppTitle), QStringLiteral("提示"));
    // An id missing from the table comes back equal to a default QString.
    EXPECT_EQ(ui::str(9999), QString());
    // Sets English again so later tests in this process do not inherit the Chinese setting.
    setUiLanguageId(1033);
}

}  // namespace
}  // namespace vexo
