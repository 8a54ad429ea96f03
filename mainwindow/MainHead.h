#pragma once
// The signed-in user's area at the right end of the title strip: round photo with the presence
// icon over its corner, the name and the user-menu arrow. It follows the hub's presence and the
// user's own information updates.

#include "app/SessionValues.h"

#include <QWidget>

class ImageFrame;
class QLabel;
class QPushButton;
class QTimer;
class RoundImageWidget;
class UserOperMenu;
class UserStatusMenu;

class MainHead : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPhotoRetryMs = 1000;

    explicit MainHead(QWidget* parent = nullptr);
    ~MainHead() override;

    void setUserInfo(const QString& name, const QString& headImage, UserStatus status);
    void setUserNameAndPhoto(const QString& name, const QString& headImage);

    QString shownName() const;
    RoundImageWidget* photo() const { return m_photo; }
    QPushButton* stateButton() const { return m_stateButton; }
    QTimer* photoRetryTimer() const { return m_retry; }
    UserStatusMenu* statusMenu() const { return m_statusMenu; }
    UserOperMenu* operMenu() const { return m_operMenu; }
    // Style sheet of the state icon for a presence; empty for one that keeps the icon.
    static QString stateStyle(int status);

public slots:
    void on_UserStatusChange(UserStatus status);
    void on_UserInfoUpdate(QString uid);
    void on_UserHeadImgChange();
    void on_getClickedSig();
    void slotClickedChangeStatusPb();
    void slotOperPb();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ImageFrame* m_imageFrame;
    QLabel* m_name;
    QPushButton* m_selectButton;
    RoundImageWidget* m_photo;
    QPushButton* m_stateButton;
    QTimer* m_retry;
    QString m_headImage;
    UserStatusMenu* m_statusMenu = nullptr;
    UserOperMenu* m_operMenu = nullptr;
};
