#pragma once
// The emoticon panel: a scrollable grid, 15 columns wide, of every built-in emoticon. It reports
// the chosen emoticon's path, and that it stopped being the active window.

#include <QWidget>

class QGridLayout;
class QScrollArea;
class QSignalMapper;

class MsgEditorFaceWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 15;

    // `folder` holds the emoticons; only its entry count is read, names come from the index.
    explicit MsgEditorFaceWidget(QWidget* parent = nullptr,
                                 const QString& folder = QStringLiteral(":/faceimages/faceimages/"));
    ~MsgEditorFaceWidget() override;

    QGridLayout* grid() const { return m_grid; }
    // "[000].gif" .. "[099].gif", then the plain number.
    static QString faceFileName(int index);

signals:
    void oneFaceLabelPressed(QString path);
    void focusOutSignal();

protected:
    bool event(QEvent* event) override;

private slots:
    void onFaceMapped(QWidget* label);

private:
    QScrollArea* m_scrollArea;
    QWidget* m_contents;
    QSignalMapper* m_faceMapper;
    QGridLayout* m_grid;
};
