#pragma once

#include "gui/controls/TxProgressForm.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>

namespace zr {

// A small window with an animation and one line of text, shown while long work runs on the GUI
// thread. Show either runs the work itself (OnShow, modally) or returns at once with the owner
// window disabled until Close.
class TxAnimeProgressDialog : public QObject {
    Q_OBJECT

public:
    using WorkHandler = std::function<void(TxAnimeProgressDialog& dialog)>;

    explicit TxAnimeProgressDialog(QObject* parent = nullptr);
    ~TxAnimeProgressDialog() override;

    // The animation shipped beside the executable.
    static QString ProgressAnimationFile();

    // With OnShow set: runs it in a modal window and returns when it has finished; an exception
    // it throws reaches the caller after the window has closed. Without: shows the window and
    // returns, disabling owner's window until Close (or, without a usable owner, keeping the
    // progress window on top).
    void Show(QWidget* owner);
    void Close();
    // Work that holds the GUI thread calls this between its steps: the window is painted again
    // (at most every few hundredths of a second) and its animation moves on. Nothing else of the
    // event loop runs, so no other work starts inside the caller's.
    void Step();

    TxProgressForm* Handle() const { return form_; }
    QWidget* ParentHandle() const { return parentHandle_; }
    bool Active() const { return active_; }
    bool Cancelled() const { return cancelled_; }

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QString InfoLabel() const { return infoLabel_; }
    void SetInfoLabel(const QString& text);
    TxLabelPosition LabelPosition() const { return labelPosition_; }
    void SetLabelPosition(TxLabelPosition position);
    TCommonAVI CommonAVI() const { return commonAvi_; }
    void SetCommonAVI(TCommonAVI animation);
    QString AviFile() const { return aviFile_; }
    void SetAviFile(const QString& file);
    bool AnimeActive() const { return animeActive_; }
    void SetAnimeActive(bool active);
    bool CancelBtnShow() const { return cancelBtnShow_; }
    void SetCancelBtnShow(bool show) { cancelBtnShow_ = show; }

    void SetOnShow(WorkHandler handler) { onShow_ = std::move(handler); }

signals:
    // The progress window has gone.
    void OnClose();

private:
    double Scale() const { return static_cast<double>(currentHeight_) / referenceHeight_; }
    void LayOut();
    void ShowModal();
    void ReleaseForm();

    QPointer<QWidget> parentHandle_;
    QPointer<TxProgressForm> form_;
    int referenceHeight_ = 100;
    int currentHeight_ = 100;
    bool active_ = false;
    bool cancelled_ = false;
    QElapsedTimer lastStep_;
    std::exception_ptr error_;

    QString caption_;
    QString infoLabel_;
    TxLabelPosition labelPosition_ = TxLabelPosition::xlpRight;
    TCommonAVI commonAvi_ = TCommonAVI::aviNone;
    QString aviFile_;
    bool animeActive_ = false;
    bool cancelBtnShow_ = true;
    WorkHandler onShow_;
};

} // namespace zr
