#pragma once
// The tool row above the history page: refresh, delete all records, export as text.

#include <QWidget>

enum MoType { MoFlush = 0, MoDelete = 1, MoExport = 2 };

class QPushButton;

class Messagelog_operate : public QWidget {
    Q_OBJECT
public:
    explicit Messagelog_operate(QWidget* parent = nullptr);

signals:
    void sig_messageOperateType(MoType type);

private slots:
    void on_mo_flush_pushButton_clicked();
    void on_mo_delete_pushButton_clicked();
    void on_mo_export_pushButton_clicked();
};
