#pragma once
// The small pop-up at the bottom-right corner of the screen that announces a message, a
// colleague coming online or a pushed notice. It fades in and out; its creator fills it, starts
// its disappear timer, reacts to its click and deletes it on releaseSelf().

#include "im/sync/NoticePopup.h"

#include <QString>
#include <QTimer>

class QLabel;
class QPropertyAnimation;
class QPushButton;
class QVBoxLayout;

struct MessageNoticeInfo {
    QString id;
    int type = 0;
    QString photo;
    QString title;
    QString firstLine;
    QString secondLine;
};

class MessageNoticeWidget : public NoticePopup {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 1000;

    explicit MessageNoticeWidget(QWidget* parent = nullptr);
    ~MessageNoticeWidget() override;

    void setNoticeInfo(const MessageNoticeInfo& info);
    // Shown again with a new notice: any fade-out stops; `ms` 0 leaves it until it is closed.
    void keepShown(int ms);
    MessageNoticeInfo noticeInfo() const { return m_info; }

    QLabel* titleLabel() const { return m_title; }
    QLabel* firstLabel() const { return m_first; }
    QLabel* secondLabel() const { return m_second; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* settingButton() const { return m_setting; }
    const QTimer& disappearTimer() const { return m_timer; }
    QPropertyAnimation* animation() const { return m_animation; }
    // Where a notice of this size sits in an available screen area.
    static QRect cornerGeometry(const QRect& available, const QSize& size);

    void startDisappearTimer(int ms) override;

signals:
    void sig_releaseSelf();

public slots:
    void on_messagenotice_close_pushButton_clicked();
    void on_messagenotice_setting_pushButton_clicked();
    void on_finished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setTextLines(const QString& first, const QString& second);

    QVBoxLayout* m_imageLayout;
    QWidget* m_photo = nullptr;
    QLabel* m_title;
    QLabel* m_first;
    QLabel* m_second;
    QPushButton* m_setting;
    QPushButton* m_close;
    QTimer m_timer;
    QPropertyAnimation* m_animation;
    bool m_finishConnected = false;
    MessageNoticeInfo m_info;
};
