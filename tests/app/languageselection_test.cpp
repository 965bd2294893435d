/*
 * Checks how the UI language is chosen at start-up. languageFilePaths turns a LanguageEnvironment
 * into three candidate places for a language file. selectLanguage reads the first place that
 * exists and turns its leading bytes into a language id, and falls back to the locale variables
 * when no file exists. Each test works inside a fresh temporary folder built by the LanguageFiles
 * fixture. The writer and the deleter are checked against that same order, so what they write or
 * remove changes what the next selectLanguage call returns.
 */
#include "app/languageselection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/testsupport.h"

namespace vexo {
namespace {

namespace fs = std::filesystem;

// A private folder with the three places of the language file inside it.
class LanguageFiles : public ::testing::Test {
  protected:
    // Points every location into a folder named with a random number. Only the working folder is
    // created, so the XDG and etc places start absent and each test decides which files exist. The
    // paths are computed once here, so a test that later edits env must call languageFilePaths
    // again to see the change.
    void SetUp() override {
        std::random_device rd;
        root = fs::temp_directory_path() / ("vexo-lang-" + std::to_string(rd()));
        fs::create_directories(root / "work");
        env.xdgConfigHome = (root / "xdg").string();
        env.home = (root / "home").string();
        env.systemConfigDir = root / "etc";
        env.workingDir = root / "work";
        env.lang = "en_US.UTF-8";
        paths = languageFilePaths(env);
    }
    // Removes the whole tree, including anything the writer created, so no file carries into the
    // next test.
    void TearDown() override { fs::remove_all(root); }

    // Writes the bytes given as hex text to candidate place 0, 1 or 2, creating its parent folders
    // first. An empty hex string leaves an empty file, which still counts as present.
    void put(size_t place, const std::string& hex) {
        fs::create_directories(paths[place].parent_path());
        const std::vector<uint8_t> bytes = test::bytes(hex);
        std::ofstream out(paths[place], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Returns the whole file as hex text in the same form put accepts, so written bytes can be
    // compared with strings like "09 04".
    std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> raw((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        return test::hex(raw);
    }

    fs::path root;
    LanguageEnvironment env;
    // Candidate paths in priority order: the user config place, the system config place, then the
    // working folder.
    std::array<fs::path, 3> paths;
};

// Pins the order and the fallback rules. An empty or relative XDG value falls back to
// HOME/.config, and with neither set the first place is an empty path.
TEST_F(LanguageFiles, ThreePlacesInOrder) {
    EXPECT_EQ(paths[0], root / "xdg" / "vexo-console" / "DspLanguage.ini");
    EXPECT_EQ(paths[1], root / "etc" / "vexo-console" / "DspLanguage.ini");
    EXPECT_EQ(paths[2], root / "work" / "DspLanguage.ini");

    env.xdgConfigHome.clear();
    EXPECT_EQ(languageFilePaths(env)[0],
              root / "home" / ".config" / "vexo-console" / "DspLanguage.ini");
    env.xdgConfigHome = "relative/dir";  // not absolute: ignored, as XDG asks
    EXPECT_EQ(languageFilePaths(env)[0],
              root / "home" / ".config" / "vexo-console" / "DspLanguage.ini");
    env.xdgConfigHome.clear();
    env.home.clear();
    EXPECT_TRUE(languageFilePaths(env)[0].empty());
}

// One start-up scenario: which places hold a file and with which bytes, the locale, and the id,
// choice and place that selectLanguage must report.
struct FileCase {
    const char* what;
    std::array<const char*, 3> files;  // hex bytes per place, nullptr = no file
    const char* lang;
    int uiLanguageId;
    // In these cases it is 0 when no file decided, 2 for a file holding 1033, and 1 for any other
    // file id, even 0 or 9.
    int languageChoice;
    int placeRead;  // -1 = the system language decided
};

// Lets gtest name a failing case by its description instead of dumping the struct's bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.what; }

class Selection : public LanguageFiles, public ::testing::WithParamInterface<FileCase> {};

// Creates only the files the case names, then runs a single selection. A negative placeRead means
// the result must name no file at all.
TEST_P(Selection, FirstExistingFileDecides) {
    const FileCase& c = GetParam();
    for (size_t i = 0; i < 3; ++i) {
        if (c.files[i] != nullptr) put(i, c.files[i]);
    }
    env.lang = c.lang;
    const LanguageSelection s = selectLanguage(env);
    EXPECT_EQ(s.uiLanguageId, c.uiLanguageId) << c.what;
    EXPECT_EQ(s.languageChoice, c.languageChoice) << c.what;
    if (c.placeRead < 0) {
        EXPECT_FALSE(s.fileRead.has_value()) << c.what;
    } else {
        ASSERT_TRUE(s.fileRead.has_value()) << c.what;
        EXPECT_EQ(*s.fileRead, paths[size_t(c.placeRead)]) << c.what;
    }
}

// Example from the first case: the bytes 09 04 read low byte first give 0x0409 = 1033, which wins
// over a zh_CN locale and gives choice 2. In the one-byte case only 0x09 = 9 is read, yet the
// search still stops there, so the working-folder file behind it is never used.
INSTANTIATE_TEST_SUITE_P(
    Cases, Selection,
    ::testing::Values(
        FileCase{"09 04 in the first place: English whatever the system",
                 {"09 04", nullptr, nullptr},
                 "zh_CN.UTF-8",
                 1033,
                 2,
                 0},
        FileCase{"04 08 in the second place, none in the first: Chinese",
                 {nullptr, "04 08", nullptr},
                 "en_US.UTF-8",
                 2052,
                 1,
                 1},
        FileCase{"only the working folder", {nullptr, nullptr, "09 04"}, "zh_CN", 1033, 2, 2},
        FileCase{"the first existing file wins over later ones",
                 {nullptr, "04 08", "09 04"},
                 "en_US",
                 2052,
                 1,
                 1},
        FileCase{"another id is taken unchanged, as Chinese",
                 {"04 0C", nullptr, nullptr},
                 "en_US",
                 0x0C04,
                 1,
                 0},
        FileCase{"bytes after the second are ignored",
                 {"09 04 04 08 FF", nullptr, nullptr},
                 "zh_CN",
                 1033,
                 2,
                 0},
        FileCase{
            "a one-byte file still counts as read", {"09", nullptr, "09 04"}, "en_US", 9, 1, 0},
        FileCase{"an empty file reads as 0: Chinese", {"", nullptr, nullptr}, "en_US", 0, 1, 0},
        FileCase{
            "no file on a Chinese system", {nullptr, nullptr, nullptr}, "zh_TW.Big5", 2052, 0, -1},
        FileCase{
            "no file on another system", {nullptr, nullptr, nullptr}, "de_DE.UTF-8", 1033, 0, -1},
        FileCase{"no file and no locale", {nullptr, nullptr, nullptr}, "", 1033, 0, -1}));

// LC_ALL is checked before LC_MESSAGES, and LC_MESSAGES before LANG. The zh_ locales tried map to
// 2052, while C, de_DE and an empty value map to 1033.
TEST_F(LanguageFiles, LocaleVariablesInTheirOrder) {
    env.lcAll = "zh_CN.UTF-8";
    env.lcMessages = "en_US";
    env.lang = "en_US";
    EXPECT_EQ(systemLanguageId(env), 2052);
    env.lcAll.clear();
    EXPECT_EQ(systemLanguageId(env), 1033);
    env.lcMessages.clear();
    env.lang = "zh_HK";
    EXPECT_EQ(systemLanguageId(env), 2052);
    env.lang = "C";
    EXPECT_EQ(systemLanguageId(env), 1033);
}

TEST_F(LanguageFiles, AFirstFileThatCannotBeOpenedLeavesTheSystemLanguage) {
    // A folder of that name exists but cannot be read as a file; the next place is not tried.
    fs::create_directories(paths[0]);
    // Place 1 holds a valid English file, so a search that went past the unreadable place would
    // report 1033 instead of the expected system 2052.
    put(1, "09 04");
    env.lang = "zh_CN.UTF-8";
    const LanguageSelection s = selectLanguage(env);
    EXPECT_EQ(s.uiLanguageId, 2052);
    EXPECT_EQ(s.languageChoice, 0);
    EXPECT_FALSE(s.fileRead.has_value());
}

// The writer stores the id as two bytes, low byte first, and returns the path it used. Writing to
// place 0 must also create its vexo-console folder, since SetUp did not.
TEST_F(LanguageFiles, WriterUsesTheFirstPlaceItCanCreate) {
    const std::optional<fs::path> written = writeLanguageFile(paths, 1033);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, paths[0]);  // its vexo-console folder was created
    EXPECT_EQ(read(paths[0]), "09 04");
    const LanguageSelection s = selectLanguage(env);
    EXPECT_EQ(s.uiLanguageId, 1033);
    EXPECT_EQ(s.languageChoice, 2);

    // The first place cannot be created (its folder's parent is a file): the second is used.
    fs::remove_all(root / "xdg");
    std::ofstream(root / "xdg") << "not a folder";
    EXPECT_EQ(writeLanguageFile(paths, 2052), paths[1]);
    // 2052 is 0x0804, so it is written low byte first as 04 08.
    EXPECT_EQ(read(paths[1]), "04 08");
}

// Place 0 is an empty path and places 1 and 2 lie under a plain file, so every attempt fails and
// the writer returns nullopt.
TEST_F(LanguageFiles, WriterReportsWhenNoPlaceCanBeWritten) {
    const std::array<fs::path, 3> none = {fs::path(), root / "file" / "sub" / "DspLanguage.ini",
                                          root / "file" / "DspLanguage.ini"};
    std::ofstream(root / "file") << "x";
    EXPECT_EQ(writeLanguageFile(none, 1033), std::nullopt);
}

// Each call removes only the first existing file and returns its path, so repeated calls take away
// the places one by one until nullopt.
TEST_F(LanguageFiles, AutoDeletesOnlyTheFirstExistingFile) {
    put(1, "09 04");
    put(2, "04 08");
    EXPECT_EQ(deleteLanguageFile(paths), paths[1]);
    EXPECT_FALSE(fs::exists(paths[1]));
    EXPECT_TRUE(fs::exists(paths[2]));
    // The next start reads the one left.
    EXPECT_EQ(selectLanguage(env).uiLanguageId, 2052);
    EXPECT_EQ(deleteLanguageFile(paths), paths[2]);
    EXPECT_EQ(deleteLanguageFile(paths), std::nullopt);
}

// A single byte becomes the low byte with a zero high byte, and an empty input gives 0.
TEST(LanguageBytes, LittleEndianWithShortFilesFromTheLowByte) {
    EXPECT_EQ(languageIdFromBytes(std::string("\x09\x04", 2)), 1033);
    EXPECT_EQ(languageIdFromBytes(std::string("\x04\x08", 2)), 2052);
    // FF FF gives 0xFFFF = 65535, so the id is treated as unsigned 16 bits, and the trailing 01
    // does not change it.
    EXPECT_EQ(languageIdFromBytes(std::string("\xFF\xFF\x01", 3)), 0xFFFF);
    EXPECT_EQ(languageIdFromBytes(std::string("\x09", 1)), 9);
    EXPECT_EQ(languageIdFromBytes(std::string()), 0);
}

}  // namespace
}  // namespace vexo
