#pragma once

#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

#include "controls/skin.h"
#include "model/parametermodel.h"

class QLabel;

namespace vexo::ui {

class SkinButton;

// Model selection: the product logo and the choice between the 10-, 12- and 6-channel
// processors ("T6" exists but is hidden). Confirming sets deviceModel and the model's default
// routing; cancelling (Escape, the close request) ends the program. A 5 ms timer closes the
// dialog by itself, changing nothing, as soon as a processor's information has arrived.
class CDialogLogo : public QDialog {
    Q_OBJECT

  public:
    // The option numbers 1..4 and the deviceModel each sets.
    static constexpr std::array<int, 4> kOptionModel = {5, 3, 2, 0};

    CDialogLogo(ParameterModel& model, const Skin& skin, std::function<bool()> deviceInfoReceived,
                QWidget* parent);

    int selectedOption() const { return selectedOption_; }
    void selectOption(int option);
    // Whether the dialog ended by the user's confirmation (not by the processor answering).
    bool confirmedByUser() const { return confirmedByUser_; }

    QWidget* control(int id) const;

  public slots:
    // The confirm button, the hidden OK button and Enter.
    void confirm();
    void accept() override;
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void onTick();

    ParameterModel& model_;
    const Skin& skin_;
    std::function<bool()> deviceInfoReceived_;
    int selectedOption_ = 1;
    bool confirmedByUser_ = false;
    QTimer timer_;
    QPixmap background_;
};

}  // namespace vexo::ui
