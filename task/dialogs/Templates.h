#pragma once
// One tile of the template panel: a 150x100 picture with a title below; a press on the picture
// (any button) chooses it.

#include "task/dialogs/QuorTargetType.h"

#include <QWidget>

class QFrame;
class QLabel;

class Templates : public QWidget {
    Q_OBJECT
public:
    Templates(QUOR_TARGET_TYPE type, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setPicture(const QString& path);
    // The lasting green border when `selected` is this tile's type, else the plain look.
    void markSelected(QUOR_TARGET_TYPE selected);
    QUOR_TARGET_TYPE type() const { return m_type; }
    QString title() const;
    QFrame* pictureFrame() const { return m_picture; }

signals:
    void sigTemplateSelected(QUOR_TARGET_TYPE type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* m_picture;
    QLabel* m_title;
    QUOR_TARGET_TYPE m_type;
    QString m_path;
};
