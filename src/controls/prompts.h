#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace vexo::ui {

enum class PromptButtons { Ok, YesNo };
enum class PromptAnswer { Ok, Yes, No };

// A message box as the console shows it: warning icon, caption, text, one OK or Yes and No.
struct MessageRequest {
    QString caption;
    QString text;
    PromptButtons buttons = PromptButtons::Ok;
};

// A file dialog. `filter` is written as the console's resources write it,
// "Text(*.txt)|*.txt|All(*.*)|*.*||" (see qtFileFilters).
struct FileRequest {
    QString title;  // empty: the toolkit's own title
    QString filter;
    QString defaultExtension;  // appended to a typed name without one, e.g. "txt"
    QString proposedName;      // save dialogs: the name offered at first
    bool confirmOverwrite = false;
};

// Every message box and file dialog of the console goes through this seam, so that tests can
// answer them and read what was asked. User-interface thread only.
class Prompts {
  public:
    virtual ~Prompts() = default;

    // Shows `text` with the caption appTitle (string 57344) in the interface language.
    PromptAnswer message(const QString& text, PromptButtons buttons = PromptButtons::Ok);
    // The string-table text `stringId`, as message().
    PromptAnswer messageString(int stringId, PromptButtons buttons = PromptButtons::Ok);

    // The chosen file's full path, or nothing when the user cancels.
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;

  protected:
    // Shows the finished request and returns the answer: Ok for an OK box, Yes or No else.
    virtual PromptAnswer show(const MessageRequest& request) = 0;
};

// The button texts of a message box in the interface language: "确定", "是", "否" in Chinese,
// "OK", "Yes", "No" in English.
QString promptButtonText(PromptAnswer button);

// An MFC filter text ("desc|pattern|desc|pattern||") as Qt name filters: one entry per pair,
// "desc (patterns)" with the patterns separated by spaces; a description that already ends
// with its patterns in parentheses is kept as it is. Empty pairs are skipped.
QStringList qtFileFilters(const QString& mfcFilter);

// The console's prompts on QMessageBox and QFileDialog, modal to `parent`.
class QtPrompts : public Prompts {
  public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    // The window the boxes and dialogs are modal to.
    void setParentWidget(QWidget* parent) { parent_ = parent; }

    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;

  protected:
    PromptAnswer show(const MessageRequest& request) override;

  private:
    std::optional<QString> runFileDialog(const FileRequest& request, bool save);

    QWidget* parent_;
};

}  // namespace vexo::ui
