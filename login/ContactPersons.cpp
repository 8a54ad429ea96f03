#include "login/ContactPersons.h"

namespace {
ContactPersons* g_contactPersons = nullptr;
} // namespace

ContactPersons* ContactPersons::instance() { return g_contactPersons; }

ContactPersons* ContactPersons::install(ContactPersons* persons) {
    ContactPersons* previous = g_contactPersons;
    g_contactPersons = persons;
    return previous;
}
