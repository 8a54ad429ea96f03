#include "mail/actions/ActInBoxRecover.h"

ActInBoxRecover::ActInBoxRecover() : ActInBoxStatusChange("recover", "ActInBoxRecover") {}
