#include "login/ContactPersons.h"

#include <utility>

namespace {
ContactPersons* g_contactPersons = nullptr;
} // namespace

ContactPersons* ContactPersons::instance() { return g_contactPersons; }

ContactPersons* ContactPersons::install(ContactPersons* persons) {
    return std::exchange(g_contactPersons, persons);
}
