#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Choice of the interface language at start-up from the language file DspLanguage.ini (two
// raw bytes: a little-endian Windows language identifier) or the system locale, and the writer
// used by the setup dialog. Plain C++ and std::filesystem; runs before any window exists.

namespace vexo {

// Where the language file is looked for and which locale the system has. fromProcess() reads
// the real environment; tests fill it themselves with temporary folders.
struct LanguageEnvironment {
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME, empty when unset
    std::string home;           // $HOME, empty when unset
    std::filesystem::path systemConfigDir = "/etc";
    std::filesystem::path workingDir = ".";
    std::string lcAll;       // $LC_ALL
    std::string lcMessages;  // $LC_MESSAGES
    std::string lang;        // $LANG

    static LanguageEnvironment fromProcess();
};

inline constexpr const char* kLanguageFileName = "DspLanguage.ini";

// The three places of the language file, in the order they are tried:
// $XDG_CONFIG_HOME/vexo-console/DspLanguage.ini (~/.config/vexo-console/DspLanguage.ini when
// XDG_CONFIG_HOME is unset or not absolute), /etc/vexo-console/DspLanguage.ini, and
// DspLanguage.ini in the working folder. Without XDG_CONFIG_HOME and HOME the first place is
// an empty path, which never exists and cannot be written.
std::array<std::filesystem::path, 3> languageFilePaths(const LanguageEnvironment& env);

// The system language: 2052 when the locale (LC_ALL, else LC_MESSAGES, else LANG, the first
// that is set and not empty) starts with "zh", else 1033.
int systemLanguageId(const LanguageEnvironment& env);

struct LanguageSelection {
    int uiLanguageId = 1033;
    int languageChoice = 0;  // 0 follow the system, 1 Chinese chosen in the file, 2 English
    std::optional<std::filesystem::path> fileRead;  // the language file that decided, if any
};

// The language identifier held by the first two bytes of a language file's contents (little-
// endian; bytes after the second are ignored). A shorter file still counts as read: the bytes
// it has fill the identifier from its low byte, the missing ones are zero (an empty file
// reads as 0, a one-byte file as that byte), which selects Chinese.
int languageIdFromBytes(std::string_view bytes);

// Runs the selection: only the first of `paths` that exists is used; if it cannot be opened
// and read (a folder, no permission, a read error) no other path is tried and the system
// language applies, with languageChoice 0. A file read gives its identifier unchanged and
// languageChoice 2 for 1033, else 1.
LanguageSelection selectLanguage(const std::array<std::filesystem::path, 3>& paths,
                                 const LanguageEnvironment& env);

// selectLanguage over languageFilePaths(env).
LanguageSelection selectLanguage(const LanguageEnvironment& env);

// The setup dialog's writer: writes `languageId` as two little-endian bytes into the first of
// `paths` that can be created for writing (creating its folder if needed). Returns the path
// written, or nothing when none could be written.
std::optional<std::filesystem::path> writeLanguageFile(
    const std::array<std::filesystem::path, 3>& paths, int languageId);

// The setup dialog's "Auto": deletes the first of `paths` that exists (only that one).
// Returns the path deleted, or nothing when none existed or it could not be deleted.
std::optional<std::filesystem::path> deleteLanguageFile(
    const std::array<std::filesystem::path, 3>& paths);

}  // namespace vexo
