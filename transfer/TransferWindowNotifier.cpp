#include "transfer/TransferWindowNotifier.h"
