#pragma once
// The application-wide signal hub: one object with the signals every subsystem emits and
// connects through. The main window creates it; instance() is valid from then on.

#include <QObject>

class Qv_PublicSignal : public QObject {
    Q_OBJECT
public:
    explicit Qv_PublicSignal(QObject* parent = nullptr);
    ~Qv_PublicSignal() override;

    static Qv_PublicSignal* instance();

signals:
    void sigTokenExpired();
    void sigForceUpdate();
};
