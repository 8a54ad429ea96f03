#pragma once
// The signal object shared by every open discussion editor. Each signal carries the identifier
// of the window it belongs to; sigResetView reaches every open picker. The workplace's;
// instance() is the first one made and still alive, or null, and the editors then hear nothing.

#include <QModelIndex>
#include <QObject>
#include <QString>

class Im_UserItem;

class Dg_InnerSignal : public QObject {
    Q_OBJECT
public:
    explicit Dg_InnerSignal(QObject* parent = nullptr);
    ~Dg_InnerSignal() override;
    static Dg_InnerSignal* instance();

signals:
    void sig_staffClicked(QModelIndex index, QString& selfid);
    void sig_staffDoubleClicked(QModelIndex index, QString& selfid);
    void sig_selectClicked(Im_UserItem* item, QString& selfid);
    void sig_selectDoubleClicked(Im_UserItem* item, QString& selfid);
    void sig_searched(Im_UserItem* item, QString& selfid);
    void sigResetView();
};
