#include "ui/frame/StandaloneWindowNotifier.h"
