#pragma once
// The one exception of the transport: a failure while its socket is set up or closed. The
// transport's start catches it and logs its text.

#include <QByteArray>
#include <exception>

class UTException : public std::exception {
public:
    UTException(int category = 0, int detail = 0, int systemCode = 0);
    UTException(const UTException& other);
    UTException& operator=(const UTException& other);
    ~UTException() override;

    // "Create Socket failure" and the detail's text, then the system's text for the code.
    const char* what() const noexcept override;
    int code() const { return m_category * 1000 + m_detail; }
    void reset();

    int category() const { return m_category; }
    int detail() const { return m_detail; }
    int systemCode() const { return m_systemCode; }

private:
    int m_category;
    int m_detail;
    int m_systemCode;
    mutable QByteArray m_text;
};
