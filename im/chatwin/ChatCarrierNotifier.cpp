#include "im/chatwin/ChatCarrierNotifier.h"
