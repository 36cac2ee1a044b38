#include "framework/util/Debugger.h"
