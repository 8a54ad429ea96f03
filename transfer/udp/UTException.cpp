#include "transfer/udp/UTException.h"

#include <cstring>

UTException::UTException(int category, int detail, int systemCode)
    : m_category(category), m_detail(detail), m_systemCode(systemCode) {}

UTException::UTException(const UTException& other)
    : std::exception(other), m_category(other.m_category), m_detail(other.m_detail),
      m_systemCode(other.m_systemCode) {}

UTException& UTException::operator=(const UTException& other) {
    m_category = other.m_category;
    m_detail = other.m_detail;
    m_systemCode = other.m_systemCode;
    m_text.clear();
    return *this;
}

UTException::~UTException() = default;

const char* UTException::what() const noexcept {
    switch (m_category) {
    case 0:
        m_text = "Success";
        break;
    case 1:
        m_text = "Create Socket failure";
        switch (m_detail) {
        case 1:
            m_text += ": Addr is Null";
            break;
        case 2:
            m_text += ": Bind failure";
            break;
        case 3:
            m_text += ": unable set UDP SockOpt";
            break;
        case 4:
            m_text += ": close socket error";
            break;
        default:
            break;
        }
        break;
    default:
        m_text = "Unknown error";
        break;
    }
    if (m_category != 0 && m_systemCode > 0) {
        char buf[256] = {};
        // The GNU variant returns the text, which may not be the buffer.
        const char* text = strerror_r(m_systemCode, buf, sizeof buf);
        m_text += ": ";
        m_text += text ? text : "";
    }
    return m_text.constData();
}

void UTException::reset() {
    m_category = 0;
    m_detail = 0;
    m_systemCode = 0;
    m_text.clear();
}
