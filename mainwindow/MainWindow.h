#pragma once
// The hidden main window. For now it does the start-up work every later part relies on:
// records the GUI thread, reads the build number, creates the signal hub.

#include <QWidget>

class Qv_PublicSignal;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

private:
    Qv_PublicSignal* m_hub = nullptr;
};
