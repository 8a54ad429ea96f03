#pragma once
// Makes an object the one its class's instance() returns for the length of a scope, and puts the
// previous one back at its end. The class offers `static T* install(T*)`, which hands back the
// object it replaces.

template <class T> class ScopedInstall {
public:
    explicit ScopedInstall(T* object) : m_previous(T::install(object)) {}
    ~ScopedInstall() { T::install(m_previous); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    T* m_previous;
};
