#pragma once

// Prompts for GUI tests: answers come from a script queued by the test, and every request is
// recorded so the test can check what the console asked, in which words.

#include <deque>
#include <optional>
#include <vector>

#include "controls/prompts.h"

namespace vexo::test {

class RecordingPrompts : public ui::Prompts {
  public:
    enum class Kind { Message, OpenFile, SaveFile };

    struct Record {
        Kind kind = Kind::Message;
        ui::MessageRequest message;  // for Kind::Message
        ui::FileRequest file;        // for the file dialogs
    };

    // Answers for the next Yes/No boxes, in order. An OK box needs no answer.
    void answerYesNo(ui::PromptAnswer answer) { yesNo_.push_back(answer); }
    // Results of the next file dialogs, in order; nothing = the user cancels.
    void answerFile(std::optional<QString> path) { files_.push_back(std::move(path)); }

    const std::vector<Record>& records() const { return records_; }
    // Requests that found no scripted answer (a Yes/No box then gets No, a file dialog a
    // cancel): a test that expects none checks that this is 0.
    int unanswered() const { return unanswered_; }
    void clear() {
        records_.clear();
        unanswered_ = 0;
    }

    std::optional<QString> openFile(const ui::FileRequest& request) override {
        return file(Kind::OpenFile, request);
    }
    std::optional<QString> saveFile(const ui::FileRequest& request) override {
        return file(Kind::SaveFile, request);
    }

  protected:
    ui::PromptAnswer show(const ui::MessageRequest& request) override {
        records_.push_back(Record{Kind::Message, request, {}});
        if (request.buttons == ui::PromptButtons::Ok) return ui::PromptAnswer::Ok;
        if (yesNo_.empty()) {
            ++unanswered_;
            return ui::PromptAnswer::No;
        }
        const ui::PromptAnswer answer = yesNo_.front();
        yesNo_.pop_front();
        return answer == ui::PromptAnswer::Yes ? ui::PromptAnswer::Yes : ui::PromptAnswer::No;
    }

  private:
    std::optional<QString> file(Kind kind, const ui::FileRequest& request) {
        records_.push_back(Record{kind, {}, request});
        if (files_.empty()) {
            ++unanswered_;
            return std::nullopt;
        }
        const QString path = files_.front().value_or(QString());
        const bool cancelled = !files_.front().has_value();
        files_.pop_front();
        if (cancelled) return std::nullopt;
        return path;
    }

    std::deque<ui::PromptAnswer> yesNo_;
    std::deque<std::optional<QString>> files_;
    std::vector<Record> records_;
    int unanswered_ = 0;
};

}  // namespace vexo::test
