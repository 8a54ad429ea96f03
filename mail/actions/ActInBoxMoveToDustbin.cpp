#include "mail/actions/ActInBoxMoveToDustbin.h"

ActInBoxMoveToDustbin::ActInBoxMoveToDustbin() : ActInBoxStatusChange("rubMail", "ActInBoxMoveToDustbin") {}
