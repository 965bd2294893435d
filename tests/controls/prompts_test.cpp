/*
 * Tests the prompt layer in two forms. RecordingPrompts is a scripted fake that records each
 * message or file request and answers from a queue of replies, while QtPrompts opens real message
 * boxes and file dialogs. Those dialogs block in their own modal loop, so each Qt test first arms
 * whenModalOpens; its timer runs inside that loop, inspects the dialog, then clicks, accepts or
 * rejects it so the prompt call can return. qtFileFilters, which turns resource filter strings
 * into Qt name filters, is tested on its own. The interface language is global state set by
 * setUiLanguageId, so tests switch it back to English.
 */
#include "controls/prompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "resources/stringtable.h"
#include "support/recordingprompts.h"

namespace vexo::ui {
namespace {

using test::RecordingPrompts;

// One Yes is queued; the first Yes/No call takes it. The Yes/No call made after it has no answer
// left and returns No, so unanswered() reports 1.
TEST(RecordingPrompts, RecordsCaptionTextAndButtonsInTheInterfaceLanguage) {
    RecordingPrompts prompts;
    // Captions and texts are recorded in the language active at each call, which is why the third
    // record carries the English caption after the switch back.
    setUiLanguageId(kLanguageChinese);
    prompts.answerYesNo(PromptAnswer::Yes);
    EXPECT_EQ(prompts.messageString(248, PromptButtons::YesNo), PromptAnswer::Yes);
    EXPECT_EQ(prompts.messageString(136), PromptAnswer::Ok);
    setUiLanguageId(kLanguageEnglish);
    EXPECT_EQ(prompts.message(QStringLiteral("Import failed"), PromptButtons::YesNo),
              PromptAnswer::No);  // no scripted answer left

    const auto& r = prompts.records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].message.caption, QStringLiteral("提示"));
    EXPECT_EQ(r[0].message.text, QStringLiteral("确定要将%s的EQ和滤波器设置复制给%s吗？"));
    EXPECT_EQ(r[0].message.buttons, PromptButtons::YesNo);
    EXPECT_EQ(r[1].message.text, QStringLiteral("恭喜，保存数据成功！"));
    EXPECT_EQ(r[1].message.buttons, PromptButtons::Ok);
    EXPECT_EQ(r[2].message.caption, QStringLiteral("Alert"));
    EXPECT_EQ(prompts.unanswered(), 1);
}

// Queued file answers are used in order: the save request gets the path, and the open request gets
// nullopt, as a cancel would. Both were scripted, so none count as unanswered.
TEST(RecordingPrompts, FileDialogsAnswerFromTheScript) {
    RecordingPrompts prompts;
    prompts.answerFile(QStringLiteral("/tmp/a.txt"));
    prompts.answerFile(std::nullopt);
    // The fourth and fifth fields are what the record exposes as proposedName and
    // confirmOverwrite.
    const FileRequest save{QStringLiteral("Save"), QStringLiteral("Text(*.txt)|*.txt||"),
                           QStringLiteral("txt"), QStringLiteral("CarModel_Data"), true};
    EXPECT_EQ(prompts.saveFile(save), QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(prompts.openFile(FileRequest{}), std::nullopt);
    ASSERT_EQ(prompts.records().size(), 2u);
    EXPECT_EQ(prompts.records()[0].kind, RecordingPrompts::Kind::SaveFile);
    EXPECT_EQ(prompts.records()[0].file.proposedName, QStringLiteral("CarModel_Data"));
    EXPECT_TRUE(prompts.records()[0].file.confirmOverwrite);
    EXPECT_EQ(prompts.records()[1].kind, RecordingPrompts::Kind::OpenFile);
    EXPECT_EQ(prompts.unanswered(), 0);
}

// Resource filters are description|pattern pairs ended by "||", and each description becomes one
// Qt filter. A description with no parenthesised pattern gets its patterns appended, with ';'
// turned into spaces: "Images|*.png;*.jpg||" gives "Images (*.png *.jpg)". Empty or bare "||"
// input gives an empty list, and the trailing "||" may be left off.
TEST(FileFilters, ResourceFiltersBecomeQtNameFilters) {
    struct Case {
        const char* mfc;
        QStringList qt;
    };
    for (const Case& c : {
             Case{"Text(*.txt)|*.txt|All(*.*)|*.*||", {"Text(*.txt)", "All(*.*)"}},
             Case{"(*.txt)|*.txt|(*.*)|*.*||", {"(*.txt)", "(*.*)"}},
             Case{"文本文件(*.c)|*.c|所有文件(*.*)|*.*||", {"文本文件(*.c)", "所有文件(*.*)"}},
             Case{"(*.img)|*.img|(*.*)|*.*||", {"(*.img)", "(*.*)"}},
             Case{"Images|*.png;*.jpg||", {"Images (*.png *.jpg)"}},
             Case{"Text files|*.txt", {"Text files (*.txt)"}},
             Case{"", {}},
             Case{"||", {}},
         }) {
        EXPECT_EQ(qtFileFilters(QString::fromUtf8(c.mfc)), c.qt) << c.mfc;
    }
}

// Runs `inspect` on the first modal widget that opens, polling until one does or a deadline
// passes (the modal loop that shows it is what runs the timer).
void whenModalOpens(const std::function<void(QWidget*)>& inspect) {
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, started, inspect] {
        QWidget* modal = QApplication::activeModalWidget();
        // Keep polling while no modal widget is open and the deadline has not passed.
        if (modal == nullptr && started->elapsed() < 10000) return;
        timer->stop();
        timer->deleteLater();
        if (modal == nullptr) return;
        inspect(modal);
        // A failed check must not leave the test waiting on an open dialog.
        if (auto* dialog = qobject_cast<QDialog*>(modal);
            dialog != nullptr && dialog->isVisible()) {
            dialog->reject();
        }
    });
    timer->start(5);
}

struct BoxCase {
    int language;
    PromptButtons buttons;
    QStringList buttonTexts;
    QString click;
    PromptAnswer expected;
};

// Names each case by language and button set in test output.
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << (c.language == kLanguageEnglish ? "English " : "Chinese ")
        << (c.buttons == PromptButtons::Ok ? "OK" : "Yes/No");
}

class QtMessageBox : public ::testing::TestWithParam<BoxCase> {};

// The lambda fills these locals by reference while message() blocks; they are checked only after
// it returns.
TEST_P(QtMessageBox, WarningWithAppTitleAndButtonsInTheLanguage) {
    const BoxCase& c = GetParam();
    setUiLanguageId(c.language);
    QString title, text;
    QStringList buttons;
    bool warning = false;
    whenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        warning = box->icon() == QMessageBox::Warning;
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        // Clicking the button whose text matches closes the box, and message() returns the answer
        // that button maps to.
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == c.click) b->click();
        }
    });
    QtPrompts prompts;
    EXPECT_EQ(prompts.message(QStringLiteral("Reset?"), c.buttons), c.expected);
    EXPECT_EQ(title,
              c.language == kLanguageEnglish ? QStringLiteral("Alert") : QStringLiteral("提示"));
    EXPECT_EQ(text, QStringLiteral("Reset?"));
    EXPECT_TRUE(warning);
    // Both lists are sorted so that the order of the box's buttons is not relied on.
    buttons.sort();
    QStringList expectedButtons = c.buttonTexts;
    expectedButtons.sort();
    EXPECT_EQ(buttons, expectedButtons);
    // The language is global, so English is restored for the tests that follow.
    setUiLanguageId(kLanguageEnglish);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, QtMessageBox,
    ::testing::Values(
        BoxCase{kLanguageChinese, PromptButtons::YesNo, {"是", "否"}, "否", PromptAnswer::No},
        BoxCase{kLanguageChinese, PromptButtons::YesNo, {"是", "否"}, "是", PromptAnswer::Yes},
        BoxCase{kLanguageEnglish, PromptButtons::YesNo, {"Yes", "No"}, "Yes", PromptAnswer::Yes},
        BoxCase{kLanguageEnglish, PromptButtons::Ok, {"OK"}, "OK", PromptAnswer::Ok},
        BoxCase{kLanguageChinese, PromptButtons::Ok, {"确定"}, "确定", PromptAnswer::Ok}));

// The proposed name is read from the dialog's line edit when one exists; if findChild finds none,
// `proposed` stays empty and its check fails.
TEST(QtFileDialog, SaveDialogTakesTheRequestAndAddsTheDefaultExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList filters;
    QString suffix;
    bool confirms = false;
    QString proposed;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        if (auto* edit = dialog->findChild<QLineEdit*>()) proposed = edit->text();
        dialog->setDirectory(dir.path());
        // The name is chosen without an extension; "preset.txt" in the result shows the request's
        // default extension was added.
        dialog->selectFile(QStringLiteral("preset"));
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the name
    });
    QtPrompts prompts;
    const std::optional<QString> path = prompts.saveFile(
        {QStringLiteral("Save"), QStringLiteral("Text(*.txt)|*.txt|All(*.*)|*.*||"),
         QStringLiteral("txt"), QStringLiteral("CarModel_Data"), true});
    EXPECT_EQ(filters, (QStringList{"Text(*.txt)", "All(*.*)"}));
    EXPECT_EQ(suffix, QStringLiteral("txt"));
    EXPECT_TRUE(confirms);
    EXPECT_EQ(proposed, QStringLiteral("CarModel_Data"));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, QDir(dir.path()).filePath(QStringLiteral("preset.txt")));
}

TEST(QtFileDialog, CancelGivesNothing) {
    // Rejecting the dialog must make openFile return nullopt rather than an empty path.
    whenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    QtPrompts prompts;
    EXPECT_EQ(prompts.openFile({QString(), QStringLiteral("(*.img)|*.img|(*.*)|*.*||"),
                                QStringLiteral("img"), QString(), false}),
              std::nullopt);
}

}  // namespace
}  // namespace vexo::ui
