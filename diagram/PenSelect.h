/*
 * The dialog starts from a pen the caller passes in, takes each change through its slots, and
 * hands the result back by value from selectedPen.
 */
#pragma once
// Edits a border pen: colour, width, style, cap and join, with a preview line.
#include <QDialog>
#include <QPen>

#include "diagram/qquorcore_export.h"

class QComboBox;
class QLabel;
class QLineEdit;

class QQUORCORE_EXPORT PenSelect : public QDialog {
    Q_OBJECT
public:
    explicit PenSelect(const QPen& pen, QWidget* parent = nullptr);
    ~PenSelect() override;

    QPen selectedPen() const;
    QLabel* previewLabel() const;
    QComboBox* styleBox() const;
    QComboBox* capBox() const;
    QComboBox* joinBox() const;
    QLineEdit* widthEdit() const;

public slots:
    // Width arrives as text from a line edit; the style, cap and join slots receive combo box
    // indexes instead.
    void widthChanged(const QString& textWidth);
    void openColor();
    void styleChanged(int idx);
    void capStyleChanged(int idx);
    void joinStyleChanged(int idx);

private:
    void updatePreview();

    QPen m_pen;
    QLabel* m_preview = nullptr;
    QComboBox* m_style = nullptr;
    QComboBox* m_cap = nullptr;
    QComboBox* m_join = nullptr;
    QLineEdit* m_width = nullptr;
};
