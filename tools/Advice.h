#pragma once
// "意见反馈": the user writes a problem or suggestion in the rich-text editor and sends it; a
// link opens the conversation with the online customer service.

#include "ui/frame/ComWinWidget.h"
#include "ui/frame/StandaloneWindow.h"
#include "web/WebViewDeps.h"

class ActAdvice;
class KindEditorView;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;

struct AdviceForm {
    QFrame* ad_style_frame = nullptr;
    QLabel* label = nullptr;
    QLabel* ad_customerServiceLb = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_2 = nullptr;
    QFrame* kindedit_frame = nullptr;
    QHBoxLayout* kindedit_horizontalLayout = nullptr;
    QWidget* bottom_widget = nullptr;
    QPushButton* commit_btn = nullptr;
    void setupUi(QWidget* content);
};

class Advice : public ComWidget, public StandaloneWindow {
    Q_OBJECT
public:
    explicit Advice(const WebViewDeps& deps, QWidget* parent = nullptr);
    ~Advice() override;

    const AdviceForm& form() const { return *m_ui; }
    KindEditorView* editor() const { return m_editor; }
    // The editor's HTML; tests replace it.
    std::function<QString()> readHtml;

public slots:
    void on_commit_btn_clicked();
    void slotActAdviceHandle(int result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AdviceForm* m_ui;
    KindEditorView* m_editor = nullptr;
    // Owned; deleting it abandons the request, so no answer reaches a deleted window.
    ActAdvice* m_request = nullptr;
};
