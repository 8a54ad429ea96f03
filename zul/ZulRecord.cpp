/*
 * Registers ZulRecord with Qt's meta-type system by name, during static initialisation.
 */
#include "zul/ZulRecord.h"

namespace {
const int kZulRecordMetaType = qRegisterMetaType<ZulRecord>("ZulRecord");
}
