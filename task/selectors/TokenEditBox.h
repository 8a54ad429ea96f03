#pragma once
// What the token editors share. Typing fields (even layout indexes) and tokens (odd ones)
// alternate in a flow layout that wraps inside a vertical scroll area, one field first and last.
// The box keeps that alternation through picks, removals and the keys at the fields' text ends,
// fills the suggestion list as a field changes, and shows the placeholder in the first field
// while there are no tokens. In single-entry mode a pick rewrites the one token instead of
// adding another.

#include <QHash>
#include <QScrollArea>
#include <QStringList>

#include <functional>

class FlowLayout;
class TokenDisp;
class TokenEdit;
class TokenSuggestionList;

class TokenEditBox : public QScrollArea {
    Q_OBJECT
public:
    ~TokenEditBox() override;

    void setItemHeight(int height);
    void setPlaceholder(const QString& text);
    void focusLastEdit();

    int tokenCount() const { return m_tokenCount; }
    int itemHeight() const { return m_itemHeight; }
    FlowLayout* flowLayout() const { return m_layout; }

signals:
    void availableMailAdd(QString name, QString mail, QString id);

public slots:
    void mailEditChangedHandle(QWidget* widget, QString text);
    virtual void mailEditFinishedHandle(QWidget* widget, QString text) = 0;
    void deleteDispHandle(QWidget* widget);
    void mailListSelectHandle(QWidget* widget, QString name, QString mail, QString id);
    void focusLeftHandle(QWidget* widget);
    void focusRightHandle(QWidget* widget);
    void editDeletePreHandle(QWidget* widget);
    void editDeleteNextHandle(QWidget* widget);

protected:
    explicit TokenEditBox(QWidget* parent);
    // The first field and the suggestion list; called by the editor's constructor once its own
    // settings are made.
    void startFlow();

    virtual TokenSuggestionList* newSuggestionList() = 0;
    // An empty field.
    virtual TokenEdit* newEdit() = 0;
    // A token for an entry picked or given by id, and such an entry shown in a token.
    virtual TokenDisp* newEntryToken(const QString& name, const QString& mail, const QString& id) = 0;
    virtual void showEntry(TokenDisp* token, const QString& name, const QString& mail, const QString& id) = 0;
    // The rows matching `text`, each through addSuggestion.
    virtual void addSuggestions(const QString& text) = 0;
    // Empties the field a pick came from.
    virtual void clearPickedField(TokenEdit* field) = 0;
    // The token has left the layout (it is deleted later); the count has not dropped yet.
    virtual void tokenRemoved(TokenDisp* token);
    // Tokens came or went.
    virtual void tokensChanged();

    void mousePressEvent(QMouseEvent* e) override;
    // Focuses the field that ends the row under the press.
    void focusEditAtPoint(QMouseEvent* e, bool selectAll);

    QWidget* content() const { return m_content; }
    TokenSuggestionList* suggestions() const { return m_list; }
    bool isSingleEntry() const { return m_singleEntry; }
    void setSingleEntry(bool on);
    QWidget* widgetAt(int index) const;
    int indexOfWidget(QWidget* w) const;
    TokenEdit* editAt(int index) const;
    TokenDisp* tokenAt(int index) const;
    bool hasTokenWithId(const QString& id) const;
    // Appended, in token order: the ids that are not empty.
    void appendTokenIds(QStringList& out) const;
    void addSuggestion(const QString& text, const QString& id);
    // Token and a new empty field in front of it, both at `index`.
    void insertToken(int index, TokenDisp* token);
    void tokenAdded() { ++m_tokenCount; }
    // Announces the entry: rewritten in the one token in single-entry mode, else a new token at
    // `index` (none when `index` is negative). True when a token was added.
    bool placeEntry(int index, const QString& name, const QString& mail, const QString& id);
    // The token at `index` goes with the field before it, whose text joins the field after it.
    void removeTokenAt(int index);
    // The first token of each id.
    void removeTokensById(const QStringList& ids);
    // All tokens are gone.
    void resetTokenCount();
    void updatePlaceholder();
    void scrollToWidget(QWidget* w);
    // Removes what `current` has and `wanted` lacks, then adds what `wanted` has and `current` lacks.
    static void syncLists(const QStringList& current, const QStringList& wanted,
                          const std::function<void(const QStringList&)>& remove,
                          const std::function<void(const QStringList&)>& add);

private:
    TokenEdit* makeEdit();
    // Takes out the token at `index` with the field at `fieldIndex` beside it; returns that
    // field's text.
    QString takeOutToken(int index, int fieldIndex);
    // Takes out the token at `index` with the field before it, whose text joins the field after.
    TokenDisp* takeOutTokenJoining(int index);
    void tokenGone(TokenDisp* token);
    void noteTokenId(const QString& id, int change);
    void recountTokenIds();

    QWidget* m_content = nullptr;
    FlowLayout* m_layout = nullptr;
    TokenSuggestionList* m_list = nullptr;
    bool m_singleEntry = false;
    QString m_placeholder;
    int m_tokenCount = 0;
    // Ids of the tokens and how many tokens carry each, so that a pick of thousands of people
    // does not compare every new id with every token. Single-entry mode rewrites its one token
    // in place and looks at it directly.
    QHash<QString, int> m_tokenIds;
    int m_itemHeight = 28;
};
