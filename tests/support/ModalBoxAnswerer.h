#pragma once
// Answers the modal boxes a widget test raises: whenever one is up, presses its button captioned
// `button` (none given: closes it) and notes the box's texts, "title|text|" as the labels show
// them.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class ModalBoxAnswerer {
public:
    // Only modal widgets that inherit `boxClass` are answered (null: every modal widget), looked
    // for every `intervalMs`.
    explicit ModalBoxAnswerer(const QString& button = QString(), const char* boxClass = "QvMessageBox",
                              int intervalMs = 10)
        : m_button(button), m_boxClass(boxClass) {
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }
    void setButton(const QString& button) { m_button = button; }
    QStringList seen() const { return m_seen; }
    int count() const { return m_seen.size(); }
    // The last box's text contains `part`.
    bool lastHas(const QString& part) const { return !m_seen.isEmpty() && m_seen.last().contains(part); }

private:
    void answer() {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || (m_boxClass && !box->inherits(m_boxClass)))
            return;
        QString text;
        for (QLabel* l : box->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                text += l->text() + QLatin1Char('|');
        m_seen << text;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (!m_button.isEmpty() && b->text() == m_button && b->isVisible()) {
                b->click();
                return;
            }
        box->close();
    }

    QString m_button;
    const char* m_boxClass;
    QTimer m_timer;
    QStringList m_seen;
};
