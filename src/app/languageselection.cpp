/*
 * Decides the interface language from the first language file found in three places, or from the
 * locale when that file cannot be read, and writes or deletes that file for the setup dialog. The
 * environment is captured once into a LanguageEnvironment, so every function here works only on
 * that value and the file system. Reading, writing and deleting all walk the same three paths in
 * the same order, but only writing moves on past a path that fails.
 */
#include "app/languageselection.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vexo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "vexo-console";

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

// Reads at most the first two bytes of `path`; nothing when it cannot be opened or read.
std::optional<std::string> readHead(const fs::path& path) {
    std::error_code ec;
    // Without this check the directory would open and the read would fail, which would be harder
    // to tell apart from a short file.
    if (fs::is_directory(path, ec)) return std::nullopt;  // opens on Linux, but reads fail
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    char buf[2] = {};
    in.read(buf, 2);
    if (in.bad()) return std::nullopt;
    // gcount() gives the bytes actually read, so a one-byte file yields a one-character string and
    // an empty file an empty one.
    return std::string(buf, size_t(in.gcount()));
}

}  // namespace

LanguageEnvironment LanguageEnvironment::fromProcess() {
    LanguageEnvironment env;
    env.xdgConfigHome = envValue("XDG_CONFIG_HOME");
    env.home = envValue("HOME");
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // When the working folder cannot be determined, "." still gives a usable relative path.
    env.workingDir = ec ? fs::path(".") : cwd;
    env.lcAll = envValue("LC_ALL");
    env.lcMessages = envValue("LC_MESSAGES");
    env.lang = envValue("LANG");
    return env;
}

std::array<fs::path, 3> languageFilePaths(const LanguageEnvironment& env) {
    fs::path userDir;
    // A relative XDG_CONFIG_HOME is ignored and HOME is used instead.
    if (!env.xdgConfigHome.empty() && fs::path(env.xdgConfigHome).is_absolute()) {
        userDir = fs::path(env.xdgConfigHome) / kFolderName;
    } else if (!env.home.empty()) {
        userDir = fs::path(env.home) / ".config" / kFolderName;
    }
    return {userDir.empty() ? fs::path() : userDir / kLanguageFileName,
            env.systemConfigDir / kFolderName / kLanguageFileName,
            env.workingDir / kLanguageFileName};
}

int systemLanguageId(const LanguageEnvironment& env) {
    const std::string& locale = !env.lcAll.empty()        ? env.lcAll
                                : !env.lcMessages.empty() ? env.lcMessages
                                                          : env.lang;
    // rfind at position 0 is a prefix test: "zh_CN.UTF-8" gives 2052, "en_US.UTF-8" or an empty
    // locale gives 1033.
    return locale.rfind("zh", 0) == 0 ? 2052 : 1033;
}

int languageIdFromBytes(std::string_view bytes) {
    int id = 0;
    if (!bytes.empty()) id |= uint8_t(bytes[0]);
    // Bytes 0x04, 0x08 give 0x0804 = 2052; bytes 0x09, 0x04 give 0x0409 = 1033.
    if (bytes.size() >= 2) id |= uint8_t(bytes[1]) << 8;
    return id;
}

LanguageSelection selectLanguage(const std::array<fs::path, 3>& paths,
                                 const LanguageEnvironment& env) {
    LanguageSelection result;
    for (const fs::path& path : paths) {
        std::error_code ec;
        if (path.empty() || !fs::exists(path, ec)) continue;
        // Only the first existing file counts, whether or not it can be read.
        if (std::optional<std::string> head = readHead(path)) {
            result.uiLanguageId = languageIdFromBytes(*head);
            // Any identifier other than 1033, including 0 from an empty file, counts as a Chinese
            // choice.
            result.languageChoice = result.uiLanguageId == 1033 ? 2 : 1;
            result.fileRead = path;
            return result;
        }
        // An existing but unreadable file stops the search, so a later path never overrides it.
        break;
    }
    result.uiLanguageId = systemLanguageId(env);
    result.languageChoice = 0;
    return result;
}

LanguageSelection selectLanguage(const LanguageEnvironment& env) {
    return selectLanguage(languageFilePaths(env), env);
}

std::optional<fs::path> writeLanguageFile(const std::array<fs::path, 3>& paths, int languageId) {
    // Low byte first, e.g. 2052 is written as 0x04, 0x08, the layout languageIdFromBytes reads
    // back.
    const char bytes[2] = {char(languageId & 0xFF), char((languageId >> 8) & 0xFF)};
    for (const fs::path& path : paths) {
        if (path.empty()) continue;
        std::error_code ec;
        // A failure here is ignored; the open below then fails and the next path is tried.
        if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) continue;
        out.write(bytes, 2);
        out.close();
        // Checked after close so a failed flush also counts as a failed write and the loop moves
        // on.
        if (out) return path;
    }
    return std::nullopt;
}

std::optional<fs::path> deleteLanguageFile(const std::array<fs::path, 3>& paths) {
    for (const fs::path& path : paths) {
        std::error_code ec;
        if (path.empty() || !fs::exists(path, ec)) continue;
        if (fs::remove(path, ec) && !ec) return path;
        // Only the first existing file is tried, matching the file that selectLanguage would read.
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace vexo
