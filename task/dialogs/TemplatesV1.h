#pragma once
// One tile of the template window: a large picture and its title; a left press anywhere on the
// tile chooses it.

#include "task/dialogs/QuorTargetType.h"

#include <QWidget>

namespace Ui {
class TemplatesV1;
}

class TemplatesV1 : public QWidget {
    Q_OBJECT
public:
    TemplatesV1(QUOR_TARGET_TYPE type, QWidget* parent = nullptr);
    ~TemplatesV1() override;

    void setTitle(const QString& title);
    void setPicture(const QString& path);
    QUOR_TARGET_TYPE type() const { return m_type; }
    QString title() const;

signals:
    void sigTemplateSelected(QUOR_TARGET_TYPE type);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Ui::TemplatesV1* m_ui;
    QUOR_TARGET_TYPE m_type;
    QString m_path;
};
