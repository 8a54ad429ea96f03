#pragma once
// System-wide key combinations. A combination is registered under an id; a press anywhere on
// the desktop reports that id through `pressed`. With an X11 display the keys are grabbed on the
// root window; without one (offscreen, Wayland) every registration is refused.

#include <QObject>
#include <QString>

class GlobalHotKey : public QObject {
    Q_OBJECT
public:
    // Modifier flags of a registration.
    enum Mod : unsigned { ModAlt = 1, ModControl = 2, ModShift = 4 };

    using QObject::QObject;
    ~GlobalHotKey() override = default;

    // A stable id for a name, the same for every call with that name; never 0.
    virtual int addAtom(const QString& name) = 0;
    // True when the combination is now ours; false when it is taken or cannot be grabbed.
    virtual bool registerKey(int id, unsigned mods, int qtKey) = 0;
    virtual void unregisterKey(int id) = 0;
    virtual bool isAvailable() const = 0;

signals:
    void pressed(int id);
};

// The one in use: the X11 form when the application runs on X11, else a form that refuses
// every key; unless a test installed another.
GlobalHotKey* globalHotKey();
// Null restores the default.
void setGlobalHotKey(GlobalHotKey* hotKey);
// The X keysym for a Qt key code, 0 when there is none.
unsigned keysymForQtKey(int qtKey);
