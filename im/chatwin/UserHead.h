#pragma once
// One round head with its name below, as the readers window lists them.

#include <QWidget>

struct UserHeadInfo {
    QString userId;
    QString name;
    QString headImage;
};

class UserHead : public QWidget {
    Q_OBJECT
public:
    explicit UserHead(const UserHeadInfo& info);
    ~UserHead() override;

    const UserHeadInfo& info() const { return m_info; }

private:
    UserHeadInfo m_info;
};
