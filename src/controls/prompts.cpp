/*
 * Provides message boxes and file dialogs behind a prompt interface. The message helpers build a
 * request that carries the application title and pass it to show. QtPrompts answers requests with
 * a QMessageBox, whose labels follow the UI language, or with a QFileDialog. Filter strings in the
 * pipe-separated description|patterns form are converted to Qt's name-filter list first.
 */
#include "controls/prompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "resources/str.h"
#include "resources/stringtable.h"

namespace vexo::ui {

// Every message box carries the application title as its caption.
PromptAnswer Prompts::message(const QString& text, PromptButtons buttons) {
    return show(MessageRequest{str(kAppTitle), text, buttons});
}

PromptAnswer Prompts::messageString(int stringId, PromptButtons buttons) {
    return message(str(stringId), buttons);
}

QString promptButtonText(PromptAnswer button) {
    // Any UI language other than English gets the Chinese labels.
    const bool english = languageOf(uiLanguageId()) == Language::English;
    switch (button) {
        case PromptAnswer::Ok:
            return english ? QStringLiteral("OK") : QStringLiteral("确定");
        case PromptAnswer::Yes:
            return english ? QStringLiteral("Yes") : QStringLiteral("是");
        case PromptAnswer::No:
            return english ? QStringLiteral("No") : QStringLiteral("否");
    }
    // This is reached only for a value outside the three enumerators, and it gives an empty label.
    return {};
}

// For example, "Presets|*.vxp;*.bak||" gives the single filter "Presets (*.vxp *.bak)", and the
// trailing empty pair is skipped.
QStringList qtFileFilters(const QString& mfcFilter) {
    const QStringList parts = mfcFilter.split(QLatin1Char('|'));
    QStringList filters;
    // The i + 1 bound drops an unpaired final part.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        if (description.isEmpty() && patterns.isEmpty()) continue;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description with no patterns matches every file.
        if (patterns.isEmpty()) patterns = QStringLiteral("*");
        const QString suffix = QLatin1Char('(') + patterns + QLatin1Char(')');
        // A description that already ends with its own pattern list is kept as it is, so the
        // patterns are not shown twice.
        filters << (description.endsWith(suffix) ? description
                                                 : (description + QLatin1Char(' ') + suffix));
    }
    return filters;
}

PromptAnswer QtPrompts::show(const MessageRequest& request) {
    QMessageBox box(QMessageBox::Warning, request.caption, request.text, QMessageBox::NoButton,
                    parent_);
    // With a single OK button, Enter and Escape both close the box, and the answer is Ok however
    // it was closed.
    if (request.buttons == PromptButtons::Ok) {
        QPushButton* ok =
            box.addButton(promptButtonText(PromptAnswer::Ok), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return PromptAnswer::Ok;
    }
    QPushButton* yes = box.addButton(promptButtonText(PromptAnswer::Yes), QMessageBox::YesRole);
    QPushButton* no = box.addButton(promptButtonText(PromptAnswer::No), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape or closing the window picks the No button, so anything but an explicit Yes counts as
    // No.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? PromptAnswer::Yes : PromptAnswer::No;
}

std::optional<QString> QtPrompts::runFileDialog(const FileRequest& request, bool save) {
    QFileDialog dialog(parent_, request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving allows a name that does not exist yet; opening requires an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(qtFileFilters(request.filter));
    dialog.setDefaultSuffix(request.defaultExtension);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
    // Cancel, or an accepted dialog with no selection, yields nothing. Otherwise only the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.front();
}

std::optional<QString> QtPrompts::openFile(const FileRequest& request) {
    return runFileDialog(request, false);
}

std::optional<QString> QtPrompts::saveFile(const FileRequest& request) {
    return runFileDialog(request, true);
}

}  // namespace vexo::ui
