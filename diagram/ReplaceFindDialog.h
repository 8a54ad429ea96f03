#pragma once
// Finds nodes of a diagram model by title, uuid, showid or pid, and replaces text in titles
// and show ids through the editor's undoable rename.
#include <QDialog>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>

#include "diagram/qquorcore_export.h"

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class QuorEditor;

class QQUORCORE_EXPORT ReplaceFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReplaceFindDialog(QWidget* parent = nullptr);
    ~ReplaceFindDialog() override;

    void setModel(QAbstractItemModel* model);
    // Replacements go through this editor's rename; it also gives the model.
    void setEditor(QuorEditor* editor);
    QList<QPersistentModelIndex> results() const;
    int currentResult() const;
    Qt::MatchFlags matchFlags() const;
    QLineEdit* findEdit() const;
    QLineEdit* replaceEdit() const;
    QCheckBox* caseBox() const;
    QComboBox* fieldBox() const;
    QToolButton* replaceButton() const;
    QToolButton* replaceAllButton() const;
    int searchCount() const;

public slots:
    void find();
    void replace();
    void replaceAll();
    void enableCtrl(int index);

private:
    bool search();
    void replaceAt(int position);
    void showCurrent();

    QPointer<QAbstractItemModel> m_model;
    QPointer<QuorEditor> m_editor;
    QList<QPersistentModelIndex> m_results;
    QString m_searchText;
    bool m_caseSensitive = false;
    int m_current = 0;
    int m_column = 0;
    Qt::MatchFlags m_flags = Qt::MatchContains | Qt::MatchRecursive;
    int m_searches = 0;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_case = nullptr;
    QComboBox* m_field = nullptr;
    QToolButton* m_replaceButton = nullptr;
    QToolButton* m_replaceAllButton = nullptr;
};
