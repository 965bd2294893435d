#pragma once

#include <span>

// The two-language string table: every text the console shows, in English and Chinese, by id.
// Plain C++ (no Qt), so that code without a user interface may name its texts too.

namespace vexo {

enum class Language { Chinese, English };

// The language of a Windows language identifier: 1033 is English, every other id Chinese.
constexpr Language languageOf(int uiLanguageId) {
    return uiLanguageId == 1033 ? Language::English : Language::Chinese;
}

inline constexpr int kLanguageEnglish = 1033;
inline constexpr int kLanguageChinese = 2052;

// The application title, the caption of every message box ("Alert" / "提示").
inline constexpr int kAppTitle = 57344;

// Texts that the console shows without a string-table number of their own (dialog template
// texts, fixed words, messages and file filters); numbered here from 60001 so that one lookup
// serves them all.
namespace text {
inline constexpr int kVolumeLabel = 60001;  // control 1464
inline constexpr int kFilterTitle = 60002;  // 1788
inline constexpr int kHighpass = 60003;     // 1738
inline constexpr int kLowpass = 60004;      // 1739
inline constexpr int kFilterType = 60005;   // 1740
inline constexpr int kFilterFreq = 60006;   // 1741
inline constexpr int kFilterSlope = 60007;  // 1742
inline constexpr int kBandId = 60008;       // 1413
inline constexpr int kBandFreq = 60009;     // 1412
inline constexpr int kBandQ = 60010;        // 1445
inline constexpr int kBandGain = 60011;     // 1446
inline constexpr int kBandBypass = 60012;   // 1450
inline constexpr int kScaleTop = 60013;     // 1447
inline constexpr int kScaleMiddle = 60014;  // 1448
inline constexpr int kScaleBottom = 60015;  // 1449
inline constexpr int kButterworth = 60016;
inline constexpr int kBessel = 60017;
inline constexpr int kSlopeFirst = 60018;  // + SlopeIndex 0..8 ("6dB/Oct" .. the off entry)
inline constexpr int kMuted = 60030;
inline constexpr int kSounding = 60031;
inline constexpr int kResetAllQuestion = 60032;
inline constexpr int kResetEqQuestion = 60033;
inline constexpr int kSourceDialogText = 60034;  // dialog 183
inline constexpr int kAboutMcu = 60035;          // dialog 100
inline constexpr int kAboutApp = 60036;
inline constexpr int kAboutMedia = 60037;
inline constexpr int kProgressLine1 = 60038;  // dialog 157
inline constexpr int kProgressLine2 = 60039;
inline constexpr int kProgressCancel = 60040;
inline constexpr int kModel10Ch = 60041;  // dialog 556
inline constexpr int kModelT6 = 60042;
inline constexpr int kModel12Ch = 60043;
inline constexpr int kModel6Ch = 60044;
inline constexpr int kModelEnter = 60045;  // the resource caption; drawn as string 219
inline constexpr int kModelExit = 60046;
inline constexpr int kCancelCaption = 60047;  // the Chinese-only dialogs' cancel buttons
inline constexpr int kSlotId = 60048;         // dialogs 152 and 154
inline constexpr int kSlotName = 60049;
inline constexpr int kTextTooLong = 60050;         // "%1" = the limit
inline constexpr int kUnitCm = 60051;              // dialog 306
inline constexpr int kChannelNameCurrent = 60052;  // dialog 427
inline constexpr int kChannelNameNew = 60053;
inline constexpr int kNoSignalMuteButton = 60054;  // dialog 304
inline constexpr int kUsbCommandTooLong = 60055;
inline constexpr int kTcpCommandTooLong = 60056;
inline constexpr int kUsbForeignProduct = 60057;
inline constexpr int kTooSmallMemory = 60058;
inline constexpr int kExportTitle = 60059;
inline constexpr int kExportName = 60060;
inline constexpr int kExportFilter = 60061;
inline constexpr int kPresetOpenFilter = 60062;
inline constexpr int kFirmwareFilter = 60063;
inline constexpr int kAppVersion = 60064;
inline constexpr int kMinimiseCaption = 60065;  // 1267
inline constexpr int kCloseCaption = 60066;     // 1268
inline constexpr int kMenuSaveMode = 60067;     // menu 134
inline constexpr int kMenuSaveToDsp = 60068;    // 32801
inline constexpr int kMenuSaveToPc = 60069;     // 32802
inline constexpr int kMenuLoadMode = 60070;
inline constexpr int kMenuLoadFromDsp = 60071;  // 32804
inline constexpr int kMenuLoadFromPc = 60072;   // 32805
inline constexpr int kMenuSource = 60073;
inline constexpr int kMenuDspSource = 60074;  // 32822
inline constexpr int kMenuUpgrade = 60075;
inline constexpr int kMenuImportFile = 60076;  // 32824
inline constexpr int kMenuHelp = 60077;
inline constexpr int kMenuAbout = 60078;           // 32810
inline constexpr int kBridgeCaptionFirst = 60080;  // + pair 0..5 ("桥接12" ..)
inline constexpr int kLinkCaptionFirst = 60090;    // + channel 0..11 ("联调1" ..)
}  // namespace text

struct StringEntry {
    int id;
    const char* english;  // UTF-8
    const char* chinese;  // UTF-8
};

// The whole table, in increasing id order.
std::span<const StringEntry> stringTable();

// The text `id` in `language` (UTF-8), or nullptr for an id the table does not hold.
// Pure; any thread.
const char* stringText(int id, Language language);

// The interface language of this run (Windows language id: 2052, 1033 or a value read from the
// language file). Set once at start-up before any window exists; readable from any thread.
int uiLanguageId();
void setUiLanguageId(int id);

}  // namespace vexo
