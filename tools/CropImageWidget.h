#pragma once
// "截取头像": the modal window in which the user cuts a square head image out of a picture.
// OK writes the boxed part, 100 x 100, as a new file in the user's temporary folder and reports
// it with selectedPhoto; closing reports an empty path.

#include <QString>

#include "ui/frame/ComWinWidget.h"

class CropView;
class QFrame;
class QPushButton;
class QVBoxLayout;

struct CropImageForm {
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* vLayout = nullptr;
    QPushButton* okBtn = nullptr;
    void setupUi(QWidget* content);
};

class CropImageWidget : public ComWidget {
    Q_OBJECT
public:
    CropImageWidget(int width, int height, const QString& path, QWidget* parent = nullptr);
    ~CropImageWidget() override;

    CropView* view() const { return m_view; }
    const CropImageForm& form() const { return *m_ui; }
    QString sourcePath() const { return m_path; }

signals:
    void selectedPhoto(QString path);

public slots:
    void openLocal();
    void handleSelected();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_path;
    CropView* m_view = nullptr;
    CropImageForm* m_ui;
};
