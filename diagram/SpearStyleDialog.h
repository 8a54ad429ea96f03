#pragma once
// Edits a spear style state by state, with a preview of a title in the chosen state. Changes
// go to the style at once; Cancel returns it exactly to how it was opened.
#include <QDialog>
#include <QJsonObject>

#include "diagram/qquorcore_export.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class SpearStyle;

class QQUORCORE_EXPORT SpearStyleDialog : public QDialog {
    Q_OBJECT
public:
    SpearStyleDialog(SpearStyle& style, bool hideInheritance, QWidget* parent = nullptr);
    ~SpearStyleDialog() override;

    QLineEdit* textCountEdit() const;
    QCheckBox* inheritanceBox() const;
    QComboBox* stateBox() const;
    QLabel* previewLabel() const;
    QLineEdit* previewEdit() const;
    // The text the preview shows, after the text count.
    QString previewText() const;

public slots:
    void reject() override;
    void openTextFont();
    void openTextColor();
    void openTextBkColor();
    void openBroderPen();
    void updatePreview();
    void textCountChanged(const QString& textCount);
    void inheritanceParentChanged(bool yes);

private:
    int state() const;

    SpearStyle& m_style;
    QLineEdit* m_textCount = nullptr;
    QCheckBox* m_inheritance = nullptr;
    QComboBox* m_states = nullptr;
    QLabel* m_preview = nullptr;
    QLineEdit* m_previewText = nullptr;
    QJsonObject m_snapshot;
};
